// Pictures of both charts drawn off screen from a chart data record, for callers without
// a window (the command line).
#pragma once

#include <QImage>
#include <QSize>

#include "model/records.h"

QImage HistogramPicture(const TSChartDataRec& ChartData, QSize Size);
QImage RunChartPicture(const TSChartDataRec& ChartData, QSize Size);
