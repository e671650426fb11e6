// Cpm, the confidence intervals, the Anderson-Darling test (one sorted copy) and all
// non-normal models on 1,000,000 values, against one std::sort of the same values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/capability_intervals.h"
#include "engine/nonnormal.h"
#include "engine/normality.h"
#include "engine/runs_tests.h"
#include "engine/analysis.h"

namespace {

constexpr std::size_t kValues = 1'000'000;

const std::vector<double>& Values() {
  static const std::vector<double> v = [] {
    std::mt19937_64 Gen(11);
    std::lognormal_distribution<double> D(1.0, 0.35);
    std::vector<double> r(kValues);
    for (auto& x : r) x = D(Gen);
    return r;
  }();
  return v;
}

struct TPlainStats {
  std::size_t N = 0;
  double Mean = 0, Stdev = 0;
};
const TPlainStats& Stats() {
  static const TPlainStats s{Values().size(), sampleMean(Values().data(), Values().size()).Hi,
                        sampleStdev(Values().data(), Values().size())};
  return s;
}

// Moving range / d2 of the transformed values, as the individuals' within sigma.
TWithinSigmaFn MovingRange() {
  return [](double L, double Scale) {
    const auto& v = Values();
    long double Sum = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
      Sum += std::fabs(boxCoxTransform(v[i] / Scale, L) - boxCoxTransform(v[i - 1] / Scale, L));
    return static_cast<double>(Sum / (v.size() - 1) / 1.128);
  };
}

void BM_Sort(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(sortedCopy(Values()));
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_IntervalsAndNormality(benchmark::State& State) {
  const TPlainStats& s = Stats();
  const double LSL = 0.5, USL = 7.0, Sw = s.Stdev * 0.98;
  for (auto _ : State) {
    const TCapabilityRec W = calcCapability(s.Mean, Sw, LSL, USL), O = calcCapability(s.Mean, s.Stdev, LSL, USL);
    benchmark::DoNotOptimize(calcCpmAndIntervals(W, O, s.N, s.Mean, Sw, LSL, USL, NAValue));
    benchmark::DoNotOptimize(calcNormalitySorted(sortedCopy(Values()), s.Mean, s.Stdev));
  }
}
BENCHMARK(BM_IntervalsAndNormality)->Unit(benchmark::kMillisecond);

// Both runs tests over 1,000,000 values in the order measured (the median from a sorted copy).
void BM_RunsTests(benchmark::State& State) {
  const std::vector<double> Sorted = sortedCopy(Values());
  for (auto _ : State) benchmark::DoNotOptimize(calcRunsTests(Values().data(), Values().size(), Sorted));
}
BENCHMARK(BM_RunsTests)->Unit(benchmark::kMillisecond);

void BM_NonNormalReport(benchmark::State& State) {
  const TPlainStats& s = Stats();
  for (auto _ : State)
    benchmark::DoNotOptimize(calcNonNormalReport(Values(), s.Mean, s.Stdev, 0.5, 7.0, NAValue, MovingRange()));
}
BENCHMARK(BM_NonNormalReport)->Unit(benchmark::kMillisecond);

void BM_FitWeibull(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(fitWeibull(Values()));
}
BENCHMARK(BM_FitWeibull)->Unit(benchmark::kMillisecond);

void BM_FitBoxCoxLambda(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(fitBoxCoxLambda(Values()));
}
BENCHMARK(BM_FitBoxCoxLambda)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
