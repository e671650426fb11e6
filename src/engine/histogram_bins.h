// The bins of the capability histogram: their number, bounds and counts. Qt-free; the
// engine counts them with its statistics, the chart only shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records.h"

// One bin of the histogram; both bounds are inclusive.
struct THistogramRangeRec_CPK {
  double Low = 0;
  double Center = 0;
  double High = 0;
  std::int32_t NumInRange = 0;
};
using TArrHistogramRangeRec_CPK = std::vector<THistogramRangeRec_CPK>;

// The most bins the histogram makes (the largest data-group count the options allow).
inline constexpr std::int32_t MaxHistogramBinCount = 999999;

// Number of bins: the set data-group count when enabled, otherwise the odd count
// of 3.31 * log10(n) + 1 rounded.
std::int32_t calcHistogramBinCount(std::int64_t ValueCount, const TSChartDataRec& ChartData);

// (Max - Min) / BinCount, also where Max - Min is beyond a double's range.
double histogramBinWidth(double Min, double Max, std::int32_t BinCount);

// Bins from Min to Max of equal width, bounds by running addition; the last bin ends
// exactly at Max so every value of [Min, Max] lies in a bin. BinCount >= 1, Max > Min.
TArrHistogramRangeRec_CPK buildHistogramBins(double Min, double Max, std::int32_t BinCount);

// Counts every value into the first bin with Low <= value <= High (a value on a
// shared bound goes to the lower bin). Linear in the number of values.
void countHistogramValues(TArrHistogramRangeRec_CPK& Bins, const double* Values, std::size_t Count);
inline void countHistogramValues(TArrHistogramRangeRec_CPK& Bins, const std::vector<double>& Values) {
  countHistogramValues(Bins, Values.data(), Values.size());
}

