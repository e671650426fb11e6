// capaview plot and capaview export: what they write, and that bad calls write nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/cli.h"

namespace {

const std::string kDemo = std::string(CAPAVIEW_SOURCE_DIR) + "/resources/Demo.cpk";

int Cli(const std::vector<std::string>& args, std::string* err = nullptr) {
  std::ostringstream out, errs;
  const int code = runCommandLine(args, out, errs);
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

// The control-chart pair and the sixpack, at their own sizes or at --size.
TEST(CliPlot, ControlChartsAndSixpack) {
  QTemporaryDir dir;
  const QString c = dir.filePath("c.png"), s = dir.filePath("s.png");
  ASSERT_EQ(Cli({"plot", kDemo, "--control", c.toStdString(), "--sixpack", s.toStdString(), "--usl", "10.3"}), 0);
  const QImage control(c), sixpack(s);
  EXPECT_EQ(control.size(), QSize(640, 520));
  EXPECT_EQ(sixpack.size(), QSize(1200, 860));
  // Both are drawn (not blank): more than a handful of colours.
  for (const QImage* image : {&control, &sixpack}) {
    QSet<QRgb> colours;
    for (int y = 0; y < image->height(); y += 3)
      for (int x = 0; x < image->width(); x += 3) colours.insert(image->pixel(x, y));
    EXPECT_GT(colours.size(), 20);
  }
  ASSERT_EQ(Cli({"plot", kDemo, "--sixpack", s.toStdString(), "--size", "900x700"}), 0);
  EXPECT_EQ(QImage(s).size(), QSize(900, 700));
  EXPECT_FALSE(QFile::exists(dir.filePath("p.png")));
  std::string err;
  EXPECT_EQ(Cli({"plot", kDemo, "--control", dir.filePath("c.xyz").toStdString()}, &err), 2);
  EXPECT_NE(err.find("picture format"), std::string::npos) << err;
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

// Three pictures: the histogram at A1, the run chart at G2 and the control-chart pair right
// of them (Q2), as a second reader (openpyxl) sees them; the .xls holds three JPEGs.
TEST(CliExport, ControlChartPictureBesideTheOthers) {
  QTemporaryDir dir;
  const QString xlsx = dir.filePath("a.xlsx"), xls = dir.filePath("a.xls");
  ASSERT_EQ(Cli({"export", kDemo, xlsx.toStdString()}), 0);
  ASSERT_EQ(Cli({"export", kDemo, xls.toStdString()}), 0);
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-openpyxl is not installed";
  const std::string cmd =
      "/usr/bin/python3 -c \"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
      "print(' '.join('%d,%d' % (i.anchor._from.col, i.anchor._from.row) for i in ws._images))\" '" +
      xlsx.toStdString() + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[256] = {};
  const std::string anchors = fgets(buf, sizeof buf, p) ? buf : "";
  pclose(p);
  // Histogram, run chart, control charts, and the probability plot one row below the report
  // (A21 on: 17 described rows, the interval and normality rows, the distribution model's).
  EXPECT_EQ(anchors, "0,0 6,1 16,1 0,51\n");

  QFile f(xls);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().count(QByteArray("\xFF\xD8\xFF", 3)), 4);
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
