// The runs tests of the run chart, with p-values by the normal approximation.
//
// About the median: a run is a stretch of consecutive points on one side of the median;
// points equal to the median are left out (they neither end nor start a run). With m
// points above and N - m below (N the points not on the median):
//   E = 1 + 2 m (N - m) / N,  V = 2 m (N - m) (2 m (N - m) - N) / (N^2 (N - 1)),
//   z = (runs - E) / sqrt(V);  clustering p = Phi(z) (too few runs),
//   mixtures p = 1 - Phi(z) (too many).
// Up and down: a run is a stretch of consecutive rises or of consecutive falls; a change of
// zero is skipped (the run goes on). With N = 1 + the non-zero changes:
//   E = (2N - 1) / 3,  V = (16N - 29) / 90;  trends p = Phi(z) (too few runs),
//   oscillation p = 1 - Phi(z) (too many).
// No continuity correction. Qt-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct TRunsTest {
  bool Computed = false;  // V > 0: at least one point on each side / N >= 3
  std::int64_t Points = 0;  // N as above
  std::int64_t Runs = 0;
  std::int64_t LongestRun = 0;
  double Expected = 0;
  double Z = 0;
  double PFewer = 0;  // clustering / trends
  double PMore = 0;   // mixtures / oscillation
};

struct TRunsTests {
  double Median = 0;
  TRunsTest AboutMedian;  // PFewer: clustering, PMore: mixtures
  TRunsTest UpDown;       // PFewer: trends, PMore: oscillation
};

// The tests on Count values in run-chart order. Sorted, when not empty, is the same values
// in ascending order (saves finding the median).
TRunsTests calcRunsTests(const double* Values, std::size_t Count, std::span<const double> Sorted = {});
