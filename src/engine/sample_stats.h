// Sample statistics of a plain value list, and the factor division of the within-sigma
// methods; the report's figures come from the one computation in engine/analysis.h. Qt-free.
#pragma once

#include <cstddef>
#include <vector>

#include "model/records.h"

// Count, mean, maximum, minimum and sample standard deviation of a value list: the same
// computation as the report's (exact mean, compensated), for callers with a plain list.
struct TValueStats {
  std::size_t N = 0;
  double Mean = 0, Max = 0, Min = 0;
  double Stdev = 0;  // 0 for fewer than two values or all values equal
};
TValueStats calcValueStats(const double* Values, std::size_t Count);

// An average range (Kind 1) divided by d2(n) or an average standard deviation (Kind 2)
// divided by c4(n). n = 1 always uses d2. Another Kind gives NAValue.
double stdevByFactor(int Kind, int n, double x);
