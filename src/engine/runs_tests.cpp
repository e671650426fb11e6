#include "engine/runs_tests.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double Phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

void finish(TRunsTest& T, double Variance) {
  if (!(Variance > 0)) return;
  T.Computed = true;
  T.Z = (static_cast<double>(T.Runs) - T.Expected) / std::sqrt(Variance);
  T.PFewer = Phi(T.Z);
  T.PMore = Phi(-T.Z);  // 1 - Phi(z) without the cancellation
}

double medianOf(const double* Values, std::size_t Count, std::span<const double> Sorted) {
  if (Sorted.size() == Count) {
    const std::size_t h = Count / 2;
    return Count % 2 ? Sorted[h] : Sorted[h - 1] + (Sorted[h] - Sorted[h - 1]) / 2;
  }
  std::vector<double> Copy(Values, Values + Count);
  const std::size_t h = Count / 2;
  std::nth_element(Copy.begin(), Copy.begin() + static_cast<std::ptrdiff_t>(h), Copy.end());
  const double Upper = Copy[h];
  if (Count % 2) return Upper;
  const double Lower = *std::max_element(Copy.begin(), Copy.begin() + static_cast<std::ptrdiff_t>(h));
  return Lower + (Upper - Lower) / 2;
}

// One point of a runs count: s is its side (+1, -1, or 0 for a point that belongs to no run).
void step(int s, int& Side, std::int64_t& Length, std::int64_t& Runs, std::int64_t& Longest) {
  const std::int64_t Counted = s != 0, Same = s == Side;
  Runs += Counted & (1 - Same);
  Length = Length * (1 - Counted + Counted * Same) + Counted;
  Side += static_cast<int>(Counted) * (s - Side);
  Longest = std::max(Longest, Length);
}

}  // namespace

TRunsTests calcRunsTests(const double* Values, std::size_t Count, std::span<const double> Sorted) {
  TRunsTests Out;
  if (!Values || Count == 0) return Out;
  Out.Median = medianOf(Values, Count, Sorted);

  // About the median.
  TRunsTest& M = Out.AboutMedian;
  std::int64_t Above = 0, Below = 0, Length = 0;
  int Side = 0;
  // Without branches: the sides of measured values fall at random, and a mispredicted branch
  // a value costs more than the arithmetic. A value on the median (s = 0) changes nothing.
  for (std::size_t i = 0; i < Count; ++i) {
    const int s = (Values[i] > Out.Median) - (Values[i] < Out.Median);
    step(s, Side, Length, M.Runs, M.LongestRun);
    Above += s > 0;
    Below += s < 0;
  }
  M.Points = Above + Below;
  if (M.Points >= 2) {
    const double N = static_cast<double>(M.Points), a = static_cast<double>(Above), b = static_cast<double>(Below);
    const double Prod = 2 * a * b;
    M.Expected = 1 + Prod / N;
    finish(M, Prod * (Prod - N) / (N * N * (N - 1)));
  }

  // Up and down.
  TRunsTest& U = Out.UpDown;
  std::int64_t Changes = 0;
  Side = 0;
  Length = 0;
  for (std::size_t i = 1; i < Count; ++i) {
    const int s = (Values[i] > Values[i - 1]) - (Values[i] < Values[i - 1]);
    step(s, Side, Length, U.Runs, U.LongestRun);
    Changes += s != 0;
  }
  U.Points = Changes + 1;
  if (Changes >= 1) {
    const double N = static_cast<double>(U.Points);
    U.Expected = (2 * N - 1) / 3;
    finish(U, (16 * N - 29) / 90);
  }
  return Out;
}
