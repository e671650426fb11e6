#include "charts/gui/chart_pictures.h"

#include "charts/gui/histogram_chart.h"
#include "charts/histogram_model.h"
#include "charts/gui/run_chart.h"

QImage HistogramPicture(const TSChartDataRec& ChartData, const TAnalysisResult& Result, QSize Size) {
  TChartWidget chart;
  SetupHistogramChart(&chart);
  chart.resize(Size);
  DrawHistogramChart(&chart, BuildHistogramModel(ChartData, Result));
  return RenderChartImage(&chart, Size);
}

QImage RunChartPicture(const TSChartDataRec& ChartData, QSize Size) {
  TChartWidget chart;
  SetupRunChart(&chart);
  chart.resize(Size);
  DrawRunChart(&chart, ChartData);
  return RenderChartImage(&chart, Size);
}
