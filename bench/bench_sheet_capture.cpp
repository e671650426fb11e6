// Capture of 1,000,000 numeric cells in one column against a plain strtod loop
// over the same texts (the lower bound of reading numbers from text).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "model/capture.h"
#include "sheet/workbook.h"

namespace {

constexpr int kRows = 1000000;

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    t.reserve(kRows);
    std::mt19937_64 rng(42);
    std::normal_distribution<double> dist(50.0, 5.0);
    char buf[32];
    for (int i = 0; i < kRows; ++i) {
      std::snprintf(buf, sizeof buf, "%.*f", 1 + i % 4, dist(rng));  // 1 to 4 decimals
      t.emplace_back(buf);
    }
    return t;
  }();
  return texts;
}

sheet::Sheet MakeSheet(const char* format) {
  sheet::Sheet s;
  const auto& t = Texts();
  for (int r = 0; r < kRows; ++r) {
    s.setEntry(r, 0, t[static_cast<std::size_t>(r)], '.');
    if (format) s.SetFormat(r, 0, format);
  }
  return s;
}

void BM_StrtodLoop(benchmark::State& state) {
  const auto& t = Texts();
  for (auto _ : state) {
    std::vector<double> values;
    values.reserve(t.size());
    for (const auto& s : t) values.push_back(std::strtod(s.c_str(), nullptr));
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_CaptureGeneral(benchmark::State& state) {
  sheet::Sheet s = MakeSheet(nullptr);
  TSampleValues items;  // kept from one calculation to the next, as the window keeps it
  for (auto _ : state) {
    captureSheetValues(s, '.', items);
    benchmark::DoNotOptimize(items.Values.data());
    if (items.size() != static_cast<std::size_t>(kRows)) state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The first calculation after a document is opened: the value list starts empty.
void BM_CaptureFirst(benchmark::State& state) {
  sheet::Sheet s = MakeSheet(nullptr);
  for (auto _ : state) {
    TSampleValues items;
    captureSheetValues(s, '.', items);
    benchmark::DoNotOptimize(items.Values.data());
    if (items.size() != static_cast<std::size_t>(kRows)) state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_CaptureFormatted(benchmark::State& state) {
  sheet::Sheet s = MakeSheet("0.00");  // rounds: goes through the display text
  TSampleValues items;
  for (auto _ : state) {
    captureSheetValues(s, '.', items);
    benchmark::DoNotOptimize(items.Values.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// One stray cell at XFD1048576 besides the data: the walk visits the cells present only.
void BM_CaptureWithStrayCell(benchmark::State& state) {
  sheet::Sheet s = MakeSheet(nullptr);
  s.setNumber(1048575, 16383, 1);
  TSampleValues items;
  for (auto _ : state) {
    captureSheetValues(s, '.', items);
    benchmark::DoNotOptimize(items.Values.data());
    if (items.size() != static_cast<std::size_t>(kRows) + 1) state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_CaptureWithStrayCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrtodLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureGeneral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureFormatted)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
