#include "engine/capability_intervals.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>

namespace {

bool Usable(double Index, std::size_t N, double Level) {
  return IsAvailable(Index) && std::isfinite(Index) && N >= 2 && IsValidConfidenceLevel(Level);
}

double NormalQuantile(double P) {
  return boost::math::quantile(boost::math::normal_distribution<double>(0.0, 1.0), P);
}

// Index * sqrt(chi2(a/2; df) / df) ... Index * sqrt(chi2(1-a/2; df) / df).
TConfidenceInterval ChiSquareInterval(double Index, double Df, double Level) {
  const boost::math::chi_squared_distribution<double> Chi(Df);
  const double Alpha = 1.0 - Level;
  return {Index * std::sqrt(boost::math::quantile(Chi, Alpha / 2) / Df),
          Index * std::sqrt(boost::math::quantile(Chi, 1.0 - Alpha / 2) / Df)};
}

TConfidenceInterval NormalApproxInterval(double Index, std::size_t N, double Z) {
  const double n = static_cast<double>(N);
  const double Half = Z * std::sqrt(1.0 / (9.0 * n * Index * Index) + 1.0 / (2.0 * (n - 1.0)));
  return {Index * (1.0 - Half), Index * (1.0 + Half)};
}

// T when available, else the middle of the limits.
double CentreOf(double LSL, double USL, double Target) {
  return IsAvailable(Target) ? Target : static_cast<double>((static_cast<long double>(LSL) + USL) / 2.0L);
}

}  // namespace

bool IsValidConfidenceLevel(double Level) { return Level > 0.0 && Level < 1.0; }

double CalcCpm(double Mean, double SigmaWithin, double LSL, double USL, double Target) {
  if (!IsAvailable(LSL) || !IsAvailable(USL) || !IsAvailable(Mean)) return NAValue;
  if (!IsAvailable(SigmaWithin) || !(SigmaWithin > 0)) return NAValue;
  const long double Cp = (static_cast<long double>(USL) - LSL) / (6.0L * SigmaWithin);
  const long double d = (static_cast<long double>(Mean) - CentreOf(LSL, USL, Target)) / SigmaWithin;
  return static_cast<double>(Cp / std::sqrt(1.0L + d * d));
}

TConfidenceInterval ChiSquareIndexInterval(double Index, std::size_t N, double Level) {
  if (!Usable(Index, N, Level)) return {};
  return ChiSquareInterval(Index, static_cast<double>(N - 1), Level);
}

TConfidenceInterval BissellIndexInterval(double Index, std::size_t N, double Level) {
  if (!Usable(Index, N, Level) || Index == 0) return {};
  return NormalApproxInterval(Index, N, NormalQuantile(1.0 - (1.0 - Level) / 2));
}

TConfidenceInterval OneSidedIndexInterval(double Index, std::size_t N, double Level) {
  if (!Usable(Index, N, Level) || Index == 0) return {};
  return NormalApproxInterval(Index, N, NormalQuantile(Level));
}

TConfidenceInterval CpmInterval(double Cpm, std::size_t N, double Mean, double SigmaWithin, double LSL,
                                double USL, double Target, double Level) {
  if (!Usable(Cpm, N, Level) || !IsAvailable(SigmaWithin) || !(SigmaWithin > 0)) return {};
  const double d = (Mean - CentreOf(LSL, USL, Target)) / SigmaWithin;
  const double Nu = static_cast<double>(N) * (1.0 + d * d) / (1.0 + 2.0 * d * d);
  return ChiSquareInterval(Cpm, Nu, Level);
}

TCapabilityIntervals CalcCapabilityIntervals(const TCapabilityRec& Indices, std::size_t N, double Level) {
  return {BissellIndexInterval(Indices.K, N, Level), ChiSquareIndexInterval(Indices.P, N, Level),
          OneSidedIndexInterval(Indices.U, N, Level), OneSidedIndexInterval(Indices.L, N, Level)};
}

TCpmAndIntervals CalcCpmAndIntervals(const TCapabilityRec& Within, const TCapabilityRec& Overall,
                                     std::size_t N, double Mean, double SigmaWithin, double LSL,
                                     double USL, double Target, double Level) {
  TCpmAndIntervals r;
  r.Level = Level;
  r.Cpm = CalcCpm(Mean, SigmaWithin, LSL, USL, Target);
  r.CpmCI = CpmInterval(r.Cpm, N, Mean, SigmaWithin, LSL, USL, Target, Level);
  r.Within = CalcCapabilityIntervals(Within, N, Level);
  r.Overall = CalcCapabilityIntervals(Overall, N, Level);
  return r;
}
