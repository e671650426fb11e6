// Export of the report and a data copy of N rows to .xls and .xlsx.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "exchange/grid_exporter.h"

namespace {

TGridSnapshot Data(int rows) {
  TGridSnapshot d;
  d.Resize(1, rows);
  for (int r = 0; r < rows; ++r) d.SetText(0, r, std::to_string(10 + (r % 997) * 0.001));
  return d;
}

TGridSnapshot Report() {
  TGridSnapshot g;
  g.Resize(6, 17, 68, 22);
  g.Bands = true;
  g.BandSecondary = 0x00D8E9EC;
  g.GridLineColor = 0x00CDCDCD;
  for (int r = 0; r < 17; ++r)
    for (int c = 0; c < 6; ++c) g.SetText(c, r, c % 2 ? "12.345" : "CPK");
  g.Merges = {{1, 5, 2, 1}, {3, 5, 2, 1}, {0, 4, 6, 1}};
  return g;
}

void Export(benchmark::State& state, const char* ext) {
  const TGridSnapshot data = Data(static_cast<int>(state.range(0)));
  const TGridSnapshot report = Report();
  const std::string path =
      (std::filesystem::temp_directory_path() / (std::string("capaview-bench-export") + ext)).string();
  for (auto _ : state) {
    TKwAdvStringGridListExporter ex;
    ex.Add({&report, "Demo.cpk", 0, 21});
    ex.Add({&data, "Demo.cpk", 6, 14});
    if (!ex.Save(path)) state.SkipWithError("save failed");
  }
  std::remove(path.c_str());
}

void BM_ExportXls(benchmark::State& state) { Export(state, ".xls"); }
void BM_ExportXlsx(benchmark::State& state) { Export(state, ".xlsx"); }

void BM_Biff8Stream(benchmark::State& state) {
  const TGridSnapshot data = Data(static_cast<int>(state.range(0)));
  TKwAdvStringGridExporter ex;
  ex.AddAdvGridToXLS(data, "Sheet1", 6, 14);
  for (auto _ : state) benchmark::DoNotOptimize(xls::BuildBiff8Stream(ex.WorkBook()));
}

}  // namespace

BENCHMARK(BM_ExportXls)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsx)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Biff8Stream)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
