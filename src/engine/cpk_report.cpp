#include "engine/cpk_report.h"

#include "engine/analysis.h"

TCPKReportRec CalcCPKReport(const TSChartDataRec& ChartData) {
  return CalcAnalysis(ChartData, {.Subgroups = false, .Histogram = false}).Report;
}

TCPKReportRec CalcCPKReport(const TSChartDataRec& ChartData, const std::vector<double>& Values) {
  TSampleValues v;
  v.Values = Values;
  return CalcAnalysis(ChartData, v, {.Subgroups = false, .Histogram = false}).Report;
}
