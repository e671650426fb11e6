// Pictures of both charts drawn off screen from a chart data record, for callers without
// a window (the command line).
#pragma once

#include <QImage>
#include <QSize>

#include "charts/histogram_model.h"
#include "model/records.h"

// The histogram of a model made from one analysis (bins, lines, curves).
QImage histogramPicture(const THistogramModel& Model, QSize Size);
QImage runChartPicture(const TSChartDataRec& ChartData, QSize Size);
