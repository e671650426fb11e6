// capaview plot INPUT --histogram H.png --run R.png [--size WxH] [settings]
#include <QApplication>
#include <QImageWriter>
#include <charconv>
#include <memory>
#include <ostream>

#include "app/cli_common.h"
#include "charts/gui/histogram_chart.h"
#include "charts/gui/run_chart.h"

namespace {

// The charts are widgets: they need an application object, which the command line
// starts without a display unless one is chosen.
void EnsureApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int Argc = 1;
  static char Name[] = "capaview";
  static char* Argv[] = {Name, nullptr};
  static std::unique_ptr<QApplication> App(new QApplication(Argc, Argv));
}

bool ParseSize(const std::string& Text, QSize& Size) {
  const auto X = Text.find_first_of("xX");
  if (X == std::string::npos) return false;
  int W = 0, H = 0;
  const char* b = Text.data();
  auto r1 = std::from_chars(b, b + X, W);
  auto r2 = std::from_chars(b + X + 1, b + Text.size(), H);
  if (r1.ec != std::errc() || r1.ptr != b + X || r2.ec != std::errc() || r2.ptr != b + Text.size()) return false;
  if (W < 16 || H < 16 || W > 10000 || H > 10000) return false;
  Size = QSize(W, H);
  return true;
}

// The picture format from the file name's extension, when the program can write it.
bool WritableFormat(const std::string& Path) {
  const auto Dot = Path.rfind('.');
  if (Dot == std::string::npos) return false;
  const QByteArray Suffix = QByteArray::fromStdString(Path.substr(Dot + 1)).toLower();
  return QImageWriter::supportedImageFormats().contains(Suffix);
}

}  // namespace

int RunPlotCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  auto fail = [&](const std::string& why) {
    err << "capaview plot: " << why << "\n";
    return 2;
  };
  std::string input, histogram, run, size, error;
  bool sizeGiven = false;
  CliSettings settings;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    switch (ParseSettingsOption(args, i, settings, error)) {
      case CliOption::Taken: continue;
      case CliOption::Error: return fail(error);
      case CliOption::NotMine: break;
    }
    auto Is = [&arg](const char* name) { return arg == name || arg.rfind(std::string(name) + "=", 0) == 0; };
    if (Is("--histogram")) {
      if (!TakeOptionValue(args, i, histogram, error)) return fail(error);
    } else if (Is("--run")) {
      if (!TakeOptionValue(args, i, run, error)) return fail(error);
    } else if (Is("--size")) {
      if (!TakeOptionValue(args, i, size, error)) return fail(error);
      sizeGiven = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else if (input.empty()) {
      input = arg;
    } else {
      return fail("unexpected argument \"" + arg + "\"");
    }
  }
  if (input.empty()) return fail("no INPUT given");
  if (histogram.empty() && run.empty()) return fail("nothing to draw: give --histogram FILE and/or --run FILE");
  QSize given;
  if (sizeGiven && !ParseSize(size, given)) return fail("bad --size \"" + size + "\" (WxH, 16 to 10000 pixels each)");

  EnsureApplication();
  for (const std::string* path : {&histogram, &run})
    if (!path->empty() && !WritableFormat(*path))
      return fail("cannot tell the picture format of \"" + *path + "\" (use .png, .jpg or .bmp)");

  LoadedAnalysis analysis;
  if (!LoadAnalysisInput(input, settings, analysis, error)) return fail(error);

  struct Picture {
    std::string Path;
    QImage Image;
  };
  std::vector<Picture> pictures;
  if (!histogram.empty()) {
    TChartWidget chart;
    SetupHistogramChart(&chart);
    const QSize s = sizeGiven ? given : HistogramDesignSize;
    chart.resize(s);
    DrawHistogramChart(&chart, analysis.ChartData);
    pictures.push_back({histogram, RenderChartImage(&chart, s)});
  }
  if (!run.empty()) {
    TChartWidget chart;
    SetupRunChart(&chart);
    const QSize s = sizeGiven ? given : RunChartDesignSize;
    chart.resize(s);
    DrawRunChart(&chart, analysis.ChartData);
    pictures.push_back({run, RenderChartImage(&chart, s)});
  }
  for (const Picture& p : pictures) {
    if (!p.Image.save(QString::fromStdString(p.Path))) {
      err << "capaview plot: cannot write \"" << p.Path << "\"\n";
      return 1;
    }
  }
  return 0;
}
