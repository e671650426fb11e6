#include "engine/sample_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/capability.h"
#include "engine/spc_factors.h"

namespace {

constexpr double kSigmaFloor = 1E-6;

int AtLeastOne(std::int32_t v) { return v < 1 ? 1 : v; }

// Mean, max, min, range and standard deviation of one subgroup of Count >= 2 values.
void DescribeSubgroup(const double* v, std::size_t Count, TMRSRec& r) {
  const TValueStats s = CalcValueStats(v, Count);
  r.Mean = s.Mean;
  r.Max = s.Max;
  r.Min = s.Min;
  r.Range = s.Max - s.Min;
  r.Stdev = s.Stdev;
}

// Feeds values one at a time and reports each complete subgroup of SampleSize values.
class SubgroupWalker {
 public:
  SubgroupWalker(int SampleSize, double FirstValue) : FSize(SampleSize), FPrev(FirstValue) {
    if (FSize > 1) FBuffer.reserve(std::min<std::size_t>(static_cast<std::size_t>(FSize), 4096));
  }

  // Returns true when v completed a subgroup, described in Rec.
  bool Push(double v) {
    if (FSize <= 1) {
      FRec.Mean = FRec.Max = FRec.Min = v;
      FRec.Stdev = 0;
      FRec.Range = std::fabs(v - FPrev);
      FPrev = v;
      return true;
    }
    FBuffer.push_back(v);
    if (FBuffer.size() < static_cast<std::size_t>(FSize)) return false;
    DescribeSubgroup(FBuffer.data(), FBuffer.size(), FRec);
    FBuffer.clear();
    return true;
  }
  const TMRSRec& Rec() const { return FRec; }

 private:
  int FSize;
  double FPrev;
  std::vector<double> FBuffer;
  TMRSRec FRec;
};

// Running sums over the subgroups from which every within-sigma method is formed.
struct SubgroupSums {
  long double Range = 0, Stdev = 0, StdevSq = 0;
  std::size_t Count = 0;
  void Add(const TMRSRec& r) {
    Range += r.Range;
    Stdev += r.Stdev;
    StdevSq += static_cast<long double>(r.Stdev) * r.Stdev;
    ++Count;
  }
};

double WithinFromSums(const SubgroupSums& sums, int n, TGsCPKStdType method) {
  if (sums.Count == 0) return 0;
  if (n == 1) method = gtRange;
  const long double k = static_cast<long double>(sums.Count);
  switch (method) {
    case gtRange: return StdevByFactor(1, n, static_cast<double>(sums.Range / k));
    case gtStd: return StdevByFactor(2, n, static_cast<double>(sums.Stdev / k));
    case gtMergeStd: {
      const long double den = k * n - k;
      return static_cast<double>(std::sqrt((n - 1) * sums.StdevSq / den));
    }
  }
  return 0;
}

}  // namespace

std::vector<double> GetSampleValues(const TArrRealtimeDataItem& Items, bool SkipOutOfSpec) {
  std::vector<double> values;
  values.reserve(Items.size());
  for (const auto& item : Items) {
    if (item.TempDeleted || (SkipOutOfSpec && item.OutOfSpec)) continue;
    values.push_back(item.Value);
  }
  return values;
}

TValueStats CalcValueStats(const double* Values, std::size_t Count) {
  TValueStats s;
  s.N = Count;
  if (Count == 0) return s;
  long double sum = 0;
  double mx = Values[0], mn = Values[0];
  for (std::size_t i = 0; i < Count; ++i) {
    const double v = Values[i];
    sum += v;
    mx = v > mx ? v : mx;
    mn = v < mn ? v : mn;
  }
  const long double mean = sum / static_cast<long double>(Count);
  s.Mean = static_cast<double>(mean);
  s.Max = mx;
  s.Min = mn;
  if (Count < 2 || mx - mn == 0) return s;  // Stdev keeps the floor
  // Second pass on the deviations from the mean: stable where the sum of squares is not.
  long double ssd = 0;
  for (std::size_t i = 0; i < Count; ++i) {
    const long double dev = Values[i] - mean;
    ssd += dev * dev;
  }
  const double sd = std::sqrt(static_cast<double>(ssd / static_cast<long double>(Count - 1)));
  s.Stdev = sd > 0 ? sd : kSigmaFloor;
  return s;
}

double CalcOverallStdev(const std::vector<double>& Values) {
  return CalcValueStats(Values.data(), Values.size()).Stdev;
}

TArrMRS BuildSubgroups(const TSChartDataRec& ChartData) {
  TArrMRS result;
  const auto& items = ChartData.Data.Items;
  const int s = AtLeastOne(ChartData.Options.GeneralInfoViewerConfig.CPK.SampleSize);
  if (items.size() < static_cast<std::size_t>(s)) return result;
  SubgroupWalker walker(s, items.front().Value);
  for (const auto& item : items) {
    if (item.TempDeleted) continue;
    if (!walker.Push(item.Value)) continue;
    TMRSRec r = walker.Rec();
    r.TestTime = item.TestTime;
    r.LevelValues = item.LevelValues;
    r.Full = true;
    result.push_back(std::move(r));
  }
  return result;
}

double StdevByFactor(int Kind, int n, double x) {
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

double EstimateWithinStdev(const TSChartDataRec& ChartData) {
  const TCPKConfig& cfg = ChartData.Options.GeneralInfoViewerConfig.CPK;
  const auto& items = ChartData.Data.Items;
  const int s = AtLeastOne(cfg.SampleSize);
  if (items.size() < static_cast<std::size_t>(s)) return 0;
  SubgroupWalker walker(s, items.front().Value);
  SubgroupSums sums;
  for (const auto& item : items)
    if (!item.TempDeleted && walker.Push(item.Value)) sums.Add(walker.Rec());
  return WithinFromSums(sums, AtLeastOne(cfg.SubGroupSize), cfg.GsCPKStdType);
}

TSampleScan ScanSamples(const TSChartDataRec& ChartData, bool SkipOutOfSpec) {
  const TCPKConfig& cfg = ChartData.Options.GeneralInfoViewerConfig.CPK;
  const auto& items = ChartData.Data.Items;
  const int s = AtLeastOne(cfg.SampleSize);
  const bool formGroups = items.size() >= static_cast<std::size_t>(s);
  SubgroupWalker walker(s, items.empty() ? 0.0 : items.front().Value);
  SubgroupSums sums;
  std::size_t n = 0;
  long double sum = 0;
  double mx = -HUGE_VAL, mn = HUGE_VAL;
  for (const auto& item : items) {
    if (item.TempDeleted) continue;
    const double v = item.Value;
    if (formGroups && walker.Push(v)) sums.Add(walker.Rec());
    if (SkipOutOfSpec && item.OutOfSpec) continue;
    ++n;
    sum += v;
    mx = v > mx ? v : mx;
    mn = v < mn ? v : mn;
  }
  TSampleScan scan;
  scan.N = n;
  scan.Sum = sum;
  scan.Max = n ? mx : 0;
  scan.Min = n ? mn : 0;
  scan.WithinStdev = WithinFromSums(sums, AtLeastOne(cfg.SubGroupSize), cfg.GsCPKStdType);
  return scan;
}
