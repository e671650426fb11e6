// The normal probability plot: the values against normal quantiles on a percent axis,
// the fitted normal as a straight line, and N, mean, sigma, AD and p-value in a corner.
#pragma once

#include <QImage>
#include <QSize>

#include "charts/gui/chart_widget.h"
#include "charts/probability_plot_model.h"

class QCPPainter;

// Positions of the plot's series.
enum TProbabilitySeries : int { psPoints = 0, psFittedLine = 1, ProbabilitySeriesCount = 2 };

// Creates the two series, the percent axis and the looks, and connects afterDraw to
// PaintProbabilityCorner.
void setupProbabilityChart(TChartWidget* Chart);

// Refills the chart from the model; false when it was left empty.
bool drawProbabilityChart(TChartWidget* Chart, const TProbabilityPlotModel& Model);

// Paints the frame and the corner box of the last drawn model (top left of the plot).
void paintProbabilityCorner(TChartWidget* Chart, QCPPainter* Painter);

// The plot of a model as a picture, drawn off screen.
QImage probabilityPlotPicture(const TProbabilityPlotModel& Model, QSize Size);
