#include "engine/sample_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/analysis.h"
#include "engine/capability.h"
#include "engine/spc_factors.h"

std::vector<double> GetSampleValues(const TArrRealtimeDataItem& Items, bool SkipOutOfSpec) {
  std::vector<double> values;
  values.reserve(Items.size());
  for (const auto& item : Items) {
    if (item.TempDeleted || (SkipOutOfSpec && item.OutOfSpec)) continue;
    values.push_back(item.Value);
  }
  return values;
}

std::vector<double> GetSampleValues(const TSampleValues& Values, bool SkipOutOfSpec) {
  if (Values.Flags.empty()) return Values.Values;
  std::vector<double> values;
  values.reserve(Values.Values.size());
  for (std::size_t i = 0; i < Values.Values.size(); ++i) {
    const std::uint8_t f = i < Values.Flags.size() ? Values.Flags[i] : 0;
    if ((f & svDeleted) || (SkipOutOfSpec && (f & svOutOfSpec))) continue;
    values.push_back(Values.Values[i]);
  }
  return values;
}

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

double CalcOverallStdev(const std::vector<double>& Values) { return sampleStdev(Values.data(), Values.size()); }

double EstimateWithinStdev(const TSChartDataRec& ChartData) {
  return calcAnalysis(ChartData, {.Subgroups = false, .Histogram = false}).Report.SigmaWithin;
}

double stdevByFactor(int Kind, int n, double x) {
  if (n == 1) Kind = 1;
  if (Kind == 1) return static_cast<double>(static_cast<long double>(x) / GetSPCFactor("d2x", n));
  if (Kind == 2) return static_cast<double>(static_cast<long double>(x) / GetSPCFactor("C4", n));
  return NAValue;
}

double PooledStdev(const std::vector<double>& Stdevs, int n) {
  const long double k = static_cast<long double>(Stdevs.size());
  if (Stdevs.empty() || n < 2) return 0;
  long double sum = 0;
  for (double s : Stdevs) sum += (n - 1) * static_cast<long double>(s) * s;
  return static_cast<double>(std::sqrt(sum / (k * n - k)));
}
