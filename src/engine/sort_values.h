// Sorting the sample: a radix sort on the doubles' bit patterns, several times faster
// than a comparison sort on the hundreds of thousands of values a report holds.
// Qt-free.
#pragma once

#include <span>
#include <vector>

// Out receives Values in ascending order (as std::sort with operator< orders finite
// values and infinities; -0.0 comes before +0.0, NaNs of either sign last and first).
// Out's capacity is reused.
void sortValuesInto(std::span<const double> Values, std::vector<double>& Out);
