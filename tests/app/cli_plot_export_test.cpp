// capaview plot and capaview export: what they write, and that bad calls write nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <sstream>

#include "app/cli.h"

namespace {

const std::string kDemo = std::string(CAPAVIEW_SOURCE_DIR) + "/resources/Demo.cpk";

int Cli(const std::vector<std::string>& args, std::string* err = nullptr) {
  std::ostringstream out, errs;
  const int code = RunCommandLine(args, out, errs);
  if (err) *err = errs.str();
  return code;
}

TEST(CliPlot, WritesOnlyThePicturesAskedForAtTheirSizes) {
  QTemporaryDir dir;
  const std::string h = dir.filePath("h.png").toStdString(), r = dir.filePath("r.png").toStdString();
  ASSERT_EQ(Cli({"plot", kDemo, "--histogram", h, "--usl", "10.3"}), 0);
  EXPECT_EQ(QImage(QString::fromStdString(h)).size(), QSize(410, 361));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(r)));

  ASSERT_EQ(Cli({"plot", kDemo, "--run=" + r, "--size", "640x200"}), 0);
  EXPECT_EQ(QImage(QString::fromStdString(r)).size(), QSize(640, 200));
}

TEST(CliPlotExport, BadCallsExitTwoAndWriteNothing) {
  QTemporaryDir dir;
  const std::string pic = dir.filePath("p.png").toStdString();
  const std::string xls = dir.filePath("o.xls").toStdString();
  const std::vector<std::vector<std::string>> cases = {
      {"plot", kDemo},                                   // nothing to draw
      {"plot", kDemo, "--run"},                          // option without value
      {"plot", kDemo, "--run", pic, "--size", "10x10"},  // size out of range
      {"plot", kDemo, "--run", pic, "extra"},
      {"plot", "/nonexistent.cpk", "--run", pic},
      {"export", kDemo},
      {"export", kDemo, dir.filePath("o.txt").toStdString()},
      {"export", kDemo, xls, "--method", "median"},
      {"export", "/nonexistent.cpk", xls},
  };
  for (const auto& args : cases) {
    std::string err;
    EXPECT_EQ(Cli(args, &err), 2) << args.size();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << err;
  }
}

TEST(CliExport, WritesBothWorkbookKinds) {
  QTemporaryDir dir;
  for (const char* name : {"a.xls", "a.xlsx"}) {
    const QString out = dir.filePath(name);
    ASSERT_EQ(Cli({"export", kDemo, out.toStdString(), "--usl", "10.3"}), 0) << name;
    EXPECT_GT(QFileInfo(out).size(), 10000) << name;  // the two chart pictures are inside
  }
}

}  // namespace

namespace {

TEST(CliPlot, ProbabilityPlotPictureAndEmptyPlotWarning) {
  QTemporaryDir dir;
  const std::string p = dir.filePath("p.png").toStdString();
  std::string err;
  ASSERT_EQ(Cli({"plot", kDemo, "--probability", p}, &err), 0) << err;
  EXPECT_EQ(QImage(QString::fromStdString(p)).size(), QSize(410, 361));  // beside the histogram's size
  EXPECT_TRUE(err.find("warning") == std::string::npos) << err;
  ASSERT_EQ(Cli({"plot", kDemo, "--probability=" + p, "--size", "500x400"}, &err), 0) << err;
  EXPECT_EQ(QImage(QString::fromStdString(p)).size(), QSize(500, 400));

  // One value: the picture is written, and the user told why it is empty.
  const QString one = dir.filePath("one.csv");
  QFile f(one);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("5\n");
  f.close();
  const std::string q = dir.filePath("q.png").toStdString();
  ASSERT_EQ(Cli({"plot", one.toStdString(), "--probability", q, "--subgroup", "1"}, &err), 0) << err;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(q)));
  EXPECT_NE(err.find("capaview plot: warning: the probability plot is empty: fewer than 2 values"), std::string::npos)
      << err;
  EXPECT_EQ(Cli({"plot", kDemo, "--probability", dir.filePath("p.xyz").toStdString()}, &err), 2);
}

}  // namespace
