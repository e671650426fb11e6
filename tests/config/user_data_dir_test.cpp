#include "config/user_data_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

}  // namespace

TEST(UserDataDir, ProgramBaseNameRemovesTheFirstOccurrenceOfTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/x/Tool.exe", "Tool"},
      {"/opt/x/a.exeb.exe", "ab.exe"},
      {"capaview", "capaview"},
      {"/usr/bin/capaview", "capaview"},
      {"/p/tool.bin.bin", "tool.bin"},
      {"/p/Tool.EXE.exe", "Tool.EXE"},  // compared case-sensitively
  };
  for (const auto& [path, base] : cases) EXPECT_EQ(programBaseName(path), base) << path;
}

TEST(UserDataDir, BaseFolderRules) {
  const struct {
    std::map<std::string, std::string> env;
    const char* expected;
  } cases[] = {
      {{{"APPDATA", "/data/app"}, {"HOME", "/home/u"}}, "/data/app/ab.exe/"},
      {{{"APPDATA", "/data/app/"}}, "/data/app/ab.exe/"},
      {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/ab.exe/"},
      {{{"HOME", "/home/u"}}, "/home/u/.local/share/ab.exe/"},
      {{{"APPDATA", ""}, {"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u/"}},
       "/home/u/.local/share/ab.exe/"},
      {{{"APPDATA", "/"}, {"HOME", "/home/u"}}, "/home/u/.local/share/ab.exe/"},
  };
  for (const auto& c : cases) EXPECT_EQ(composeUserDataDir("/opt/a.exeb.exe", Env(c.env)), c.expected);
}

TEST(UserDataDir, NeverAtTheRootOfTheDisk) {
  const std::string dir = composeUserDataDir("/opt/capaview", Env({}));
  EXPECT_NE(dir, "/capaview/");
  EXPECT_GT(dir.size(), std::string("/capaview/").size());
  EXPECT_EQ(dir.substr(dir.size() - 10), "/capaview/");
}
