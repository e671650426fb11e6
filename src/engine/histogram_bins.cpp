#include "engine/histogram_bins.h"

#include <algorithm>
#include <cmath>

std::int32_t calcHistogramBinCount(std::int64_t ValueCount, const TSChartDataRec& ChartData) {
  const TIntegerEnabled& GroupCount = ChartData.Options.GeneralInfoViewerConfig.CPK.GroupCount;
  // A set count below one (possible only from a hand-made document) means automatic;
  // above the options' largest count it is held there.
  if (GroupCount.Enabled && GroupCount.Value >= 1) return std::min(GroupCount.Value, MaxHistogramBinCount);
  if (ValueCount < 1) return 1;
  auto t = static_cast<std::int32_t>(3.31 * std::log10(static_cast<double>(ValueCount)) + 1 + 0.5);
  return (t % 2 == 1) ? t : t + 1;
}

double histogramBinWidth(double Min, double Max, std::int32_t BinCount) {
  const double k = static_cast<double>(std::max(BinCount, 1));
  const double w = (Max - Min) / k;
  // A range beyond a double's (values near -1e308 and 1e308): each end divided first.
  return std::isfinite(w) ? w : Max / k - Min / k;
}

TArrHistogramRangeRec_CPK buildHistogramBins(double Min, double Max, std::int32_t BinCount) {
  TArrHistogramRangeRec_CPK Bins(static_cast<std::size_t>(std::max(BinCount, 1)));
  const double w = histogramBinWidth(Min, Max, static_cast<std::int32_t>(Bins.size()));
  double Low = Min;
  for (auto& Bin : Bins) {
    Bin.Low = Low;
    Bin.High = Low + w;
    Bin.Center = Low + w / 2;
    Low = Bin.High;
  }
  Bins.back().High = Max;
  return Bins;
}

void countHistogramValues(TArrHistogramRangeRec_CPK& Bins, const double* Values, std::size_t Count) {
  if (Bins.empty()) return;
  const auto k = static_cast<std::ptrdiff_t>(Bins.size());
  const double Min = Bins.front().Low;
  const double Max = Bins.back().High;
  const double w = histogramBinWidth(Min, Max, static_cast<std::int32_t>(k));
  // The offset from Min halved where it would overflow (exact: a power of two).
  const double h = std::isfinite(Max - Min) ? 1.0 : 0.5;
  // The bins tile [Min, Max] with non-decreasing upper bounds, so "the first bin with
  // Low <= v <= High" is the first bin whose High >= v. The index from the width is right
  // or a step off; a short walk on a contiguous copy of the upper bounds settles it.
  std::vector<double> High(static_cast<std::size_t>(k));
  for (std::ptrdiff_t i = 0; i < k; ++i) High[i] = Bins[i].High;
  std::vector<std::int32_t> Counts(static_cast<std::size_t>(k), 0);
  const double scale = w > 0 ? 1.0 / (h * w) : 0.0;
  const double last = static_cast<double>(k - 1);
  for (std::size_t j = 0; j < Count; ++j) {
    const double v = Values[j];
    if (!(v >= Min && v <= Max)) continue;  // outside every bin, or NaN
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(std::min((h * v - h * Min) * scale, last));
    // at most two steps either way, else a binary search (bounds that drifted far)
    for (int step = 0; step < 2 && i > 0 && High[i - 1] >= v; ++step) --i;
    for (int step = 0; step < 2 && i < k - 1 && High[i] < v; ++step) ++i;
    if ((i > 0 && High[i - 1] >= v) || High[i] < v)
      i = std::lower_bound(High.begin(), High.end(), v) - High.begin();
    if (i < k) ++Counts[i];
  }
  for (std::ptrdiff_t i = 0; i < k; ++i) Bins[i].NumInRange += Counts[i];
}

