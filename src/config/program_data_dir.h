// The folder of the program's read-only data: the sample document Demo.cpk,
// the translation file RTLng.sil, the language modules (capaview.ENU) and the
// program's own Config.ini.
//
// An installed program keeps them under its prefix, <prefix>/share/capaview/,
// beside <prefix>/bin/capaview; a packaged one in /usr/share/capaview/; the
// build tree beside the program file. The first of these folders that exists
// is taken:
//   1. <program folder>/../share/capaview/
//   2. /usr/share/capaview/
//   3. the program folder itself
// The program only reads from this folder; what it writes goes to the
// per-user folder (UserDataDir).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The folders tried, in order, for a program folder given with a trailing '/'.
// Every entry ends in '/'; the first is lexically normalised (no "..").
std::vector<std::string> programDataDirCandidates(std::string_view programDir);

// The first candidate for which isDir is true; the program folder when none is.
std::string chooseProgramDataDir(std::string_view programDir,
                                 const std::function<bool(const std::string&)>& isDir);

// The data folder of the running program (trailing '/'), decided once.
const std::string& programDataDir();

// The full path of a data file of the running program: programDataDir() + name.
std::string programDataFile(std::string_view name);
