// Paste of 1,000,000 rows x 5 values (about 33 MB of tab-separated text) into the
// data spreadsheet: time, the memory it takes beyond the text (peak resident size
// over the size before, with the text already built), and the longest stretch
// without a progress call (the window paints at each call).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "sheet/gui/sheet_table_model.h"
#include "sheet/gui/spread_sheet.h"

namespace {

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string k = key;
  while (std::getline(in, line))
    if (line.compare(0, k.size(), k) == 0) return std::strtol(line.c_str() + k.size() + 1, nullptr, 10);
  return -1;
}

// CPU time of this thread: the machine may be shared, wall time then says little.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string MakeText(int rows, int cols) {
  std::string t;
  t.reserve(static_cast<std::size_t>(rows) * cols * 7);
  std::mt19937_64 rng(7);
  std::normal_distribution<double> dist(10.0, 0.05);
  char buf[32];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      std::snprintf(buf, sizeof buf, "%.3f", dist(rng));
      t += buf;
      t += c + 1 < cols ? '\t' : '\r';
    }
    t += '\n';
  }
  return t;
}

void BM_PasteMillionRowsFiveColumns(benchmark::State& state) {
  int argc = 1;
  char name[] = "bench";
  char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  for (auto _ : state) {
    state.PauseTiming();
    TSpreadSheet view;
    view.setDecimalSeparator('.');
    std::string text = MakeText(1000000, 5);
    const double textMb = static_cast<double>(text.size()) / 1e6;
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    long calls = 0;
    double longestGapMs = 0, longestCpuGapMs = 0;
    auto last = std::chrono::steady_clock::now();
    double lastCpu = ThreadCpuMs();
    const double startCpu = lastCpu;
    state.ResumeTiming();
    const auto result = view.sheetModel()->applyUserPaste(std::move(text), 0, 0, "Paste", [&](double) {
      const auto now = std::chrono::steady_clock::now();
      longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
      const double cpu = ThreadCpuMs();
      longestCpuGapMs = std::max(longestCpuGapMs, cpu - lastCpu);
      lastCpu = cpu;
      ++calls;
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    state.PauseTiming();
    const long peak = StatusKb("VmHWM:");
    state.counters["text_MB"] = textMb;
    state.counters["peak_over_before_MB"] = static_cast<double>(peak - before) / 1024.0;
    state.counters["ratio_to_text"] = static_cast<double>(peak - before) / 1024.0 * 1.048576 / textMb;
    state.counters["progress_calls"] = static_cast<double>(calls);
    state.counters["longest_gap_ms"] = longestGapMs;
    state.counters["longest_cpu_gap_ms"] = longestCpuGapMs;
    state.counters["paste_cpu_ms"] = ThreadCpuMs() - startCpu;
    state.counters["cells"] = static_cast<double>(view.activeSheet().CellCount());
    state.counters["rows"] = result.rows;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PasteMillionRowsFiveColumns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
