// The whole capability report (FillCPKInfoGrid) for 10,000,000 values in subgroups of 5,
// by each sigma method, against one std::accumulate pass over the same values.
// Counters: ratio_items = report time / accumulate over the record's items (what the report
// reads), ratio_values = report time / accumulate over a plain vector<double>.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "report/report_grid.h"
#include "engine/sample_stats.h"

namespace {

constexpr std::size_t kValues = 10'000'000;

struct Data {
  TSChartDataRec Record;
  std::vector<double> Values;
  double AccumulateItemsSeconds = 0, AccumulateValuesSeconds = 0;
};

double AccumulateItems(const TArrRealtimeDataItem& items) {
  return std::accumulate(items.begin(), items.end(), 0.0,
                         [](double s, const TRealtimeDataItemRec& it) { return s + it.Value; });
}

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
    TFileConfig cfg = InitialFileConfig();
    cfg.USL = {10.9, true};
    cfg.LSL = {9.1, true};
    cfg.SubGroupSize = cfg.SampleSize = 5;
    CopyConfigToChartData(cfg, d.Record);
    d.Record.Data.Items.resize(kValues);
    std::uint64_t x = 88172645463325252ull;
    for (auto& item : d.Record.Data.Items) {  // sums of uniforms: roughly normal around 10
      double s = 0;
      for (int k = 0; k < 4; ++k) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        s += double(x >> 11) * 0x1.0p-53;
      }
      item.Value = 10 + (s - 2) * 0.5;
    }
    d.Values = GetSampleValues(d.Record.Data.Items, false);
    d.AccumulateItemsSeconds = BestSeconds([&] { return AccumulateItems(d.Record.Data.Items); });
    d.AccumulateValuesSeconds = BestSeconds([&] { return AccumulateValues(d.Values); });
    return d;
  }();
  return d;
}

void BM_FillCPKInfoGrid(benchmark::State& state) {
  Data& d = Shared();
  TSChartDataRec& rec = d.Record;
  rec.Options.GeneralInfoViewerConfig.CPK.GsCPKStdType = static_cast<TGsCPKStdType>(state.range(0));
  ReportGrid grid;
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    FillCPKInfoGrid(rec, ReportLabels{}, grid);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(grid);
  }
  const double per = total / double(state.iterations());
  state.counters["ratio_items"] = per / d.AccumulateItemsSeconds;
  state.counters["ratio_values"] = per / d.AccumulateValuesSeconds;
  state.SetLabel(grid.Text(1, 6));
}
BENCHMARK(BM_FillCPKInfoGrid)->Arg(gtStd)->Arg(gtRange)->Arg(gtMergeStd)->Unit(benchmark::kMillisecond);

void BM_AccumulateItems(benchmark::State& state) {
  const Data& d = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(AccumulateItems(d.Record.Data.Items));
}
BENCHMARK(BM_AccumulateItems)->Unit(benchmark::kMillisecond);

void BM_AccumulateValues(benchmark::State& state) {
  const Data& d = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(AccumulateValues(d.Values));
}
BENCHMARK(BM_AccumulateValues)->Unit(benchmark::kMillisecond);

// The pieces the chart calls on the same record.
void BM_EstimateWithinStdev(benchmark::State& state) {
  const Data& d = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(EstimateWithinStdev(d.Record));
}
BENCHMARK(BM_EstimateWithinStdev)->Unit(benchmark::kMillisecond);

void BM_CalcOverallStdev(benchmark::State& state) {
  const Data& d = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(CalcOverallStdev(d.Values));
}
BENCHMARK(BM_CalcOverallStdev)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
