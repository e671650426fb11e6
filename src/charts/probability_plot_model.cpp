#include "charts/probability_plot_model.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <cstdio>

#include "charts/chart_value_format.h"

namespace {

std::string Fixed(double x, int Decimals, char DecimalSeparator) {
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "%.*f", Decimals, x);
  std::string s = Buf;
  if (DecimalSeparator != '.')
    for (char& c : s)
      if (c == '.') c = DecimalSeparator;
  return s;
}

// The percents of probability paper.
constexpr double kPercents[] = {0.01, 0.1, 1, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99, 99.9, 99.99};

std::string percentLabel(double Percent, char DecimalSeparator) {
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "%g", Percent);
  std::string s = Buf;
  for (char& c : s)
    if (c == '.') c = DecimalSeparator;
  return s;
}

}  // namespace

double probabilityPlotPosition(std::size_t Rank, std::size_t N) {
  return (static_cast<double>(Rank) - 0.3) / (static_cast<double>(N) + 0.4);
}

double standardNormalQuantile(double P) {
  return boost::math::quantile(boost::math::normal_distribution<double>(0.0, 1.0), P);
}

std::string formatPValue(double P, const std::string& naText, char DecimalSeparator) {
  if (!IsAvailable(P) || !std::isfinite(P)) return naText;
  if (P < 0.005) return "< " + Fixed(0.005, 3, DecimalSeparator);
  return Fixed(P, 3, DecimalSeparator);
}

TProbabilityPlotModel buildProbabilityPlotModel(std::span<const double> Sorted, double Mean, double SigmaOverall,
                                                const TNormalityRec& Normality,
                                                const TProbabilityPlotLabels& Labels, char DecimalSeparator) {
  TProbabilityPlotModel m;
  m.N = Sorted.size();
  m.Mean = Mean;
  m.Sigma = SigmaOverall;
  if (m.N < 2) {
    m.Why = reason::Reason(reason::Id::NnFewerThan2);
    m.Reason = m.Why.english();
    return m;
  }
  if (!IsAvailable(SigmaOverall) || !(SigmaOverall > 0) || Sorted.front() == Sorted.back()) {
    m.Why = reason::Reason(reason::Id::NnAllEqual);
    m.Reason = m.Why.english();
    return m;
  }
  m.Drawn = true;
  const double ZLo = standardNormalQuantile(probabilityPlotPosition(1, m.N));
  const double ZHi = standardNormalQuantile(probabilityPlotPosition(m.N, m.N));
  // The probability axis: the points and at least 1 % to 99 %, with a little room.
  const double Z1 = standardNormalQuantile(0.01);
  const double ZSpan = std::max(ZHi, -Z1) - std::min(ZLo, Z1);
  m.ZMin = std::min(ZLo, Z1) - 0.04 * ZSpan;
  m.ZMax = std::max(ZHi, -Z1) + 0.04 * ZSpan;
  m.LineFrom = {Mean + SigmaOverall * m.ZMin, m.ZMin};
  m.LineTo = {Mean + SigmaOverall * m.ZMax, m.ZMax};
  // The value axis: the data and the line where it crosses the probability axis's range.
  const double Lo = std::min(Sorted.front(), m.LineFrom.X), Hi = std::max(Sorted.back(), m.LineTo.X);
  m.XMin = Lo - 0.04 * (Hi - Lo);
  m.XMax = Hi + 0.04 * (Hi - Lo);

  // Thinning: a point is kept when it moved at least one step on either axis since the last
  // kept one. Both coordinates rise with the rank, so at most two points per step are kept,
  // and the rank where z reaches the next step is found without a quantile per value.
  const double StepX = (m.XMax - m.XMin) / ProbabilityPlotResolution;
  const double StepZ = (m.ZMax - m.ZMin) / ProbabilityPlotResolution;
  const bool Thin = m.N > 2 * static_cast<std::size_t>(ProbabilityPlotResolution);
  m.Points.reserve(Thin ? 2 * ProbabilityPlotResolution + 2 : m.N);
  const double n = static_cast<double>(m.N);
  TChartPoint Last{};
  std::size_t NextRankByZ = 0;  // 1-based rank whose z is at least one step above Last
  for (std::size_t Rank = 1; Rank <= m.N; ++Rank) {
    const double x = Sorted[Rank - 1];
    const bool Keep = !Thin || Rank == 1 || Rank == m.N || x - Last.X >= StepX || Rank >= NextRankByZ;
    if (!Keep) continue;
    Last = {x, standardNormalQuantile(probabilityPlotPosition(Rank, m.N))};
    m.Points.push_back(Last);
    // (Rank - 0.3) / (N + 0.4) >= Phi(z + StepZ)  <=>  Rank >= Phi(z + StepZ) (N + 0.4) + 0.3
    const double Next = std::ceil(NormalCDF(Last.Y + StepZ) * (n + 0.4) + 0.3);
    NextRankByZ = Next > n ? m.N : std::max(Rank + 1, static_cast<std::size_t>(Next));
  }

  for (double Percent : kPercents) {
    const double z = standardNormalQuantile(Percent / 100);
    if (z >= m.ZMin && z <= m.ZMax) m.Ticks.push_back({z, percentLabel(Percent, DecimalSeparator)});
  }

  m.Corner.push_back({Labels.N, std::to_string(m.N), false});
  m.Corner.push_back({Labels.Mean, FormatChartValue(Mean, DecimalSeparator), false});
  m.Corner.push_back({Labels.StDev, FormatChartValue(SigmaOverall, DecimalSeparator), false});
  const bool HasAD = Normality.Available && IsAvailable(Normality.AD);
  m.Corner.push_back({Labels.AD, HasAD ? Fixed(Normality.AD, 3, DecimalSeparator) : Labels.NA, false});
  const bool HasP = HasAD && IsAvailable(Normality.P);
  m.Corner.push_back({Labels.P, HasP ? formatPValue(Normality.P, Labels.NA, DecimalSeparator) : Labels.NA,
                      HasP && Normality.P < 0.05});
  return m;
}
