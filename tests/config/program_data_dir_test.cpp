#include "config/program_data_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(programDataDir, CandidatesInOrder) {
  const std::vector<std::string> expected = {"/opt/cv/share/capaview/", "/usr/share/capaview/", "/opt/cv/bin/"};
  EXPECT_EQ(programDataDirCandidates("/opt/cv/bin/"), expected);
  EXPECT_EQ(programDataDirCandidates("/opt/cv/bin"), expected);  // a missing slash is added
  // A program at the top of the disk still gets a folder under it, not above it.
  EXPECT_EQ(programDataDirCandidates("/").front(), "/share/capaview/");
}

TEST(programDataDir, FirstFolderThatExists) {
  const struct {
    const char* programDir;
    std::set<std::string> dirs;
    const char* expected;
  } cases[] = {
      // installed under a prefix: the prefix's share folder, even when a package is installed too
      {"/opt/cv/bin/", {"/opt/cv/share/capaview/", "/usr/share/capaview/"}, "/opt/cv/share/capaview/"},
      {"/usr/bin/", {"/usr/share/capaview/"}, "/usr/share/capaview/"},
      {"/usr/local/bin/", {"/usr/local/share/capaview/", "/usr/share/capaview/"}, "/usr/local/share/capaview/"},
      // a program copied elsewhere finds the package's data
      {"/home/u/bin/", {"/usr/share/capaview/", "/home/u/bin/"}, "/usr/share/capaview/"},
      // the build tree: nothing installed, the files lie beside the program
      {"/work/capaview/build/", {"/work/capaview/build/"}, "/work/capaview/build/"},
      // nothing exists at all: beside the program, where a missing file is simply not found
      {"/work/capaview/build/", {}, "/work/capaview/build/"},
  };
  for (const auto& c : cases) {
    const auto isDir = [&c](const std::string& d) { return c.dirs.count(d) > 0; };
    EXPECT_EQ(chooseProgramDataDir(c.programDir, isDir), c.expected) << c.programDir;
  }
}

TEST(programDataDir, RunningProgramsFolderEndsInASlashAndNamesTheFile) {
  const std::string& dir = programDataDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(programDataFile("Demo.cpk"), dir + "Demo.cpk");
}
