#include "engine/capability_intervals.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>

namespace {

bool Usable(double Index, std::size_t N, double Level) {
  return IsAvailable(Index) && std::isfinite(Index) && N >= 2 && isValidConfidenceLevel(Level);
}

double normalQuantile(double P) {
  return boost::math::quantile(boost::math::normal_distribution<double>(0.0, 1.0), P);
}

// Index * sqrt(chi2(a/2; df) / df) ... Index * sqrt(chi2(1-a/2; df) / df).
TConfidenceInterval chiSquareInterval(double Index, double Df, double Level) {
  const boost::math::chi_squared_distribution<double> Chi(Df);
  const double Alpha = 1.0 - Level;
  return {Index * std::sqrt(boost::math::quantile(Chi, Alpha / 2) / Df),
          Index * std::sqrt(boost::math::quantile(Chi, 1.0 - Alpha / 2) / Df)};
}

TConfidenceInterval normalApproxInterval(double Index, std::size_t N, double Z) {
  const double n = static_cast<double>(N);
  const double Half = Z * std::sqrt(1.0 / (9.0 * n * Index * Index) + 1.0 / (2.0 * (n - 1.0)));
  return {Index * (1.0 - Half), Index * (1.0 + Half)};
}

// T when available, else the middle of the limits.
double centreOf(double LSL, double USL, double Target) {
  return IsAvailable(Target) ? Target : static_cast<double>((static_cast<long double>(LSL) + USL) / 2.0L);
}

}  // namespace

bool isValidConfidenceLevel(double Level) { return Level > 0.0 && Level < 1.0; }

double calcCpm(double Mean, double SigmaWithin, double LSL, double USL, double Target) {
  if (!IsAvailable(LSL) || !IsAvailable(USL) || !IsAvailable(Mean)) return NAValue;
  if (!IsAvailable(SigmaWithin) || !(SigmaWithin > 0)) return NAValue;
  const long double Cp = (static_cast<long double>(USL) - LSL) / (6.0L * SigmaWithin);
  const long double d = (static_cast<long double>(Mean) - centreOf(LSL, USL, Target)) / SigmaWithin;
  return static_cast<double>(Cp / std::sqrt(1.0L + d * d));
}

TConfidenceInterval chiSquareIndexInterval(double Index, std::size_t N, double Level) {
  if (!Usable(Index, N, Level)) return {};
  return chiSquareInterval(Index, static_cast<double>(N - 1), Level);
}

TConfidenceInterval bissellIndexInterval(double Index, std::size_t N, double Level) {
  if (!Usable(Index, N, Level) || Index == 0) return {};
  return normalApproxInterval(Index, N, normalQuantile(1.0 - (1.0 - Level) / 2));
}

TConfidenceInterval oneSidedIndexInterval(double Index, std::size_t N, double Level) {
  if (!Usable(Index, N, Level) || Index == 0) return {};
  return normalApproxInterval(Index, N, normalQuantile(Level));
}

TConfidenceInterval cpmInterval(double Cpm, std::size_t N, double Mean, double SigmaWithin, double LSL,
                                double USL, double Target, double Level) {
  if (!Usable(Cpm, N, Level) || !IsAvailable(SigmaWithin) || !(SigmaWithin > 0)) return {};
  const double d = (Mean - centreOf(LSL, USL, Target)) / SigmaWithin;
  const double Nu = static_cast<double>(N) * (1.0 + d * d) / (1.0 + 2.0 * d * d);
  return chiSquareInterval(Cpm, Nu, Level);
}

TCapabilityIntervals calcCapabilityIntervals(const TCapabilityRec& Indices, std::size_t N, double Level) {
  return {bissellIndexInterval(Indices.K, N, Level), chiSquareIndexInterval(Indices.P, N, Level),
          oneSidedIndexInterval(Indices.U, N, Level), oneSidedIndexInterval(Indices.L, N, Level)};
}

TCpmAndIntervals calcCpmAndIntervals(const TCapabilityRec& Within, const TCapabilityRec& Overall,
                                     std::size_t N, double Mean, double SigmaWithin, double LSL,
                                     double USL, double Target, double Level) {
  TCpmAndIntervals r;
  r.Level = Level;
  r.Cpm = calcCpm(Mean, SigmaWithin, LSL, USL, Target);
  r.CpmCI = cpmInterval(r.Cpm, N, Mean, SigmaWithin, LSL, USL, Target, Level);
  r.Within = calcCapabilityIntervals(Within, N, Level);
  r.Overall = calcCapabilityIntervals(Overall, N, Level);
  return r;
}
