// The summary of 1,000 characteristics x 10,000 values (10,000,000 values, subgroups of 5)
// against one engine pass over all of them as one sample.
// BM_Summary/threads: summarise() from the values (each characteristic's study, its verdict,
// the order); 0 = as the program runs (both cores), 1 = one thread.
// BM_EngineOnePass: calcAnalysis over the 10,000,000 values at once, same parts.
// BM_SummaryFromCsv: the whole command's work from the same data as CSV in the columns
// layout (reading, summary): what bench/summary_python.py does from the file; /0 through the
// sheet (import, then the layout read from the cells), /1 streamed (characteristics_csv.h).
// BM_ReadCsvStream: the streamed reading alone, both cores / one thread.
// Counter ratio_engine = time / the one engine pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/workbook_import.h"
#include "study/characteristics.h"
#include "study/characteristics_csv.h"
#include "study/summary.h"

namespace {

constexpr int kCharacteristics = 1000;
constexpr int kValues = 10000;

TFileConfig documentConfig() {
  TFileConfig c = initialFileConfig();
  c.USL.Enabled = c.LSL.Enabled = c.Target.Enabled = false;
  c.SubGroupSize = c.SampleSize = 5;
  return c;
}

// Every characteristic's values as one sample against one pair of limits.
TSChartDataRec onePassRecord(const std::vector<characteristics::Characteristic>& chars) {
  TSChartDataRec record;
  TFileConfig cfg = documentConfig();
  cfg.USL = {10.9, true};
  cfg.LSL = {9.1, true};
  copyConfigToChartData(cfg, record);
  for (const auto& c : chars)
    record.Data.Values.Values.insert(record.Data.Values.Values.end(), c.Values.Values.begin(), c.Values.Values.end());
  return record;
}

// The parts the one engine pass works out: the summary's, without sorting or non-normal models.
TAnalysisParts onePassParts() {
  TAnalysisParts parts = CapabilityStudy::defaultParts();
  parts.SortedValues = false;
  parts.NonNormal = TAnalysisParts::nnNever;
  return parts;
}

struct Data {
  std::vector<characteristics::Characteristic> Chars;
  double EngineSeconds = 0;
  std::string Csv;
};

Data& Shared() {
  static Data d = [] {
    Data d;
    std::uint64_t x = 88172645463325252ull;
    for (int k = 0; k < kCharacteristics; ++k) {
      characteristics::Characteristic c;
      c.Name = "C" + std::to_string(k + 1);
      const double centre = 10 + k % 7;
      c.USL = centre + 0.9 + 0.001 * k;
      c.LSL = centre - 0.9;
      c.Values.Values.resize(kValues);
      for (double& value : c.Values.Values) {  // sums of uniforms: roughly normal
        double s = 0;
        for (int i = 0; i < 4; ++i) {
          x ^= x << 13, x ^= x >> 7, x ^= x << 17;
          s += double(x >> 11) * 0x1.0p-53;
        }
        value = centre + (s - 2) * 0.5;
      }
      d.Chars.push_back(std::move(c));
    }
    // The engine over all values at once, best of 3.
    const TSChartDataRec record = onePassRecord(d.Chars);
    const TAnalysisParts parts = onePassParts();
    d.EngineSeconds = 1e9;
    for (int i = 0; i < 3; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(calcAnalysis(record, parts));
      d.EngineSeconds =
          std::min(d.EngineSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return d;
  }();
  return d;
}

void BM_Summary(benchmark::State& state) {
  Data& d = Shared();
  SummaryOptions options;
  options.Threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<characteristics::Characteristic> chars = d.Chars;
    state.ResumeTiming();
    benchmark::DoNotOptimize(summarise(std::move(chars), documentConfig(), options));
  }
  state.counters["engine_s"] = d.EngineSeconds;
  state.counters["ratio_engine"] =
      benchmark::Counter(d.EngineSeconds * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Summary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_EngineOnePass(benchmark::State& state) {
  const TSChartDataRec record = onePassRecord(Shared().Chars);
  const TAnalysisParts parts = onePassParts();
  for (auto _ : state) benchmark::DoNotOptimize(calcAnalysis(record, parts));
}
BENCHMARK(BM_EngineOnePass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same data as CSV in the columns layout (written once; about 95 MB).
const std::string& CsvFile() {
  static const std::string path = [] {
    Data& d = Shared();
    const std::string p = "/tmp/bench_study_summary.csv";
    std::ofstream f(p);
    f << "Part";
    for (const auto& c : d.Chars) f << ',' << c.Name;
    f << "\nUSL";
    for (const auto& c : d.Chars) f << ',' << *c.USL;
    f << "\nLSL";
    for (const auto& c : d.Chars) f << ',' << *c.LSL;
    char buf[32];
    for (int r = 0; r < kValues; ++r) {
      f << "\nP" << r + 1;
      for (const auto& c : d.Chars) {
        std::snprintf(buf, sizeof buf, ",%.5f", c.Values.Values[static_cast<std::size_t>(r)]);
        f << buf;
      }
    }
    f << '\n';
    return p;
  }();
  return path;
}

void BM_SummaryFromCsv(benchmark::State& state) {
  const std::string& path = CsvFile();
  for (auto _ : state) {
    std::vector<characteristics::Characteristic> chars;
    if (state.range(0) == 1) {
      characteristics::Layout used;
      if (!characteristics::readCsvStreamFile(path, {}, chars, used)) state.SkipWithError("not streamed");
    } else {
      sheet::Workbook book;
      reason::Reason why;
      if (!exchange::importWorkbookFile(path, book, why, {}, '.')) state.SkipWithError(why.english().c_str());
      if (!characteristics::readColumns(book.Active(), '.', chars, why)) state.SkipWithError(why.english().c_str());
    }
    benchmark::DoNotOptimize(summarise(std::move(chars), documentConfig()));
  }
  state.counters["engine_s"] = Shared().EngineSeconds;
  state.counters["ratio_engine"] =
      benchmark::Counter(Shared().EngineSeconds * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SummaryFromCsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReadCsvStream(benchmark::State& state) {
  const std::string& path = CsvFile();
  characteristics::CsvStreamOptions options;
  options.Threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    std::vector<characteristics::Characteristic> chars;
    characteristics::Layout used;
    if (!characteristics::readCsvStreamFile(path, options, chars, used)) state.SkipWithError("not streamed");
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_ReadCsvStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
