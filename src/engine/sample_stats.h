// Sample statistics and sigma estimation. Qt-free.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/records.h"

// The values the analysis uses: items in order, leaving out deleted ones and,
// when SkipOutOfSpec is set, those marked out of specification.
std::vector<double> GetSampleValues(const TArrRealtimeDataItem& Items, bool SkipOutOfSpec);

// Sample standard deviation (n - 1), 1E-6 for fewer than two values or all values equal.
double CalcOverallStdev(const std::vector<double>& Values);

// The within-subgroup sigma of the record by its method (std, range or pooled).
double EstimateWithinStdev(const TSChartDataRec& ChartData);

// ---- subgroups ----

// Statistics of one complete subgroup.
struct TMRSRec {
  double Mean = 0;
  double Range = 0;  // max - min; for one-value subgroups the moving range
  double Stdev = 0;  // CalcOverallStdev of the subgroup; 0 for one-value subgroups
  double Max = 0;
  double Min = 0;
  TDateTime TestTime = 0;   // of the item that completed the subgroup
  std::string LevelValues;  // of the item that completed the subgroup
  bool Full = false;
  bool operator==(const TMRSRec&) const = default;
};
using TArrMRS = std::vector<TMRSRec>;

// The complete subgroups of SampleSize consecutive non-deleted items (values left over
// at the end form none). SampleSize below 1 is taken as 1.
TArrMRS BuildSubgroups(const TSChartDataRec& ChartData);

// An average range (Kind 1) divided by d2(n) or an average standard deviation (Kind 2)
// divided by c4(n). n = 1 always uses d2. Another Kind gives NAValue.
double StdevByFactor(int Kind, int n, double x);

// sqrt(sum((n - 1) * s_i^2) / (k * n - k)); 0 when there is nothing to pool (k = 0 or n < 2).
double PooledStdev(const std::vector<double>& Stdevs, int n);

// ---- building blocks shared with the report (one pass each, no per-value allocation) ----

// Count, mean, maximum, minimum and CalcOverallStdev of a value list, in two passes.
struct TValueStats {
  std::size_t N = 0;
  double Mean = 0, Max = 0, Min = 0;
  double Stdev = 1E-6;
};
TValueStats CalcValueStats(const double* Values, std::size_t Count);

// One walk over the items giving what the report needs before its second pass: the count,
// sum, maximum and minimum of the sample values (GetSampleValues with SkipOutOfSpec) and
// EstimateWithinStdev. Nothing is allocated per value.
struct TSampleScan {
  std::size_t N = 0;
  long double Sum = 0;
  double Max = 0, Min = 0;
  double WithinStdev = 0;
};
TSampleScan ScanSamples(const TSChartDataRec& ChartData, bool SkipOutOfSpec);
