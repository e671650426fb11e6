// The program folder and the per-user data folder.
//
// The per-user folder is <base>/<program base name>/ where <base> is the
// environment variable APPDATA when it is set, otherwise the XDG data home
// ($XDG_DATA_HOME, or ~/.local/share). A base that is empty or the root of the
// disk is passed over, and when no base is left the system's temporary folder
// is used: the program never makes a folder at the root of the disk.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Looks up an environment variable; nullptr when it is not set.
using TEnvLookup = std::function<const char*(const char*)>;

// The program file's name without its folder and without the first occurrence
// of its extension text: "Tool.exe" -> "Tool", "a.exeb.exe" -> "ab.exe",
// "capaview" -> "capaview".
std::string programBaseName(std::string_view programFilePath);

// The per-user folder for a program path, with a trailing '/'. Pure: creates nothing.
std::string composeUserDataDir(std::string_view programFilePath, const TEnvLookup& env);

// Full path of the running program file (/proc/self/exe).
const std::string& ProgramFilePath();
// Folder of the running program, with a trailing '/'.
std::string ProgramDir();

// The per-user folder of the running program, computed once (from the real
// environment) and created with its missing parents on the first call. A
// failure to create it is not reported.
const std::string& UserDataDir();

// Creates UserDataDir() + "TempData/" and + "Log/" when missing (start-up).
void createUserDataSubDirs();

// Creates a folder with its parents; false when that failed.
bool forceDirectories(const std::string& dir);
