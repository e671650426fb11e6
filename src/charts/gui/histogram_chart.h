// The capability histogram (chtCPKChart): bars, limit and centre lines, two normal curves.
#pragma once

#include "charts/gui/chart_widget.h"
#include "charts/histogram_model.h"

class QCPPainter;

// Creates the nine series of the histogram in their positions and sets the chart's
// looks. Also connects afterDraw to PaintHistogramFrame, so the window need not.
void SetupHistogramChart(TChartWidget* Chart);

// Refills the series from the record; false when the chart was left empty.
bool DrawHistogramChart(TChartWidget* Chart, const TSChartDataRec& ChartData);
// The same from a model already built (BuildHistogramModel).
bool DrawHistogramChart(TChartWidget* Chart, const THistogramModel& Model);

// Paints the black frame around the plot (left, top and right sides).
void PaintHistogramFrame(TChartWidget* Chart, QCPPainter* Painter);
