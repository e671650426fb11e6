// The command line run in this process: its exit code and what it wrote to each stream.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"

struct CliRun {
  int code;
  std::string out, err;
};

inline CliRun Cli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = runCommandLine(args, out, err);
  return {code, out.str(), err.str()};
}
