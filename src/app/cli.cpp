#include "app/cli.h"

#include <exception>
#include <iostream>
#include <sstream>

#include "app/cli_common.h"

namespace {

const char* kUsage =
    "usage: capaview [FILE]\n"
    "       capaview report INPUT [--format text|tsv|json] [settings]\n"
    "       capaview plot INPUT --histogram H.png --run R.png [--size WxH] [settings]\n"
    "       capaview export INPUT OUT.xls|OUT.xlsx [settings]\n"
    "       capaview --version\n"
    "INPUT is a .cpk document or a workbook (.xls, .xlsx, .csv); its active sheet is read.\n"
    "settings: --usl X --lsl X --target X (a limit given is enabled), --subgroup N,\n"
    "          --groups N, --decimals N, --method std|range|pooled\n"
    "capaview COMMAND --help describes a command's options.\n";

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return -1;
  const std::string& command = args[0];
  if (command == "--version") {
    out << "capaview " << CAPAVIEW_VERSION << "\n";
    return 0;
  }
  if (command == "--help" || command == "-h") {
    out << kUsage;
    return 0;
  }
  int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&) = nullptr;
  if (command == "report") run = runReportCommand;
  else if (command == "plot") run = runPlotCommand;
  else if (command == "export") run = runExportCommand;
  else if (command == "summary") run = runSummaryCommand;
  if (!run) return -1;  // a file to open, or options for the window
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    return run(rest, out, err);
  } catch (const std::exception& e) {
    err << "capaview " << command << ": " << e.what() << "\n";
    return 2;
  }
}

int runCommandLine(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  // Commands write their whole output at the end, so an error leaves stdout empty.
  std::ostringstream out;
  const int code = runCommandLine(args, out, std::cerr);
  if (code >= 0) {
    std::cout << out.str();
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "capaview: cannot write the output\n";
      return 2;
    }
  }
  return code;
}
