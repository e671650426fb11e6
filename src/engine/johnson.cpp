#include "engine/johnson.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/nonnormal.h"
#include "engine/normality.h"
#include "engine/run_both.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMillion = 1000000.0;

struct TParams {
  TJohnsonFamily Family = TJohnsonFamily::SU;
  double Gamma = 0, Eta = 0, Epsilon = 0, Lambda = 0, Z = 0;
};

// z of one family at x; NaN outside its support.
template <TJohnsonFamily F>
inline double apply(const TParams& c, double x) {
  if constexpr (F == TJohnsonFamily::SB) {
    // ln of the two distances to the bounds: no 1 - u loses digits near the upper bound.
    const double a = x - c.Epsilon, b = c.Epsilon + c.Lambda - x;
    return a > 0 && b > 0 ? c.Gamma + c.Eta * std::log(a / b) : kNaN;
  } else if constexpr (F == TJohnsonFamily::SL) {
    const double a = x - c.Epsilon;
    return a > 0 ? c.Gamma + c.Eta * std::log(a / c.Lambda) : kNaN;
  } else {
    return c.Gamma + c.Eta * std::asinh((x - c.Epsilon) / c.Lambda);
  }
}

double applyAny(const TParams& c, double x) {
  switch (c.Family) {
    case TJohnsonFamily::SB: return apply<TJohnsonFamily::SB>(c, x);
    case TJohnsonFamily::SL: return apply<TJohnsonFamily::SL>(c, x);
    case TJohnsonFamily::SU: break;
  }
  return apply<TJohnsonFamily::SU>(c, x);
}

double inverseAny(const TParams& c, double z) {
  const double v = (z - c.Gamma) / c.Eta;
  switch (c.Family) {
    case TJohnsonFamily::SB:
      // exp(-v) overflowing to infinity gives the lower bound, as it should.
      return c.Epsilon + c.Lambda / (1 + std::exp(-v));
    case TJohnsonFamily::SL: return c.Epsilon + c.Lambda * std::exp(v);
    case TJohnsonFamily::SU: break;
  }
  return c.Epsilon + c.Lambda * std::sinh(v);
}

bool finite(const TParams& c) {
  return std::isfinite(c.Gamma) && std::isfinite(c.Eta) && std::isfinite(c.Epsilon) && std::isfinite(c.Lambda) &&
         c.Eta > 0 && c.Lambda > 0;
}

// The percentile estimates of Slifker & Shapiro (1980) from x(-3z), x(-z), x(z), x(3z).
TParams sbFrom(double z, double xm3, double xm1, double x1, double x3) {
  const double m = x3 - x1, n = xm1 - xm3, p = x1 - xm1;
  const double pm = p / m, pn = p / n, prod = (1 + pm) * (1 + pn), d = pm * pn - 1;
  TParams c;
  c.Family = TJohnsonFamily::SB;
  c.Z = z;
  c.Eta = z / std::acosh(0.5 * std::sqrt(prod));
  c.Gamma = c.Eta * std::asinh((pn - pm) * std::sqrt(prod - 4) / (2 * d));
  c.Lambda = p * std::sqrt((prod - 2) * (prod - 2) - 4) / d;
  c.Epsilon = 0.5 * (x1 + xm1) - 0.5 * c.Lambda + p * (pn - pm) / (2 * d);
  return c;
}

TParams suFrom(double z, double xm3, double xm1, double x1, double x3) {
  const double m = x3 - x1, n = xm1 - xm3, p = x1 - xm1;
  const double mp = m / p, np = n / p;
  TParams c;
  c.Family = TJohnsonFamily::SU;
  c.Z = z;
  c.Eta = 2 * z / std::acosh(0.5 * (mp + np));
  c.Gamma = c.Eta * std::asinh((np - mp) / (2 * std::sqrt(mp * np - 1)));
  c.Lambda = 2 * p * std::sqrt(mp * np - 1) / ((mp + np - 2) * std::sqrt(mp + np + 2));
  c.Epsilon = 0.5 * (x1 + xm1) + p * (np - mp) / (2 * (mp + np - 2));
  return c;
}

TParams slFrom(double z, double x1, double xm1, double m, double p) {
  const double mp = m / p;
  TParams c;
  c.Family = TJohnsonFamily::SL;
  c.Z = z;
  c.Eta = 2 * z / std::log(mp);
  c.Gamma = c.Eta * std::log((mp - 1) / (p * std::sqrt(mp)));
  c.Lambda = 1;
  c.Epsilon = 0.5 * (x1 + xm1) - 0.5 * p * (mp + 1) / (mp - 1);
  return c;
}

// Every value inside the candidate's support (the transformation is then finite and
// increasing, so the transformed values keep the order of the data).
// A bound more than this many times the data's range away from them leaves too few digits
// of ln(x - bound) to tell the values apart (the differences round away against the size of
// the logarithm); there the family is the normal model anyway.
constexpr double MaxBoundDistance = 1e6;

bool holdsAll(const TParams& c, std::span<const double> Sorted) {
  if (!finite(c)) return false;
  const double Lo = Sorted.front(), Hi = Sorted.back();
  if (c.Family == TJohnsonFamily::SU) return true;
  if (!(Lo - c.Epsilon > 0)) return false;
  const double Far = MaxBoundDistance * (Hi - Lo);
  if (c.Family == TJohnsonFamily::SL) return Lo - c.Epsilon <= Far;
  const double Upper = c.Epsilon + c.Lambda - Hi;
  return Upper > 0 && (Lo - c.Epsilon <= Far || Upper <= Far);
}

// The candidates of the grid in their order.
std::vector<TParams> gridCandidates(std::span<const double> Sorted) {
  std::vector<TParams> out;
  for (int k = 0; k < JohnsonGridCount; ++k) {
    const double z = (25 + k) / 100.0;
    const double xm3 = empiricalPercentile(Sorted, NormalCDF(-3 * z)), xm1 = empiricalPercentile(Sorted, NormalCDF(-z));
    const double x1 = empiricalPercentile(Sorted, NormalCDF(z)), x3 = empiricalPercentile(Sorted, NormalCDF(3 * z));
    if (!IsAvailable(xm3) || !IsAvailable(xm1) || !IsAvailable(x1) || !IsAvailable(x3)) continue;
    const double m = x3 - x1, n = xm1 - xm3, p = x1 - xm1;
    if (!(m > 0 && n > 0 && p > 0)) continue;
    const double QR = m * n / (p * p);
    TParams c;
    if (QR < 1) {
      c = sbFrom(z, xm3, xm1, x1, x3);
      if (holdsAll(c, Sorted)) out.push_back(c);
    } else if (QR > 1) {
      c = suFrom(z, xm3, xm1, x1, x3);
      if (holdsAll(c, Sorted)) out.push_back(c);
    }
    if (m > p) {
      c = slFrom(z, x1, xm1, m, p);
      if (holdsAll(c, Sorted)) out.push_back(c);
    }
  }
  return out;
}

// A candidate's test: Index is its place in the grid's order.
struct TScore {
  bool Valid = false;
  double AD = NAValue, P = NAValue;
  std::size_t Index = 0;
};

// Larger p; equal p: smaller A^2; equal in both: the earlier in the grid.
bool better(const TScore& a, const TScore& b) {
  if (!a.Valid) return false;
  if (!b.Valid) return true;
  return a.P > b.P || (a.P == b.P && (a.AD < b.AD || (a.AD == b.AD && a.Index < b.Index)));
}

// A^2 = -N + 1/N sum_i -[(2i + 1) ln F_i + (2N - 2i - 1) ln(1 - F_i)], and each term of the
// sum is at least its value at F_i = (2i + 1) / 2N. So the terms summed so far, with the least
// the others can add, bound A^2 from below before the sum is done: a candidate whose bound
// already loses to the best one is given up early (most are, after a fraction of the values).
class TAdBound {
 public:
  explicit TAdBound(std::size_t N) : N_(N), Least_(N + 1) {
    const long double TwoN = 2.0L * N;
    Least_[0] = 0;
    for (std::size_t i = 0; i < N; ++i) {
      const long double a = 2.0L * i + 1, b = TwoN - a;
      Least_[i + 1] = Least_[i] - a * std::log(a / TwoN) - b * std::log(b / TwoN);
    }
    // A* = 0.6 joins two of the p-value's formulas with a step up: just below it p is smaller
    // than just above it, so a bound just below 0.6 must allow for the larger p.
    const double n = static_cast<double>(N);
    JumpA2_ = 0.6 / (1.0 + 0.75 / n + 2.25 / (n * n)) * (1 + 1e-9);
  }
  // The least the terms [From, To) can add to the sum.
  long double least(std::size_t From, std::size_t To) const { return Least_[To] - Least_[From]; }
  long double total() const { return Least_[N_]; }
  // The largest p any A^2 >= A2 can have.
  double largestP(double A2) const {
    const double p = andersonDarlingPValue(A2, N_);
    return A2 < JumpA2_ ? std::max(p, andersonDarlingPValue(JumpA2_, N_)) : p;
  }
  // True when candidate Index with any A^2 >= A2 cannot beat Best. (A margin far above
  // rounding keeps a candidate whose p may come within 1e-9 of the best's in the running.)
  bool loses(double A2, std::size_t Index, const TScore& Best) const {
    if (!Best.Valid) return false;
    const double p = largestP(A2);
    return p < Best.P * (1 - 1e-9) || (p <= Best.P && (A2 > Best.AD || (A2 >= Best.AD && Index > Best.Index)));
  }

 private:
  std::size_t N_;
  std::vector<long double> Least_;  // prefix sums of the least terms
  double JumpA2_;
};

// Values per step of the sum between two looks at the bound.
constexpr std::size_t kBoundBlock = 2048;

// The normality test of candidate Index's transformed values (Buf: room for them), or an
// invalid score once it cannot beat Best.
template <TJohnsonFamily F>
TScore scoreOf(const TParams& c, std::size_t Index, std::span<const double> Sorted, std::vector<double>& Buf,
               const TAdBound& Bound, const TScore& Best) {
  TScore s;
  s.Index = Index;
  const std::size_t N = Sorted.size();
  Buf.resize(N);
  for (std::size_t i = 0; i < N; ++i) Buf[i] = apply<F>(c, Sorted[i]);
  // Summed apart from the calls above, so the extended-precision sum stays in a register.
  long double Sum = 0;
  for (double t : Buf) Sum += t;
  const double Mean = static_cast<double>(Sum / N);
  if (!std::isfinite(Mean)) return s;  // a value mapped to NaN or infinity
  long double Sq = 0;
  for (double t : Buf) {
    const long double d = static_cast<long double>(t) - Mean;
    Sq += d * d;
  }
  const double Sigma = static_cast<double>(std::sqrt(Sq / (N - 1)));
  if (!(Sigma > 0) || !std::isfinite(Sigma) || Buf.front() == Buf.back()) return s;
  // The transformation is increasing: Buf is in ascending order, as the test needs. The sum
  // is taken from both tails inwards, where a poor fit shows first.
  auto Tails = [Mean, Sigma](double t) { return normalLogTails((t - Mean) / Sigma); };
  const std::span<const double> T(Buf);
  long double Terms = 0, Least = 0;  // -(the terms summed so far), and their least value
  std::size_t Lo = 0, Hi = N;
  while (Lo < Hi) {
    const std::size_t Step = std::min(kBoundBlock, (Hi - Lo + 1) / 2);
    Terms -= andersonDarlingPartialSum(T, Lo, Lo + Step, Tails);
    Least += Bound.least(Lo, Lo + Step);
    Lo += Step;
    if (Lo < Hi) {
      // Never past Lo: with an odd count the middle value is summed once.
      const std::size_t Back = std::min(Step, Hi - Lo);
      Terms -= andersonDarlingPartialSum(T, Hi - Back, Hi, Tails);
      Least += Bound.least(Hi - Back, Hi);
      Hi -= Back;
    }
    if (Lo < Hi) {
      const double LowerA2 = static_cast<double>(-static_cast<long double>(N) + (Terms - Least + Bound.total()) / N);
      if (Bound.loses(LowerA2, Index, Best)) return s;
    }
  }
  s.AD = static_cast<double>(-static_cast<long double>(N) + Terms / N);
  if (!std::isfinite(s.AD)) return s;
  s.P = andersonDarlingPValue(s.AD, N);
  s.Valid = IsAvailable(s.P);
  return s;
}

TScore scoreAny(const std::vector<TParams>& Cands, std::size_t Index, std::span<const double> Sorted,
                std::vector<double>& Buf, const TAdBound& Bound, const TScore& Best) {
  const TParams& c = Cands[Index];
  switch (c.Family) {
    case TJohnsonFamily::SB: return scoreOf<TJohnsonFamily::SB>(c, Index, Sorted, Buf, Bound, Best);
    case TJohnsonFamily::SL: return scoreOf<TJohnsonFamily::SL>(c, Index, Sorted, Buf, Bound, Best);
    case TJohnsonFamily::SU: break;
  }
  return scoreOf<TJohnsonFamily::SU>(c, Index, Sorted, Buf, Bound, Best);
}

// The best of the candidates Order[First], Order[First + 2], ...
TScore bestOf(const std::vector<TParams>& Cands, const std::vector<std::size_t>& Order, std::size_t First,
              std::span<const double> Sorted, const TAdBound& Bound) {
  TScore Best;
  std::vector<double> Buf;
  for (std::size_t k = First; k < Order.size(); k += 2) {
    const TScore s = scoreAny(Cands, Order[k], Sorted, Buf, Bound, Best);
    if (better(s, Best)) Best = s;
  }
  return Best;
}

// From this many values on, the candidates are first tried on every k-th value (about
// kScreenCount of them), and then tested in full from the most promising down: the best come
// early, and the bound gives up the others after a few blocks. The order changes the work
// only, never the choice.
constexpr std::size_t kScreenFrom = 16384, kScreenCount = 2048;

std::vector<std::size_t> testingOrder(const std::vector<TParams>& Cands, std::span<const double> Sorted) {
  std::vector<std::size_t> Order(Cands.size());
  for (std::size_t i = 0; i < Order.size(); ++i) Order[i] = i;
  if (Sorted.size() < kScreenFrom) return Order;
  const std::size_t Stride = Sorted.size() / kScreenCount;
  std::vector<double> Sub, Buf;
  for (std::size_t i = Stride / 2; i < Sorted.size(); i += Stride) Sub.push_back(Sorted[i]);
  const TAdBound SubBound(Sub.size());
  std::vector<TScore> Rough(Cands.size());
  for (std::size_t i = 0; i < Cands.size(); ++i) Rough[i] = scoreAny(Cands, i, Sub, Buf, SubBound, TScore{});
  std::sort(Order.begin(), Order.end(), [&](std::size_t a, std::size_t b) { return better(Rough[a], Rough[b]); });
  return Order;
}

TParams paramsOf(const TJohnsonFit& f) { return {f.Family, f.Gamma, f.Eta, f.Epsilon, f.Lambda, f.Z}; }

}  // namespace

const char* johnsonFamilyName(TJohnsonFamily Family) {
  switch (Family) {
    case TJohnsonFamily::SB: return "SB";
    case TJohnsonFamily::SL: return "SL";
    case TJohnsonFamily::SU: break;
  }
  return "SU";
}

double TJohnsonFit::transform(double x) const {
  if (!Available || !std::isfinite(x)) return NAValue;
  const double t = applyAny(paramsOf(*this), x);
  return std::isfinite(t) ? t : NAValue;
}

double TJohnsonFit::inverse(double z) const {
  if (!Available || !std::isfinite(z)) return NAValue;
  const double x = inverseAny(paramsOf(*this), z);
  return std::isfinite(x) ? x : NAValue;
}

double TJohnsonFit::slope(double x) const {
  if (!Available || !std::isfinite(x)) return NAValue;
  double d = kNaN;
  const double a = x - Epsilon;
  switch (Family) {
    case TJohnsonFamily::SB: {
      const double b = Epsilon + Lambda - x;
      if (a > 0 && b > 0) d = Eta * (1 / a + 1 / b);
      break;
    }
    case TJohnsonFamily::SL:
      if (a > 0) d = Eta / a;
      break;
    case TJohnsonFamily::SU: d = Eta / std::hypot(a, Lambda); break;
  }
  return std::isfinite(d) && d > 0 ? d : NAValue;
}

TJohnsonFit fitJohnson(std::span<const double> Sorted) {
  TJohnsonFit r;
  const std::size_t N = Sorted.size();
  if (N < MinNormalityCount) {
    r.Why = reason::Reason(reason::Id::NnFewerThan8);
    return r;
  }
  if (!std::all_of(Sorted.begin(), Sorted.end(), [](double x) { return std::isfinite(x); })) {
    r.Why = reason::Reason(reason::Id::NnStatisticNotComputable);
    return r;
  }
  if (Sorted.front() == Sorted.back()) {
    r.Why = reason::Reason(reason::Id::NnAllEqual);
    return r;
  }
  const std::vector<TParams> Cands = gridCandidates(Sorted);
  const std::vector<std::size_t> Order = testingOrder(Cands, Sorted);
  const TAdBound Bound(N);
  // Every other candidate of the order on each of two cores when the work is worth it.
  TScore First, Second;
  runBoth(
      N * Cands.size() >= ParallelFromCount, [&] { First = bestOf(Cands, Order, 0, Sorted, Bound); },
      [&] { Second = bestOf(Cands, Order, 1, Sorted, Bound); });
  const TScore& Best = better(Second, First) ? Second : First;
  if (!Best.Valid) {
    r.Why = reason::Reason(reason::Id::NnJohnsonNoTransformation);
    return r;
  }
  const TParams& c = Cands[Best.Index];
  r.Available = true;
  r.Family = c.Family;
  r.Gamma = c.Gamma;
  r.Eta = c.Eta;
  r.Epsilon = c.Epsilon;
  r.Lambda = c.Lambda;
  r.Z = c.Z;
  r.AD = Best.AD;
  r.P = Best.P;
  return r;
}

TJohnsonCapability calcJohnsonCapability(std::span<const double> Sorted, double LSL, double USL, double Target) {
  TJohnsonCapability r;
  r.Fit = fitJohnson(Sorted);
  if (!r.Fit.Available) {
    r.Why = r.Fit.Why;
    return r;
  }
  const TJohnsonFit& f = r.Fit;
  auto LeftOut = [&](reason::Id id) {
    r.LimitWhy = r.LimitWhy.empty() ? reason::Reason(id) : reason::Reason(reason::Id::NnJoin, {r.LimitWhy, id});
  };
  auto Limit = [&](double x, reason::Id id) {
    if (!IsAvailable(x)) return NAValue;
    const double t = f.transform(x);
    if (!IsAvailable(t)) LeftOut(id);
    return t;
  };
  r.LSL = Limit(LSL, reason::Id::NnJohnsonLslOutside);
  r.USL = Limit(USL, reason::Id::NnJohnsonUslOutside);
  r.Target = Limit(Target, reason::Id::NnJohnsonTargetOutside);

  long double Sum = 0;
  for (double x : Sorted) Sum += f.transform(x);
  r.Mean = static_cast<double>(Sum / Sorted.size());
  long double Sq = 0;
  for (double x : Sorted) {
    const long double d = static_cast<long double>(f.transform(x)) - r.Mean;
    Sq += d * d;
  }
  r.SigmaOverall = static_cast<double>(std::sqrt(Sq / (Sorted.size() - 1)));
  r.Overall = calcCapability(r.Mean, r.SigmaOverall, r.LSL, r.USL);
  r.Expected = calcExpectedPPM(r.SigmaOverall, r.Mean, r.LSL, r.USL);
  // A limit outside the support: on its lower side nothing of the model lies beyond it, on
  // its upper side everything does.
  const double Lower = f.Epsilon, Upper = f.Family == TJohnsonFamily::SB ? f.Epsilon + f.Lambda : HUGE_VAL;
  if (f.Family != TJohnsonFamily::SU) {
    if (IsAvailable(LSL) && !IsAvailable(r.LSL)) r.Expected.Below = LSL <= Lower ? 0.0 : kMillion;
    if (IsAvailable(USL) && !IsAvailable(r.USL)) r.Expected.Above = USL >= Upper ? 0.0 : kMillion;
  }
  r.Expected.Total = ppmTotal(r.Expected.Below, r.Expected.Above);

  const boost::math::normal_distribution<double> Std(0.0, 1.0);
  r.X00135 = f.inverse(r.Mean + r.SigmaOverall * boost::math::quantile(Std, LowPercentileP));
  r.X50 = f.inverse(r.Mean);
  r.X99865 =
      f.inverse(r.Mean + r.SigmaOverall * boost::math::quantile(boost::math::complement(Std, 1.0 - HighPercentileP)));
  r.Available = true;
  return r;
}
