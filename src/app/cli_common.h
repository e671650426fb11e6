// Shared parts of the command-line commands: the argument parser, loading an input
// document or workbook into the analysis records, and the command entry points.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QSize>

#include "engine/analysis.h"
#include "model/capture.h"
#include "model/records.h"
#include "report/report_grid.h"
#include "sheet/workbook.h"

// Settings given on the command line; each one given overrides the document's.
struct CliSettings {
  std::optional<double> USL, Target, LSL;  // a limit given is enabled
  std::optional<int> SubGroup;             // SubGroupSize and SampleSize (1 .. 999999)
  std::optional<int> Groups;               // DataGroupSize (0 .. 999999)
  std::optional<int> Decimals;             // DecimalSize (0 .. 99999)
  std::optional<TGsCPKStdType> Method;     // std | range | pooled
  std::optional<TDistributionModel> Distribution;  // normal | lognormal | weibull | boxcox | empirical | best
  std::optional<double> Confidence;        // level of the capability intervals, 0 < L < 1
  std::optional<TValueSource> Values;      // shown | stored: numbers under a rounding or hiding format
};

class QApplication;
class QCommandLineParser;

// Fonts, charts and pictures need a GUI application; the command line starts without one.
// Makes an offscreen one (unless a platform is chosen) when none exists; the caller keeps
// it for the command's duration. Null when an application already exists.
std::unique_ptr<QApplication> ensureGuiApplication();

// The arguments of one command, read with QCommandLineParser: the settings options
// (--usl X, --lsl X, --target X, --subgroup N, --groups N, --decimals N,
// --method std|range|pooled, --distribution MODEL, --confidence L, --values shown|stored; also as --name=value), --help, and the command's own options.
class CliParser {
 public:
  // command: "report", "plot", "export"; synopsis: the arguments after the command's name
  // for the usage line; description: one line on what the command does.
  CliParser(const char* command, const char* synopsis, const char* description);
  ~CliParser();

  // An option of the command's own that takes a value.
  void addValueOption(const char* name, const char* valueName, const char* description);
  // A positional argument, for the help text; at most as many are accepted as are added.
  void addPositional(const char* name, const char* description);

  enum class Result { Ok, Help, Error };
  // Ok: options and positional arguments read. Help: --help was given. Error: `error` is a
  // one-line reason (an unknown option, an option without its value, a bad settings value,
  // too many arguments).
  Result parse(const std::vector<std::string>& args, std::string& error);

  const CliSettings& settings() const { return FSettings; }
  bool isSet(const char* name) const;
  std::string value(const char* name) const;
  const std::vector<std::string>& positional() const { return FPositional; }
  std::string helpText() const;

 private:
  bool readSettings(std::string& error);

  std::string FCommand, FSynopsis;
  std::unique_ptr<QCommandLineParser> FParser;
  std::vector<std::string> FValueOptions;  // names of the options that take a value
  std::size_t FMaxPositional = 0;
  std::vector<std::string> FPositional;
  CliSettings FSettings;
};

void applyCliSettings(const CliSettings& settings, TFileConfig& config);

// One analysis as the window would hold it after opening INPUT and calculating.
struct LoadedAnalysis {
  TDataFileRec FileData;     // a .cpk document; for a workbook only FileName and Config
  sheet::Sheet Sheet;        // the active sheet with the cells
  TSChartDataRec ChartData;  // settings copied in and the captured values
  TCaptureInfo Capture;      // what the capture took and skipped
  TAnalysisResult Result;    // the engine's figures, computed once
  std::vector<std::string> Warnings;  // what the input gave only in part (workbook import)
};

// One line on `err` when the capture skipped non-empty cells that were not numbers:
// "capaview report: 120 values; 3 non-empty cells were not numbers (first B7: "1,5")".
void writeCaptureNote(const char* command, const TCaptureInfo& capture, std::ostream& err);

// Prints each of the input's warnings as one line on stderr: "capaview CMD: warning: ...".
void printInputWarnings(const LoadedAnalysis& analysis, const char* command, std::ostream& err);

// Loads INPUT: a .cpk document through the file reader (its cell texts entered as texts,
// as the open command does), anything else through the workbook import (its active sheet,
// settings as for a new document). Applies the settings, copies them into the chart data
// record and captures the values with "." as the decimal separator.
// False with a one-line `error` naming the file and the reason. Without `keepSheet` a .cpk
// is captured straight from the reader's cell texts (same values, same skipped count) and
// out.Sheet stays empty: for commands that need only the figures. The non-normal models
// are fitted as the window fits them (the chosen one, or all for a small sample) unless
// `everyModel` asks for all of them whatever the size (the JSON report lists them all).
bool loadAnalysisInput(const std::string& path, const CliSettings& settings,
                       LoadedAnalysis& out, std::string& error, bool keepSheet = true,
                       bool everyModel = false);

// Makes the texts by identifier come from "RTLng.sil" beside the program when it is there,
// in the system's language, and returns the report's labels in it.
ReportLabels loadCliLanguage();

// The report of a loaded analysis, as the window would show it (the decimal separator is
// the full stop), with the interval and normality rows below the described ones.
ReportGrid cliReportGrid(const LoadedAnalysis& analysis, const ReportLabels& labels);

// The corner labels of the probability plot in the module's active language.
struct TProbabilityPlotLabels;
class TMultiLangDataModule;
TProbabilityPlotLabels probabilityLabels(const TMultiLangDataModule& module);

// The normal probability plot of a loaded analysis as a picture, with the corner labels in
// the language of LoadCliLanguage.
// `empty` (when given) receives why the plot was left empty, or nothing.
QImage cliProbabilityPicture(const LoadedAnalysis& analysis, QSize size, std::string* empty = nullptr);

// The commands. `args` are the arguments after the command's name. Each writes its
// result to `out` and errors (one line) to `err`, and returns the exit code.
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
