#include "charts/gui/probability_chart.h"

#include <QFontMetrics>
#include <QSharedPointer>
#include <algorithm>

#include "charts/chart_colors.h"

namespace {

const char* const kCornerProperty = "capaviewProbabilityCorner";

void setupAxis(QCPAxis* Axis, const QFont& Font) {
  Axis->setVisible(true);
  Axis->setBasePen(QPen(toQColor(clAxisLine), 1));
  Axis->setTickPen(QPen(toQColor(clAxisLine), 1));
  Axis->setSubTickPen(QPen(toQColor(clAxisLine), 1));
  Axis->setTickLabelFont(Font);
  Axis->setTickLabelColor(Qt::black);
  Axis->setLabelFont(Font);
  Axis->grid()->setVisible(true);
  Axis->grid()->setPen(QPen(QColor(220, 220, 220), 1, Qt::SolidLine));
  Axis->grid()->setSubGridVisible(false);
}

// The corner lines of the model last drawn, kept on the chart for its after-draw painting.
struct TCornerText {
  QStringList Labels, Values;
  QList<bool> Marked;
};

}  // namespace

Q_DECLARE_METATYPE(TCornerText)

void setupProbabilityChart(TChartWidget* Chart) {
  const QFont Font = chartFont(QStringLiteral("Verdana"), 11);
  setupAxis(Chart->xAxis, Font);
  setupAxis(Chart->yAxis, Font);
  Chart->yAxis->setLabel(QStringLiteral("%"));
  Chart->yAxis->setTicker(QSharedPointer<QCPAxisTickerText>(new QCPAxisTickerText));
  Chart->yAxis->setSubTicks(false);
  Chart->xAxis2->setVisible(false);
  Chart->yAxis2->setVisible(false);

  auto* Points = Chart->addGraph(Chart->xAxis, Chart->yAxis);
  Points->setName(QStringLiteral("ProbabilityPoints"));
  Points->setLineStyle(QCPGraph::lsNone);
  Points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, toQColor(clRunSeries), 5));
  Points->setPen(QPen(toQColor(clRunSeries), 1));
  Points->setAdaptiveSampling(false);
  auto* Line = Chart->addGraph(Chart->xAxis, Chart->yAxis);
  Line->setName(QStringLiteral("ProbabilityFit"));
  Line->setLineStyle(QCPGraph::lsLine);
  Line->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
  Line->setPen(QPen(toQColor(clCentreRed), 1.5));

  Chart->setBackground(Qt::white);
  Chart->setInteractions(QCP::Interactions());
  Chart->axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
  Chart->axisRect()->setMargins(QMargins(0, 12, 12, 0));
  Chart->xAxis->setPadding(4);
  Chart->yAxis->setPadding(6);
  QObject::connect(Chart, &TChartWidget::afterDraw, Chart,
                   [Chart](QCPPainter* Painter) { paintProbabilityCorner(Chart, Painter); });
}

bool drawProbabilityChart(TChartWidget* Chart, const TProbabilityPlotModel& Model) {
  ClearChartSeries(Chart);
  Chart->AxisRoom = {};
  Chart->setProperty(kCornerProperty, QVariant());
  // A transformed value axis says what it shows.
  Chart->xAxis->setLabel(QString::fromStdString(Model.XTitle));
  if (Chart->graphCount() < ProbabilitySeriesCount || !Model.Drawn) {
    Chart->replot(QCustomPlot::rpQueuedReplot);
    return false;
  }
  QVector<QCPGraphData> Data;
  Data.reserve(static_cast<qsizetype>(Model.Points.size()));
  // The graph is keyed by value; equal values keep their rank order (z rises).
  for (const auto& P : Model.Points) Data.append(QCPGraphData(P.X, P.Y));
  Chart->graph(psPoints)->data()->set(Data, true);
  Chart->graph(psFittedLine)
      ->data()
      ->set(QVector<QCPGraphData>{QCPGraphData(Model.LineFrom.X, Model.LineFrom.Y),
                                  QCPGraphData(Model.LineTo.X, Model.LineTo.Y)},
            true);
  auto Ticker = qSharedPointerDynamicCast<QCPAxisTickerText>(Chart->yAxis->ticker());
  if (Ticker) {
    Ticker->clear();
    for (const auto& T : Model.Ticks) Ticker->addTick(T.Z, QString::fromStdString(T.Label));
  }
  Chart->xAxis->setRange(Model.XMin, Model.XMax);
  Chart->yAxis->setRange(Model.ZMin, Model.ZMax);
  TCornerText Corner;
  for (const auto& L : Model.Corner) {
    Corner.Labels << QString::fromStdString(L.Label);
    Corner.Values << QString::fromStdString(L.Value);
    Corner.Marked << L.Marked;
  }
  Chart->setProperty(kCornerProperty, QVariant::fromValue(Corner));
  Chart->replot(QCustomPlot::rpQueuedReplot);
  return true;
}

void paintProbabilityCorner(TChartWidget* Chart, QCPPainter* Painter) {
  Painter->save();
  Painter->setAntialiasing(false);
  const int L = Chart->plotLeft(), R = Chart->plotRight(), T = Chart->plotTop(), B = Chart->plotBottom();
  Painter->setPen(QPen(Qt::black, 0, Qt::SolidLine));
  Painter->setBrush(Qt::NoBrush);
  Painter->drawRect(QRect(L, T, R - L, B - T + 1));
  const QVariant V = Chart->property(kCornerProperty);
  if (V.canConvert<TCornerText>()) {
    const TCornerText C = V.value<TCornerText>();
    const QFont Font = Chart->yAxis->tickLabelFont();
    Painter->setFont(Font);
    const QFontMetrics M(Font);
    int LabelW = 0, ValueW = 0;
    for (const auto& s : C.Labels) LabelW = std::max(LabelW, M.horizontalAdvance(s));
    for (const auto& s : C.Values) ValueW = std::max(ValueW, M.horizontalAdvance(s));
    const int Pad = 4, Gap = 8, LineH = M.height();
    const QRect Box(L + 6, T + 6, Pad + LabelW + Gap + ValueW + Pad, Pad + LineH * int(C.Labels.size()) + Pad);
    Painter->setPen(QPen(toQColor(clAxisLine), 0));
    Painter->setBrush(QColor(255, 255, 255, 235));
    Painter->drawRect(Box);
    for (int i = 0; i < C.Labels.size(); ++i) {
      const int y = Box.top() + Pad + i * LineH;
      Painter->setPen(Qt::black);
      Painter->drawText(QRect(Box.left() + Pad, y, LabelW, LineH), Qt::AlignLeft | Qt::AlignVCenter, C.Labels[i]);
      Painter->setPen(C.Marked.value(i) ? toQColor(clOutOfSpec) : QColor(Qt::black));
      Painter->drawText(QRect(Box.left() + Pad + LabelW + Gap, y, ValueW, LineH), Qt::AlignRight | Qt::AlignVCenter,
                        C.Values[i]);
    }
  }
  Painter->restore();
}

QImage probabilityPlotPicture(const TProbabilityPlotModel& Model, QSize Size) {
  TChartWidget Chart;
  setupProbabilityChart(&Chart);
  Chart.resize(Size);
  drawProbabilityChart(&Chart, Model);
  return renderChartImage(&Chart, Size);
}
