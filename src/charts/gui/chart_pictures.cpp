#include "charts/gui/chart_pictures.h"

#include "charts/gui/histogram_chart.h"
#include "charts/histogram_model.h"
#include "charts/gui/run_chart.h"

QImage histogramPicture(const THistogramModel& Model, QSize Size) {
  TChartWidget chart;
  SetupHistogramChart(&chart);
  SetHistogramScale(&chart, pictureScale(Size, HistogramDesignSize));
  chart.resize(Size);
  DrawHistogramChart(&chart, Model);
  return renderChartImage(&chart, Size);
}

QImage runChartPicture(const TSChartDataRec& ChartData, QSize Size, const TRunsTests* Runs) {
  TChartWidget chart;
  SetupRunChart(&chart);
  SetRunChartScale(&chart, pictureScale(Size, RunChartDesignSize));
  chart.resize(Size);
  DrawRunChart(&chart, ChartData, Runs);
  return renderChartImage(&chart, Size);
}
