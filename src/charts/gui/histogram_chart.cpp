#include "charts/gui/histogram_chart.h"

#include <algorithm>
#include <climits>

#include "charts/chart_colors.h"

namespace {

// Adjacent bars, each filled with its palette colour (bar i: colour i mod 12), with
// dividing lines. Bars thinner than a few pixels are drawn one pixel column at a
// time (the tallest bar of the column), so a million bins stay cheap to draw.
class THistogramBars : public QCPBars {
 public:
  using QCPBars::QCPBars;

 protected:
  void draw(QCPPainter* Painter) override {
    if (!mKeyAxis || !mValueAxis || mDataContainer->isEmpty()) return;
    QCPBarsDataContainer::const_iterator Begin, End;
    getVisibleDataBounds(Begin, End);
    if (Begin == End) return;
    const auto First = mDataContainer->constBegin();
    const QPen Outline(QColor(0, 0, 0), 0);
    Painter->setAntialiasing(false);

    int Column = INT_MIN;
    double ColumnTop = 0, ColumnBottom = 0;
    bool ColumnFilled = false;
    QColor ColumnColor;
    auto FlushColumn = [&]() {
      if (!ColumnFilled) return;
      Painter->fillRect(QRectF(Column, ColumnTop, 1, ColumnBottom - ColumnTop), ColumnColor);
      ColumnFilled = false;
    };
    // Both axes are linear: pixel = a * coordinate + b.
    const double Ka = mKeyAxis->coordToPixel(1) - mKeyAxis->coordToPixel(0), Kb = mKeyAxis->coordToPixel(0);
    const double Va = mValueAxis->coordToPixel(1) - mValueAxis->coordToPixel(0), Vb = mValueAxis->coordToPixel(0);
    const double HalfWidth = mWidth / 2;
    for (auto It = Begin; It != End; ++It) {
      const auto Index = It - First;
      const double Left = Ka * (It->key - HalfWidth) + Kb, Right = Ka * (It->key + HalfWidth) + Kb;
      const double Top = Va * It->value + Vb;
      const QRectF R = QRectF(QPointF(std::min(Left, Right), std::min(Top, Vb)),
                              QPointF(std::max(Left, Right), std::max(Top, Vb)));
      if (R.width() >= 3) {
        FlushColumn();
        if (R.height() < 0.5) continue;
        Painter->setPen(Outline);
        Painter->setBrush(toQColor(histogramBarColor(Index)));
        Painter->drawRect(R.adjusted(0, 0, -1, 0));
        continue;
      }
      const int c = static_cast<int>(std::floor(R.left()));
      if (c != Column) {
        FlushColumn();
        Column = c;
      }
      if (R.height() < 0.5) continue;
      if (!ColumnFilled || R.top() < ColumnTop) {
        ColumnTop = R.top();
        ColumnBottom = R.bottom();
        ColumnColor = toQColor(histogramBarColor(Index));
        ColumnFilled = true;
      }
    }
    FlushColumn();
  }
};

// The density axis spans the lower 85 % of the plot only: no ticks above its top.
class TDensityTicker : public QCPAxisTicker {
 public:
  double Top = 0;
  bool HasTop = false;

 protected:
  QVector<double> createTickVector(double TickStep, const QCPRange& Range) override {
    QVector<double> Ticks = QCPAxisTicker::createTickVector(TickStep, Range);
    if (HasTop) Ticks.erase(std::remove_if(Ticks.begin(), Ticks.end(), [this, TickStep](double t) {
                              return t > Top + TickStep * 1e-6;
                            }), Ticks.end());
    return Ticks;
  }
};

QCPGraph* AddLine(TChartWidget* Chart, const QString& Name, TColor Color, Qt::PenStyle Style, QCPAxis* ValueAxis) {
  auto* G = Chart->addGraph(Chart->xAxis, ValueAxis);
  G->setName(Name);
  G->setPen(QPen(toQColor(Color), 1, Style));
  G->setLineStyle(QCPGraph::lsLine);
  G->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
  G->setAdaptiveSampling(false);
  return G;
}

void setupAxis(QCPAxis* Axis, const QFont& Font, bool Visible) {
  Axis->setVisible(Visible);
  Axis->setBasePen(QPen(QColor(64, 64, 64), 1));
  Axis->setTickPen(QPen(QColor(64, 64, 64), 1));
  Axis->setSubTickPen(QPen(QColor(64, 64, 64), 1));
  Axis->setTickLabelFont(Font);
  Axis->setTickLabelColor(Qt::black);
  Axis->grid()->setVisible(false);
}

void setVerticalLine(QCPGraph* G, const THistogramLine& Line) {
  G->data()->clear();
  if (!Line.Visible) return;
  G->addData(QVector<double>{Line.X, Line.X}, QVector<double>{0, Line.Top}, true);
}

}  // namespace

void SetupHistogramChart(TChartWidget* Chart) {
  const QFont Font = chartFont(QStringLiteral("Verdana"), 11);
  // Left axis: bar counts, from 0.
  setupAxis(Chart->yAxis, Font, true);
  Chart->yAxis->setSubTicks(false);
  Chart->yAxis->setRange(0, 1);
  // Bottom axis: values; its range is set by each drawing.
  setupAxis(Chart->xAxis, Font, true);
  // Right axis: density, lower 85 % of the plot.
  setupAxis(Chart->yAxis2, Font, true);
  Chart->yAxis2->setSubTicks(false);
  Chart->yAxis2->setTickLabels(true);
  Chart->yAxis2->setTicker(QSharedPointer<QCPAxisTicker>(new TDensityTicker));
  Chart->xAxis2->setVisible(false);

  auto* Bars = new THistogramBars(Chart->xAxis, Chart->yAxis);
  Bars->setName(QStringLiteral("HistogramSeries"));
  Bars->setPen(QPen(toQColor(clHistogramSeries)));
  Bars->setBrush(toQColor(clHistogramSeries));
  Bars->setWidthType(QCPBars::wtPlotCoords);
  AddLine(Chart, QStringLiteral("lnsrsSpecLCL"), clSpecGreen, Qt::DashLine, Chart->yAxis);
  AddLine(Chart, QStringLiteral("lnsrsSpecTarget"), clSpecGreen, Qt::DashLine, Chart->yAxis);
  AddLine(Chart, QStringLiteral("lnsrsSpecUCL"), clSpecGreen, Qt::DashLine, Chart->yAxis);
  AddLine(Chart, QStringLiteral("lnsrsLSingma"), clCentreRed, Qt::DashLine, Chart->yAxis);
  AddLine(Chart, QStringLiteral("lnsrsMean"), clCentreRed, Qt::DashLine, Chart->yAxis);
  AddLine(Chart, QStringLiteral("lnsrsHSingma"), clCentreRed, Qt::DashLine, Chart->yAxis);
  AddLine(Chart, QStringLiteral("lnsrsNDistribution"), clCurveBlack, Qt::SolidLine, Chart->yAxis2);
  AddLine(Chart, QStringLiteral("lnsrsEDistribution"), clCentreRed, Qt::SolidLine, Chart->yAxis2);
  // The vertical lines are one pixel column in their own colour and dash pattern, not a
  // smoothed pair of pale columns; only the two curves are smoothed.
  for (int i = hsSpecLCL; i <= hsHSingma; ++i) Chart->plottable(i)->setAntialiased(false);

  Chart->setBackground(Qt::white);
  Chart->setInteractions(QCP::Interactions());
  Chart->axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom | QCP::msRight);
  Chart->axisRect()->setMargins(QMargins(0, 12, 0, 0));
  Chart->xAxis->setPadding(4);
  Chart->yAxis->setPadding(6);
  Chart->yAxis2->setPadding(6);
  QObject::connect(Chart, &TChartWidget::afterDraw, Chart,
                   [Chart](QCPPainter* Painter) { PaintHistogramFrame(Chart, Painter); });
}

bool DrawHistogramChart(TChartWidget* Chart, const TSChartDataRec& ChartData) {
  return DrawHistogramChart(Chart, buildHistogramModel(ChartData));
}

bool DrawHistogramChart(TChartWidget* Chart, const THistogramModel& Model) {
  ClearChartSeries(Chart);
  if (Chart->plottableCount() < HistogramSeriesCount || !Model.Drawn) {
    Chart->AxisRoom.Active = false;  // the empty chart keeps its last ranges
    Chart->replot(QCustomPlot::rpQueuedReplot);
    return false;
  }
  auto* Bars = static_cast<QCPBars*>(Chart->plottable(hsHistogram));
  Bars->setWidth(Model.BinWidth);
  {
    QVector<QCPBarsData> Data;
    Data.reserve(static_cast<qsizetype>(Model.Bins.size()));
    for (const auto& Bin : Model.Bins) Data.append(QCPBarsData(Bin.Center, Bin.NumInRange));
    Bars->data()->set(Data, true);
  }
  for (int i = 0; i < 6; ++i) {
    auto* G = static_cast<QCPGraph*>(Chart->plottable(hsSpecLCL + i));
    const THistogramLine& Line = Model.Lines[i];
    if (i < 3 && Line.Visible)
      G->setPen(QPen(toQColor(Line.Color), 1, Line.nType == ltDot ? Qt::DotLine : Qt::SolidLine));
    setVerticalLine(G, Line);
  }
  const std::vector<TChartPoint>* Curves[2] = {&Model.OverallCurve, &Model.WithinCurve};
  for (int i = 0; i < 2; ++i) {
    QVector<QCPGraphData> Data;
    Data.reserve(static_cast<qsizetype>(Curves[i]->size()));
    for (const auto& P : *Curves[i]) Data.append(QCPGraphData(P.X, P.Y));
    static_cast<QCPGraph*>(Chart->plottable(hsNDistribution + i))->data()->set(Data, true);
  }
  if (auto* Ticker = dynamic_cast<TDensityTicker*>(Chart->yAxis2->ticker().data())) {
    Ticker->HasTop = Model.HasRight;
    Ticker->Top = Model.RightMax;
  }
  Chart->AxisRoom = {true, Model.LeftMax, Model.BottomMin, Model.BottomMax, Model.HasRight, Model.RightMin,
                     Model.RightMax};
  Chart->replot(QCustomPlot::rpQueuedReplot);
  return true;
}

void PaintHistogramFrame(TChartWidget* Chart, QCPPainter* Painter) {
  Painter->save();
  Painter->setAntialiasing(false);
  Painter->setPen(QPen(Qt::black, 0, Qt::SolidLine));
  const int L = Chart->plotLeft(), R = Chart->plotRight(), T = Chart->plotTop(), B = Chart->plotBottom();
  Painter->drawLine(QLineF(L, T, L, B + 1));
  Painter->drawLine(QLineF(L, T, R, T));
  Painter->drawLine(QLineF(R, T, R, B + 1));
  Painter->restore();
}
