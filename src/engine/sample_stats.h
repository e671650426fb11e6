// Sample statistics and sigma estimation. Qt-free.
#pragma once

#include <vector>

#include "model/records.h"

// The values the analysis uses: items in order, leaving out deleted ones and,
// when SkipOutOfSpec is set, those marked out of specification.
std::vector<double> GetSampleValues(const TArrRealtimeDataItem& Items, bool SkipOutOfSpec);

// Sample standard deviation (n - 1), 1E-6 for fewer than two values or all values equal.
double CalcOverallStdev(const std::vector<double>& Values);

// The within-subgroup sigma of the record by its method (std, range or pooled).
double EstimateWithinStdev(const TSChartDataRec& ChartData);
