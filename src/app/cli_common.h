// Shared parts of the command-line commands: the settings options, loading an input
// document or workbook into the analysis records, and the command entry points.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"
#include "sheet/workbook.h"

// Settings given on the command line; each one given overrides the document's.
struct CliSettings {
  std::optional<double> USL, Target, LSL;  // a limit given is enabled
  std::optional<int> SubGroup;             // SubGroupSize and SampleSize (1 .. 999999)
  std::optional<int> Groups;               // DataGroupSize (0 .. 999999)
  std::optional<int> Decimals;             // DecimalSize (0 .. 99999)
  std::optional<TGsCPKStdType> Method;     // std | range | pooled
};

enum class CliOption { NotMine, Taken, Error };

// Reads the option at args[i] if it is a settings option (--usl X, --lsl X, --target X,
// --subgroup N, --groups N, --decimals N, --method std|range|pooled, also as --name=value).
// Taken: i is left on the last argument used. Error: `error` says why.
CliOption ParseSettingsOption(const std::vector<std::string>& args, std::size_t& i,
                              CliSettings& settings, std::string& error);

// The value of the option at args[i]: after "=" in the same argument or the next argument
// (i advances to it). False with `error` when there is none.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, std::string& value,
                     std::string& error);

class QApplication;

// Fonts, charts and pictures need a GUI application; the command line starts without one.
// Makes an offscreen one (unless a platform is chosen) when none exists; the caller keeps
// it for the command's duration. Null when an application already exists.
std::unique_ptr<QApplication> EnsureGuiApplication();

// A command's own options: called for each argument that is no settings option; returns
// Taken (with i on the last argument used), NotMine, or Error with `error` set.
using CliOwnOption =
    std::function<CliOption(const std::vector<std::string>& args, std::size_t& i, std::string& error)>;

// Walks a command's arguments: settings options go into `settings`, `own` gets the chance
// at every other option, an option nobody takes is an error, and the remaining arguments
// are the positional ones, at most `maxPositional` of them. False with `error` on the first
// fault.
bool ParseCommandArguments(const std::vector<std::string>& args, CliSettings& settings, const CliOwnOption& own,
                           std::size_t maxPositional, std::vector<std::string>& positional, std::string& error);

// Whether args[i] is the option `name`, alone or as name=value.
bool IsOption(const std::string& arg, const char* name);

void ApplyCliSettings(const CliSettings& settings, TFileConfig& config);

// One analysis as the window would hold it after opening INPUT and calculating.
struct LoadedAnalysis {
  TDataFileRec FileData;     // a .cpk document; for a workbook only FileName and Config
  sheet::Sheet Sheet;        // the active sheet with the cells
  TSChartDataRec ChartData;  // settings copied in and the captured values
  std::vector<std::string> Warnings;  // what the input gave only in part (workbook import)
};

// Prints each of the input's warnings as one line on stderr: "capaview CMD: warning: ...".
void PrintInputWarnings(const LoadedAnalysis& analysis, const char* command, std::ostream& err);

// Loads INPUT: a .cpk document through the file reader (its cell texts entered as texts,
// as the open command does), anything else through the workbook import (its active sheet,
// settings as for a new document). Applies the settings, copies them into the chart data
// record and captures the values with "." as the decimal separator.
// False with a one-line `error` naming the file and the reason.
bool LoadAnalysisInput(const std::string& path, const CliSettings& settings,
                       LoadedAnalysis& out, std::string& error);

// Makes the texts by identifier come from "RTLng.sil" beside the program when it is there,
// in the system's language.
void LoadCliLanguage();

// The commands. `args` are the arguments after the command's name. Each writes its
// result to `out` and errors (one line) to `err`, and returns the exit code.
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
