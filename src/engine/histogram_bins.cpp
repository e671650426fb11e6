#include "engine/histogram_bins.h"

#include <algorithm>
#include <cmath>

std::int32_t CalcHistogramBinCount(std::int64_t ValueCount, const TSChartDataRec& ChartData) {
  const TIntegerEnabled& GroupCount = ChartData.Options.GeneralInfoViewerConfig.CPK.GroupCount;
  // A set count below one (possible only from a hand-made document) means automatic;
  // above the options' largest count it is held there.
  if (GroupCount.Enabled && GroupCount.Value >= 1) return std::min(GroupCount.Value, MaxHistogramBinCount);
  if (ValueCount < 1) return 1;
  auto t = static_cast<std::int32_t>(3.31 * std::log10(static_cast<double>(ValueCount)) + 1 + 0.5);
  return (t % 2 == 1) ? t : t + 1;
}

TArrHistogramRangeRec_CPK BuildHistogramBins(double Min, double Max, std::int32_t BinCount) {
  TArrHistogramRangeRec_CPK Bins(static_cast<std::size_t>(std::max(BinCount, 1)));
  const double w = (Max - Min) / static_cast<double>(Bins.size());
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

void CountHistogramValues(TArrHistogramRangeRec_CPK& Bins, const double* Values, std::size_t Count) {
  if (Bins.empty()) return;
  const auto k = static_cast<std::ptrdiff_t>(Bins.size());
  const double Min = Bins.front().Low;
  const double Max = Bins.back().High;
  const double w = (Max - Min) / static_cast<double>(k);
  // The bins tile [Min, Max] with non-decreasing upper bounds, so "the first bin with
  // Low <= v <= High" is the first bin whose High >= v. The bin index from the width
  // is right or one off; a binary search settles anything else.
  auto IsAnswer = [&](std::ptrdiff_t i, double v) {
    return i >= 0 && i < k && v <= Bins[i].High && (i == 0 || Bins[i - 1].High < v);
  };
  for (std::size_t j = 0; j < Count; ++j) {
    const double v = Values[j];
    if (!(v >= Min && v <= Max)) continue;  // outside every bin, or NaN
    std::ptrdiff_t g = w > 0 ? static_cast<std::ptrdiff_t>(std::min((v - Min) / w, static_cast<double>(k - 1))) : 0;
    std::ptrdiff_t i;
    if (IsAnswer(g, v))
      i = g;
    else if (IsAnswer(g - 1, v))
      i = g - 1;
    else if (IsAnswer(g + 1, v))
      i = g + 1;
    else
      i = std::lower_bound(Bins.begin(), Bins.end(), v,
                           [](const THistogramRangeRec_CPK& B, double x) { return B.High < x; }) -
          Bins.begin();
    if (i < k) ++Bins[i].NumInRange;
  }
}

