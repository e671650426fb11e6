#include "config/profile_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/public_config.h"

namespace fs = std::filesystem;

namespace {

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cv_ini_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "Config.ini").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string Read() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
  std::string path;
};

struct IntCase {
  const char* text;
  int expected;  // with default -7
};

}  // namespace

TEST_F(IniFile, IntegerReadingRules) {
  const IntCase cases[] = {
      {"42", 42},         {"-13", -13},      {"+5", 5},           {"0x1F", 31},
      {"0X1f", 31},       {"0xFFFFFFFF", -1}, {"  17  ", 17},     {"\"8\"", 8},
      {"12abc", -7},      {"abc", -7},        {"", -7},            {"0x", -7},
      {"0xG1", -7},       {"3.5", -7},        {"99999999999", -7}, {"0x100000000", -7},
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
  };
  for (const auto& c : cases) {
    Write(std::string("[Normal]\nValue=") + c.text + "\n");
    EXPECT_EQ(ProfileIni(path).readInteger("Normal", "Value", -7), c.expected) << c.text;
  }
}

TEST_F(IniFile, BooleansAreNonZeroIntegersAndDateTimesText) {
  Write("[A]\nT1=1\nT2=-3\nT3=0x10\nF=0\nBad=yes\nWhen=2024-03-01 12:00:00\nDay=2024-02-30\n");
  ProfileIni ini(path);
  EXPECT_TRUE(ini.readBool("A", "T1", false));
  EXPECT_TRUE(ini.readBool("A", "T2", false));
  EXPECT_TRUE(ini.readBool("A", "T3", false));
  EXPECT_FALSE(ini.readBool("A", "F", true));
  EXPECT_TRUE(ini.readBool("A", "Bad", true));
  EXPECT_FALSE(ini.readBool("A", "Bad", false));
  EXPECT_DOUBLE_EQ(ini.readDateTime("A", "When", -1), 45352.5);  // days from 1899-12-30
  EXPECT_DOUBLE_EQ(ini.readDateTime("A", "Day", -1), -1);         // no such date
  EXPECT_EQ(formatIniDateTime(45352.5), "2024-03-01 12:00:00");
}

TEST_F(IniFile, MissingOrEmptyFileAndCaseInsensitiveNames) {
  ProfileIni missing((dir / "none.ini").string());
  EXPECT_EQ(missing.readInteger("Normal", "LngKind", 1), 1);
  EXPECT_EQ(missing.ReadString("Normal", "X", "def"), "def");
  EXPECT_FALSE(missing.fileExists());

  Write("");
  EXPECT_EQ(ProfileIni(path).readInteger("Normal", "LngKind", 1), 1);

  Write("\xEF\xBB\xBF; comment\r\n[normal]\r\n lngkind = 0 \r\nName=样本\r\n");
  ProfileIni ini(path);
  EXPECT_EQ(ini.readInteger("Normal", "LngKind", 1), 0);
  EXPECT_EQ(ini.ReadString("NORMAL", "name", ""), "样本");
  EXPECT_TRUE(ini.valueExists("Normal", "LngKind"));
  EXPECT_FALSE(ini.valueExists("Other", "LngKind"));
}

TEST_F(IniFile, OddFilesGiveDefaults) {
  static const char kBinary[] = "\0\0\xff\xfe[Normal]\0LngKind=0";
  const std::string cases[] = {
      std::string(kBinary, sizeof kBinary - 1),
      "[Normal\nLngKind=0\n",          // no closing bracket: no section
      "[Normal]\n=0\nLngKind\n",       // no key, no '='
      "[Normal]\n;LngKind=0\n",        // comment
      "LngKind=0\n[Normal]\n",         // key before the section
      "[Normal]\nLngKind=" + std::string(100000, '9') + "\n",
  };
  for (const auto& text : cases) {
    Write(text);
    EXPECT_EQ(ProfileIni(path).readInteger("Normal", "LngKind", 1), 1) << text.substr(0, 30);
  }
}

TEST_F(IniFile, WriteKeepsOtherSectionsAndKeys) {
  Write("; keep me\n[Normal]\nLngKind=1\nOther=x\n\n[Viewer]\nHeight=200\n");
  ProfileIni ini(path);
  ini.writeInteger("Normal", "LngKind", 0);
  ini.writeString("Viewer", "Width", "5");
  ini.writeBool("New", "Flag", true);
  EXPECT_EQ(Read(),
            "; keep me\n[Normal]\nLngKind=0\nOther=x\n\n[Viewer]\nHeight=200\nWidth=5\n\n[New]\nFlag=1\n");
  EXPECT_EQ(ini.readInteger("Normal", "LngKind", 1), 0);
  ini.writeDateTime("New", "When", 45352.25);
  EXPECT_DOUBLE_EQ(ini.readDateTime("New", "When", 0), 45352.25);
}

TEST_F(IniFile, FailedWriteRaisesUnableToWrite) {
  const std::string bad = (dir / "no_such_folder" / "Config.ini").string();
  ProfileIni ini(bad);
  try {
    ini.writeInteger("Normal", "LngKind", 1);
    FAIL() << "no error";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + bad);
  }
  EXPECT_FALSE(fs::exists(bad));

  // A folder in the file's place is reported, not replaced.
  fs::create_directories(dir / "Folder.ini");
  ProfileIni folder((dir / "Folder.ini").string());
  EXPECT_THROW(folder.writeInteger("Normal", "LngKind", 1), EIniFileException);
  EXPECT_TRUE(fs::is_directory(dir / "Folder.ini"));
}

TEST_F(IniFile, PublicConfigTakesTheLowByte) {
  const std::pair<const char*, TLngKind> cases[] = {
      {"[Normal]\nLngKind=0\n", lkCHS},   {"[Normal]\nLngKind=1\n", lkENU},
      {"[Normal]\nLngKind=256\n", lkCHS}, {"[Normal]\nLngKind=257\n", lkENU},
      {"[Normal]\n", lkENU},              {"[Normal]\nLngKind=zh\n", lkENU},
  };
  for (const auto& [text, kind] : cases) {
    Write(text);
    EXPECT_EQ(TPublicConfig(path).Data().LngKind, kind) << text;
  }
  TPublicConfig cfg(path);
  cfg.SetData({lkCHS});
  EXPECT_EQ(ProfileIni(path).readInteger("Normal", "LngKind", 9), 0);
}
