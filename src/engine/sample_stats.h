// Sample statistics and sigma estimation: the named operations, each a view of the one
// computation in engine/analysis.h. Qt-free.
#pragma once

#include <cstddef>
#include <vector>

#include "model/records.h"

// The values the analysis uses: items in order, leaving out deleted ones and,
// when SkipOutOfSpec is set, those marked out of specification.
std::vector<double> GetSampleValues(const TArrRealtimeDataItem& Items, bool SkipOutOfSpec);
// The same for a flagged value list.
std::vector<double> GetSampleValues(const TSampleValues& Values, bool SkipOutOfSpec);

// Count, mean, maximum, minimum and sample standard deviation of a value list: the same
// computation as the report's (exact mean, compensated), for callers with a plain list.
struct TValueStats {
  std::size_t N = 0;
  double Mean = 0, Max = 0, Min = 0;
  double Stdev = 0;  // 0 for fewer than two values or all values equal
};
TValueStats calcValueStats(const double* Values, std::size_t Count);

// Sample standard deviation (n - 1); 0 for fewer than two values or all values equal.
double CalcOverallStdev(const std::vector<double>& Values);

// The within-subgroup sigma of the record's values by its method (std, range or pooled);
// 0 when no subgroup (or, for individuals, no moving range) is formed.
double EstimateWithinStdev(const TSChartDataRec& ChartData);

// An average range (Kind 1) divided by d2(n) or an average standard deviation (Kind 2)
// divided by c4(n). n = 1 always uses d2. Another Kind gives NAValue.
double stdevByFactor(int Kind, int n, double x);

// sqrt(sum((n - 1) * s_i^2) / (k * n - k)); 0 when there is nothing to pool (k = 0 or n < 2).
double PooledStdev(const std::vector<double>& Stdevs, int n);
