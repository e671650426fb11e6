// The control charts of a million values: the model (limits, run rules, thinning) and
// the pair drawn into a picture, for individuals (n = 1) and subgroups of 5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <random>

#include "charts/control_chart_input.h"
#include "charts/control_chart_model.h"
#include "charts/gui/control_chart.h"
#include "engine/analysis.h"
#include "engine/spc_factors.h"

namespace {

// What the engine hands over for a million values (computed once, outside the timing).
const TControlChartInput& MillionValues(int n) {
  static std::vector<double> Values = [] {
    std::mt19937_64 Gen(11);
    std::normal_distribution<double> N(10, 0.2);
    std::vector<double> v(1000000);
    for (auto& x : v) x = N(Gen);
    return v;
  }();
  static TControlChartInput Inputs[2];
  TControlChartInput& In = Inputs[n == 1 ? 0 : 1];
  if (In.SubgroupSize == n && (!In.Individuals.empty() || !In.SubgroupMeans.empty())) return In;
  In = TControlChartInput();
  In.SubgroupSize = n;
  In.Method = gtRange;
  long double Sum = 0, RSum = 0;
  if (n == 1) {
    In.Individuals = Values;
    In.MovingRanges.reserve(Values.size() - 1);
    for (std::size_t i = 0; i < Values.size(); ++i) {
      Sum += Values[i];
      if (i) {
        In.MovingRanges.push_back(std::abs(Values[i] - Values[i - 1]));
        RSum += In.MovingRanges.back();
      }
    }
    In.GrandMean = static_cast<double>(Sum / Values.size());
    In.MRBar = static_cast<double>(RSum / (Values.size() - 1));
    In.SigmaWithin = In.MRBar / GetSPCFactor("d2x", 1);
  } else {
    for (std::size_t g = 0; g + n <= Values.size(); g += n) {
      double s = 0, lo = Values[g], hi = Values[g];
      for (int j = 0; j < n; ++j) {
        s += Values[g + j];
        lo = std::min(lo, Values[g + j]);
        hi = std::max(hi, Values[g + j]);
      }
      In.SubgroupMeans.push_back(s / n);
      In.SubgroupRanges.push_back(hi - lo);
      Sum += s / n;
      RSum += hi - lo;
    }
    In.GrandMean = static_cast<double>(Sum / In.SubgroupMeans.size());
    In.RBar = static_cast<double>(RSum / In.SubgroupMeans.size());
    In.SigmaWithin = In.RBar / GetSPCFactor("d2x", n);
  }
  return In;
}

// The model from a const input: its lists are copied (what a caller that keeps them pays).
void BM_ControlChartModel(benchmark::State& State) {
  const TControlChartInput& In = MillionValues(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    TControlChartModel M = buildControlChartModel(In);
    benchmark::DoNotOptimize(M.Violations.size());
  }
}
BENCHMARK(BM_ControlChartModel)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// Model, refill and one picture of the pair at the size of the window's chart area. The
// engine's summary is handed over (moved), as the calculation does; its copy is made
// outside the timing.
void BM_ControlChartModelAndDraw(benchmark::State& State) {
  const TControlChartInput& In = MillionValues(static_cast<int>(State.range(0)));
  TControlChartPlot Plot;
  Plot.resize(800, 520);
  for (auto _ : State) {
    State.PauseTiming();
    TControlChartInput Fresh = In;
    State.ResumeTiming();
    TControlChartModel M = buildControlChartModel(std::move(Fresh));
    State.counters["violations"] = static_cast<double>(M.Violations.size());
    Plot.SetModel(std::move(M));
    QImage Image = renderControlChartImage(&Plot, QSize(800, 520));
    benchmark::DoNotOptimize(Image.constBits());
  }
}
BENCHMARK(BM_ControlChartModelAndDraw)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The window's path: the engine's result of a million values (computed once, outside the
// timing) mapped into the charts' input (its lists copied, as the window keeps the result),
// the model, and one picture of the pair.
void BM_ControlChartsFromAnalysis(benchmark::State& State) {
  const int n = static_cast<int>(State.range(0));
  TSChartDataRec Record;
  Record.Data.Values.Values.resize(1000000);
  std::mt19937_64 Gen(11);
  std::normal_distribution<double> N(10, 0.2);
  for (auto& x : Record.Data.Values.Values) x = N(Gen);
  auto& Cpk = Record.Options.GeneralInfoViewerConfig.CPK;
  Cpk.SubGroupSize = Cpk.SampleSize = n;
  Cpk.GsCPKStdType = gtRange;
  const TAnalysisResult Result = calcAnalysis(Record);
  TControlChartPlot Plot;
  Plot.resize(800, 520);
  for (auto _ : State) {
    TControlChartModel M = buildControlChartModel(controlChartInputFor(Record, Result));
    Plot.SetModel(std::move(M));
    QImage Image = renderControlChartImage(&Plot, QSize(800, 520));
    benchmark::DoNotOptimize(Image.constBits());
  }
}
BENCHMARK(BM_ControlChartsFromAnalysis)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
