#include "engine/sample_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/analysis.h"
#include "engine/capability.h"
#include "engine/spc_factors.h"

TValueStats calcValueStats(const double* Values, std::size_t Count) {
  TValueStats s;
  s.N = Count;
  if (Count == 0) return s;
  const auto [lo, hi] = std::minmax_element(Values, Values + Count);
  s.Min = *lo;
  s.Max = *hi;
  s.Mean = sampleMean(Values, Count).Hi;
  s.Stdev = sampleStdev(Values, Count);
  return s;
}

double stdevByFactor(int Kind, int n, double x) {
  if (n == 1) Kind = 1;
  if (Kind == 1) return static_cast<double>(static_cast<long double>(x) / GetSPCFactor("d2x", n));
  if (Kind == 2) return static_cast<double>(static_cast<long double>(x) / GetSPCFactor("C4", n));
  return NAValue;
}
