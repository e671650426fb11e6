// The calculate command of the window on 1,000,000 values: capture, report grid and
// both charts, then a paint of the whole window (offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <random>

#include "app/main_form.h"
#include "config/gui/analysis_option_form.h"
#include "sheet/gui/spread_sheet.h"

namespace {

struct Window {
  QTemporaryDir dir;
  std::unique_ptr<TAnalysisOptionForm> options;
  std::unique_ptr<TMainForm> form;

  explicit Window(int rows) {
    qputenv("APPDATA", dir.path().toUtf8());
    options = std::make_unique<TAnalysisOptionForm>();
    form = std::make_unique<TMainForm>(options.get(), nullptr, nullptr, false);
    form->FormCreate();
    form->resize(1600, 1000);
    form->show();
    std::mt19937_64 rng(7);
    std::normal_distribution<double> dist(10.0, 0.1);
    {
      TSpreadSheet::UpdateGuard guard(*form->shtDataInput());
      sheet::Sheet& s = form->shtDataInput()->workbook().Active();
      s.Reset();
      for (int r = 0; r < rows; ++r) s.setNumber(r, 0, std::round(dist(rng) * 1000) / 1000);
    }
    form->FFileData.Config.USL = {10.3, true};
    form->FFileData.Config.LSL = {9.7, true};
  }
};

void BM_CalculateCommand(benchmark::State& state) {
  Window w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.form->actCalculateCPKExecute();
    benchmark::DoNotOptimize(w.form->FChartData.Data.Values.size());
  }
}
BENCHMARK(BM_CalculateCommand)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CalculateAndPaintWindow(benchmark::State& state) {
  Window w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.form->actCalculateCPKExecute();
    QPixmap shot = w.form->grab();
    benchmark::DoNotOptimize(shot.width());
  }
}
BENCHMARK(BM_CalculateAndPaintWindow)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
