// A figure against its reference value within a relative tolerance (or an absolute one, when
// larger: for figures near zero). A reference that is N/A (NAValue, or NaN as the python
// reference scripts write it) wants the program's N/A.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "engine/capability.h"

inline ::testing::AssertionResult Rel(double Actual, double Expected, double RelTol, double AbsTol = 0) {
  if (std::isnan(Expected) || !IsAvailable(Expected)) {
    if (!IsAvailable(Actual)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Actual << " where N/A was expected";
  }
  if (!IsAvailable(Actual)) return ::testing::AssertionFailure() << "N/A where " << Expected << " was expected";
  if (std::fabs(Actual - Expected) <= std::max(RelTol * std::fabs(Expected), AbsTol))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::setprecision(17) << Actual << " vs " << Expected << " (relative "
                                       << std::fabs(Actual - Expected) / std::fabs(Expected) << ")";
}
