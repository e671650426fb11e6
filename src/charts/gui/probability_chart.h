// The normal probability plot: the values against normal quantiles on a percent axis,
// the fitted normal as a straight line, and N, mean, sigma, AD and p-value in a corner.
#pragma once

#include <QImage>
#include <QSize>

#include "charts/gui/chart_widget.h"
#include "charts/probability_plot_model.h"

class QCPPainter;

// Positions of the plot's series.
enum TProbabilitySeries : int { psPoints = 0, psFittedLine = 1, psBandLow = 2, psBandHigh = 3, ProbabilitySeriesCount = 4 };

// Creates the series (points, fitted line, the two edges of its 95 % band), the percent
// axis with axis titles and the looks, and connects afterDraw to PaintProbabilityCorner.
// WithTitle: a title row above the plot (the sixpack's panel has its own).
void setupProbabilityChart(TChartWidget* Chart, bool WithTitle = true);
// Fonts, markers and pens at Scale times their screen sizes.
void setProbabilityScale(TChartWidget* Chart, double Scale);
// The plot's title: the paper it is drawn on, in the interface language.
QString probabilityTitle(const TProbabilityPlotModel& Model);

// Refills the chart from the model; false when it was left empty.
bool drawProbabilityChart(TChartWidget* Chart, const TProbabilityPlotModel& Model);

// Paints the frame and the corner box of the last drawn model (top left of the plot).
void paintProbabilityCorner(TChartWidget* Chart, QCPPainter* Painter);

// The plot of a model as a picture, drawn off screen.
QImage probabilityPlotPicture(const TProbabilityPlotModel& Model, QSize Size);
