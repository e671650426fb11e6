// The command-line front of the program: `capaview report|plot|export ...` and
// `capaview --version`. main() calls RunCommandLine first; -1 means "start the window".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs the command named by the arguments and returns its exit code (0 done, 2 bad
// arguments or unreadable input), or -1 when the arguments are not a command: no
// arguments, a file name to open, or options meant for the window (Qt's -style, ...).
// A first argument without an extension that is neither a command nor an existing file
// is a mistyped command: 2, with the usage.
int runCommandLine(int argc, char** argv);

// The same on arguments without the program name, writing to the given streams.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
