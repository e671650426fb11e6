// Pictures of both charts drawn off screen from a chart data record, for callers without
// a window (the command line).
#pragma once

#include <QImage>
#include <QSize>

#include "engine/analysis.h"
#include "model/records.h"

// Result: the engine's result for the record (its bins, mean and sigmas are drawn).
QImage histogramPicture(const TSChartDataRec& ChartData, const TAnalysisResult& Result, QSize Size);
QImage runChartPicture(const TSChartDataRec& ChartData, QSize Size);
