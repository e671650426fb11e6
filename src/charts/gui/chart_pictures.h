// Pictures of both charts drawn off screen from a chart data record, for callers without
// a window (the command line).
#pragma once

#include <QImage>
#include <QSize>

#include "charts/histogram_model.h"
#include "engine/runs_tests.h"
#include "model/records.h"

// The histogram of a model made from one analysis (bins, lines, curves).
QImage histogramPicture(const THistogramModel& Model, QSize Size);
// With Runs, the runs tests' box in the top left corner.
QImage runChartPicture(const TSChartDataRec& ChartData, QSize Size, const TRunsTests* Runs = nullptr);
