// The sixpack's own panels beside the control charts and the histogram: the last
// subgroups as points, the capability panel and the placeholder of a panel that has
// nothing to show yet.
#pragma once

#include <QWidget>

#include "charts/gui/chart_widget.h"
#include "charts/sixpack_model.h"

// Series of the last-subgroups chart: the line through the subgroup means, the values
// as points, the grand mean as a dashed line.
enum TLastSubgroupsSeries : int { lsMeans = 0, lsValues = 1, lsCenter = 2, LastSubgroupsSeriesCount = 3 };

void setupLastSubgroupsChart(TChartWidget* Chart);
void drawLastSubgroupsChart(TChartWidget* Chart, const TLastSubgroupsModel& Model);

// Within and overall intervals (mean +- 3 sigma) against the limits, with the figures.
class TCapabilityPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TCapabilityPanel(QWidget* parent = nullptr);
  void SetModel(const TCapabilityPanelModel& Model);
  const TCapabilityPanelModel& Model() const { return FModel; }
  // Paints the panel into Rect (on screen and into pictures).
  void Paint(QPainter& Painter, const QRect& Rect) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TCapabilityPanelModel FModel;
};

// A panel that shows a grey note in its middle, for a chart not available.
class TPanelPlaceholder : public QWidget {
  Q_OBJECT

 public:
  explicit TPanelPlaceholder(const QString& Text, QWidget* parent = nullptr);
  QString Text() const { return FText; }
  void SetText(const QString& Text);
  void Paint(QPainter& Painter, const QRect& Rect) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QString FText;
};
