// The Anderson-Darling test of normality and the goodness-of-fit statistic it is built on.
// Qt-free.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/capability.h"
#include "engine/run_both.h"
#include "util/reason.h"

// The fewest values the test is made on.
inline constexpr std::size_t MinNormalityCount = 8;

// The values in ascending order: the one copy the tests and percentiles work on.
std::vector<double> sortedCopy(std::span<const double> Values);

// The natural logarithms of P(X <= x) and P(X > x) of a fitted distribution at x.
struct TLogTails {
  double LogCdf = 0, LogSf = 0;
};

// ln P(Z <= z) and ln P(Z > z) of the standard normal, each computed as its own tail
// (exact to the far tails, where the probability itself underflows).
TLogTails normalLogTails(double Z);

// A^2 = -N - 1/N * sum (2i - 1) [ln F(x_i) + ln(1 - F(x_(N+1-i)))] of ascending values against
// the distribution whose log tails LogTailsOf(x) gives (a TLogTails). One pass, no copy.
// The part of the sum of A^2 from the values [From, To) of the N ascending ones.
template <class TLogTailsOf>
long double andersonDarlingPartialSum(std::span<const double> Sorted, std::size_t From, std::size_t To,
                                      TLogTailsOf& LogTailsOf) {
  const std::size_t N = Sorted.size();
  long double Sum = 0;
  // Value i enters with weight 2i + 1 on its lower tail and 2(N - 1 - i) + 1 on its upper one.
  for (std::size_t i = From; i < To; ++i) {
    const TLogTails t = LogTailsOf(Sorted[i]);
    Sum += static_cast<long double>(2 * i + 1) * t.LogCdf +
           static_cast<long double>(2 * (N - 1 - i) + 1) * t.LogSf;
  }
  return Sum;
}

// A^2 = -N - 1/N * sum (2i - 1) [ln F(x_i) + ln(1 - F(x_(N+1-i)))] of ascending values against
// the distribution whose log tails LogTailsOf(x) gives (a TLogTails). No copy; the sum is
// taken in two halves (on two cores for a large sample), so the figure does not depend on
// whether a second core was used. LogTailsOf must be callable from two threads at once.
template <class TLogTailsOf>
double andersonDarlingStatistic(std::span<const double> Sorted, TLogTailsOf LogTailsOf) {
  const std::size_t N = Sorted.size();
  if (N == 0) return NAValue;
  const std::size_t Half = N / 2;
  long double Lower = 0, Upper = 0;
  runBoth(
      N >= ParallelFromCount, [&] { Lower = andersonDarlingPartialSum(Sorted, 0, Half, LogTailsOf); },
      [&] { Upper = andersonDarlingPartialSum(Sorted, Half, N, LogTailsOf); });
  const long double A2 = -static_cast<long double>(N) - (Lower + Upper) / static_cast<long double>(N);
  return std::isfinite(static_cast<double>(A2)) ? static_cast<double>(A2) : NAValue;
}

// A^2 = -N - 1/N * sum (2i - 1) [ln F(x_i) + ln(1 - F(x_(N+1-i)))] of ascending values
// against a normal with this mean and sigma. NAValue for no values or sigma <= 0.
double andersonDarlingNormal(std::span<const double> Sorted, double Mean, double Sigma);

// The p-value of A^2 for a normal with estimated mean and sigma: A* = A^2 (1 + 0.75/N + 2.25/N^2)
// and the formulas of D'Agostino and Stephens (1986):
//   A* < 0.2   p = 1 - exp(-13.436 + 101.14 A* - 223.73 A*^2)
//   A* < 0.34  p = 1 - exp(-8.318 + 42.796 A* - 59.938 A*^2)
//   A* < 0.6   p = exp(0.9177 - 4.279 A* - 1.38 A*^2)
//   A* < 10    p = exp(1.2937 - 5.709 A* + 0.0186 A*^2)
//   else       p = 3.7e-24 (the last formula turns upward beyond its range; this is its
//              value at 10, an upper bound).
// NAValue when A^2 is not available or N < MinNormalityCount.
double andersonDarlingPValue(double A2, std::size_t N);

// A p-value that lies beyond a table's points (Bound +1: above P, -1: below it) as a view shows
// it: "<0.0001", ">0.25", "< 0.005". P has MinDecimals decimals, or as many more as keep its
// first digit (4 for P = 0); Figure(P, Decimals) writes the number as the view writes figures.
template <class TFigure>
std::string pBoundText(double P, int Bound, int MinDecimals, std::string_view Gap, const TFigure& Figure) {
  const int Decimals = P > 0 ? std::max(MinDecimals, static_cast<int>(std::ceil(-std::log10(P)))) : 4;
  std::string Text = Bound > 0 ? ">" : "<";
  Text += Gap;
  return Text + Figure(P, Decimals);
}

// The normality figures of a report: AD and its p-value, or the reason they are N/A.
struct TNormalityRec {
  bool Available = false;
  std::size_t N = 0;
  double AD = NAValue, P = NAValue;
  reason::Reason Why;  // empty when available (English text: Why.english())
};

// Tests ascending values against a normal with their mean and overall sigma.
TNormalityRec calcNormalitySorted(std::span<const double> Sorted, double Mean, double SigmaOverall);
