#include "app/cli_common.h"

#include <QApplication>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>

#include "config/program_data_dir.h"
#include "engine/multi_lang.h"
#include "exchange/workbook_import.h"
#include "model/capture.h"
#include "model/cpk_format.h"

namespace {

bool ParseIntIn(const std::string& text, int lo, int hi, int& out) {
  std::int32_t v = 0;
  if (!cpkfile::ParseFileInteger(text, v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, std::string& value,
                     std::string& error) {
  const std::string& arg = args[i];
  const auto eq = arg.find('=');
  if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
    value = arg.substr(eq + 1);
    return true;
  }
  if (i + 1 >= args.size()) {
    error = "option " + arg + " needs a value";
    return false;
  }
  value = args[++i];
  return true;
}

std::unique_ptr<QApplication> EnsureGuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "capaview";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

bool IsOption(const std::string& arg, const char* name) {
  return arg == name || arg.rfind(std::string(name) + "=", 0) == 0;
}

bool ParseCommandArguments(const std::vector<std::string>& args, CliSettings& settings, const CliOwnOption& own,
                           std::size_t maxPositional, std::vector<std::string>& positional, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    CliOption taken = ParseSettingsOption(args, i, settings, error);
    if (taken == CliOption::NotMine && own) taken = own(args, i, error);
    if (taken == CliOption::Error) return false;
    if (taken == CliOption::Taken) continue;
    if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    }
    if (positional.size() >= maxPositional) {
      error = "unexpected argument \"" + arg + "\"";
      return false;
    }
    positional.push_back(arg);
  }
  return true;
}

CliOption ParseSettingsOption(const std::vector<std::string>& args, std::size_t& i,
                              CliSettings& settings, std::string& error) {
  const std::string& arg = args[i];
  const std::string name = arg.substr(0, arg.find('='));
  static const char* const kNames[] = {"--usl",    "--lsl",    "--target", "--subgroup",
                                       "--groups", "--decimals", "--method"};
  if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
    return CliOption::NotMine;
  std::string value;
  if (!TakeOptionValue(args, i, value, error)) return CliOption::Error;
  auto bad = [&](const char* expected) {
    error = "option " + name + " needs " + expected + ", not \"" + value + "\"";
    return CliOption::Error;
  };
  if (name == "--usl" || name == "--lsl" || name == "--target") {
    double x = 0;
    if (!cpkfile::ParseFileFloat(value, x)) return bad("a number");
    (name == "--usl" ? settings.USL : name == "--lsl" ? settings.LSL : settings.Target) = x;
  } else if (name == "--subgroup") {
    int n = 0;
    if (!ParseIntIn(value, 1, 999999, n)) return bad("a whole number from 1 to 999999");
    settings.SubGroup = n;
  } else if (name == "--groups") {
    int n = 0;
    if (!ParseIntIn(value, 0, 999999, n)) return bad("a whole number from 0 to 999999");
    settings.Groups = n;
  } else if (name == "--decimals") {
    int n = 0;
    if (!ParseIntIn(value, 0, 99999, n)) return bad("a whole number from 0 to 99999");
    settings.Decimals = n;
  } else {
    if (value == "std") settings.Method = gtStd;
    else if (value == "range") settings.Method = gtRange;
    else if (value == "pooled") settings.Method = gtMergeStd;
    else return bad("std, range or pooled");
  }
  return CliOption::Taken;
}

void ApplyCliSettings(const CliSettings& s, TFileConfig& c) {
  if (s.USL) c.USL = {*s.USL, true};
  if (s.Target) c.Target = {*s.Target, true};
  if (s.LSL) c.LSL = {*s.LSL, true};
  if (s.SubGroup) c.SubGroupSize = c.SampleSize = *s.SubGroup;
  if (s.Groups) c.DataGroupSize = *s.Groups;
  if (s.Decimals) c.DecimalSize = *s.Decimals;
  if (s.Method) c.CalculateSTDKind = *s.Method;
}

bool LoadAnalysisInput(const std::string& path, const CliSettings& settings,
                       LoadedAnalysis& out, std::string& error) {
  LoadedAnalysis loaded;
  if (LowerExtension(path) == ".cpk") {
    if (!cpkfile::ReadDataFile(path, loaded.FileData, error)) return false;
    // As the open command does: every stored text becomes a text cell, empty ones included.
    const TDataFileRec& f = loaded.FileData;
    for (std::int32_t c = 0; c < f.ColCount; ++c)
      for (std::int32_t r = 0; r < f.RowCount; ++r)
        loaded.Sheet.SetText(r, c, f.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].Value);
  } else {
    // A workbook has no settings of its own: those of a new document, then the options.
    sheet::Workbook book;
    if (!exchange::ImportWorkbookFile(path, book, error, {}, '.', &loaded.Warnings)) return false;
    loaded.Sheet = std::move(book.Active());
    loaded.FileData.FileName = path;
    loaded.FileData.Config = InitialFileConfig();
  }
  ApplyCliSettings(settings, loaded.FileData.Config);
  CopyConfigToChartData(loaded.FileData.Config, loaded.ChartData);
  CaptureSheetValues(loaded.Sheet, '.', loaded.ChartData.Data.Items);
  out = std::move(loaded);
  return true;
}

void PrintInputWarnings(const LoadedAnalysis& analysis, const char* command, std::ostream& err) {
  for (const std::string& w : analysis.Warnings)
    err << "capaview " << command << ": warning: " << analysis.FileData.FileName << ": " << w << "\n";
}

void LoadCliLanguage() {
  TMultiLangDataModule& module = MultiLang();
  const std::string sil = ProgramDataFile("RTLng.sil");
  std::error_code ec;
  if (std::filesystem::exists(sil, ec)) module.SetLanguageFile(sil);
  module.SetActiveLanguage(TMultiLangDataModule::SystemLanguageName());
}
