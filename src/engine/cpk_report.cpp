#include "engine/cpk_report.h"

#include "engine/analysis.h"

namespace {
// The figures alone: no subgroup lists, no histogram, no sorted sample for tests and models.
constexpr TAnalysisParts ReportOnly{.Subgroups = false,
                                    .Histogram = false,
                                    .SortedValues = false,
                                    .Normality = false,
                                    .NonNormal = TAnalysisParts::nnNever};
}  // namespace

TCPKReportRec calcCPKReport(const TSChartDataRec& ChartData) {
  return calcAnalysis(ChartData, ReportOnly).Report;
}
