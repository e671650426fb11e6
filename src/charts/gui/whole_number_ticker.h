// A bottom-axis ticker that labels only whole numbers from First to Last: the point or
// subgroup numbers of the control charts and the sixpack's last subgroups.
#pragma once

#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

class TWholeNumberTicker : public QCPAxisTicker {
 public:
  double First = 1, Last = 1;

 protected:
  double getTickStep(const QCPRange& Range) override {
    return std::max(1.0, std::ceil(QCPAxisTicker::getTickStep(Range)));
  }
  QString getTickLabel(double Tick, const QLocale&, QChar, int) override {
    const double r = std::round(Tick);
    if (std::abs(Tick - r) > 1e-6 || r < First || r > Last) return QString();
    return QString::number(static_cast<qlonglong>(r));
  }
};
