// The engine on 10,000,000 values in subgroups of 5, by each sigma method, against one
// std::accumulate pass over the same vector<double>.
// BM_CalcCPKReport: the report figures (what the report grid, the command line and the
// export show). BM_CalcAnalysis: the whole result (figures, subgroup vectors, histogram
// bins).
// Counter ratio_values = time / one accumulate pass over the vector<double>.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/analysis.h"
#include "engine/sample_stats.h"

namespace {

constexpr std::size_t kValues = 10'000'000;

struct Data {
  TSChartDataRec Record;
  double AccumulateValuesSeconds = 0;
};

double AccumulateValues(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

template <class F>
double BestSeconds(F&& f) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(f());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

Data& Shared() {
  static Data d = [] {
    Data d;
    TFileConfig cfg = initialFileConfig();
    cfg.USL = {10.9, true};
    cfg.LSL = {9.1, true};
    cfg.SubGroupSize = cfg.SampleSize = 5;
    copyConfigToChartData(cfg, d.Record);
    std::vector<double>& v = d.Record.Data.Values.Values;
    v.resize(kValues);
    std::uint64_t x = 88172645463325252ull;
    for (double& value : v) {  // sums of uniforms: roughly normal around 10
      double s = 0;
      for (int k = 0; k < 4; ++k) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        s += double(x >> 11) * 0x1.0p-53;
      }
      value = 10 + (s - 2) * 0.5;
    }
    d.AccumulateValuesSeconds = BestSeconds([&] { return AccumulateValues(v); });
    return d;
  }();
  return d;
}

template <class F>
void Measure(benchmark::State& state, F&& f) {
  Data& d = Shared();
  d.Record.Options.GeneralInfoViewerConfig.CPK.GsCPKStdType = static_cast<TGsCPKStdType>(state.range(0));
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    f(d.Record);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ratio_values"] = total / double(state.iterations()) / d.AccumulateValuesSeconds;
}

void BM_CalcCPKReport(benchmark::State& state) {
  Measure(state, [](const TSChartDataRec& rec) { benchmark::DoNotOptimize(calcCPKReport(rec)); });
}
BENCHMARK(BM_CalcCPKReport)->Arg(gtStd)->Arg(gtRange)->Arg(gtMergeStd)->Unit(benchmark::kMillisecond);

void BM_CalcAnalysis(benchmark::State& state) {
  Measure(state, [](const TSChartDataRec& rec) { benchmark::DoNotOptimize(calcAnalysis(rec)); });
}
BENCHMARK(BM_CalcAnalysis)->Arg(gtStd)->Arg(gtRange)->Arg(gtMergeStd)->Unit(benchmark::kMillisecond);

void BM_AccumulateValues(benchmark::State& state) {
  const Data& d = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(AccumulateValues(d.Record.Data.Values.Values));
}
BENCHMARK(BM_AccumulateValues)->Unit(benchmark::kMillisecond);

void BM_CalcOverallStdev(benchmark::State& state) {
  const Data& d = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(CalcOverallStdev(d.Record.Data.Values.Values));
}
BENCHMARK(BM_CalcOverallStdev)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
