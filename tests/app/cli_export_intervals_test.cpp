// The export writes the interval and normality rows under the report and the probability
// plot as a third picture; read back with xlrd (.xls) and openpyxl (.xlsx).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "app/cli.h"
#include "common/python_run.h"
#include "model/cpk_format.h"
#include "report/report_intervals.h"

namespace {

struct ReadBack {
  std::map<std::pair<int, int>, std::string> Cells;
  std::vector<std::pair<int, int>> Pictures;  // .xlsx: anchors
  int PictureCount = -1;                      // .xls: OBJ records
  // The row of the first cell in column 0 with this text; -1 when none.
  int RowOf(const std::string& text) const {
    for (const auto& [rc, t] : Cells)
      if (rc.second == 0 && t == text) return rc.first;
    return -1;
  }
  std::string At(int row, int col) const {
    const auto it = Cells.find({row, col});
    return it == Cells.end() ? std::string() : it->second;
  }
};

ReadBack Read(const std::string& file) {
  ReadBack rb;
  const std::string cmd = "/usr/bin/python3 '" + std::string(CAPAVIEW_TEST_DIR) + "/export_intervals_readback.py' '" +
                          file + "'";
  std::istringstream lines(CommandOutput(cmd));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    std::string a, b, c;
    std::getline(f, a, '\t');
    std::getline(f, b, '\t');
    std::getline(f, c);
    if (a == "picture")
      rb.Pictures.push_back({std::stoi(b), std::stoi(c)});
    else if (a == "pictures")
      rb.PictureCount = std::stoi(b);
    else
      rb.Cells[{std::stoi(a), std::stoi(b)}] = c;
  }
  return rb;
}

}  // namespace

TEST(CliExportIntervals, RowsUnderTheReportAndThirdPictureReadBack) {
  QTemporaryDir dir;
  // Eleven values, USL 11, LSL 9: Cpm 0.77, AD 0.351, p 0.400 (scipy.stats.anderson and the
  // D'Agostino-Stephens formula).
  TDataFileRec r;
  r.Config = initialFileConfig();
  r.Config.USL = {11, true};
  r.Config.LSL = {9, true};
  r.Config.ConfidenceLevel = 0.9;
  const char* texts[] = {"10.0", "10.25", "10.5", "9.75", "10.5", "10.25", "10.0", "10.75", "10.25", "9.75", "10.5"};
  r.ColCount = 1;
  r.RowCount = static_cast<int>(std::size(texts));
  r.Cells.resize(1);
  for (const char* t : texts) r.Cells[0].push_back({t});
  const std::string cpk = dir.filePath("example.cpk").toStdString();
  reason::Reason error;
  ASSERT_TRUE(cpkfile::writeDataFile(cpk, r, error)) << error.english();

  for (const char* name : {"out.xls", "out.xlsx"}) {
    const bool xls = std::string(name) == "out.xls";
    if (!PythonHas(xls ? "xlrd" : "openpyxl")) GTEST_SKIP() << "python3 reader missing";
    const std::string out = dir.filePath(name).toStdString();
    std::ostringstream o, e;
    ASSERT_EQ(runCommandLine({"export", cpk, out}, o, e), 0) << e.str();
    const ReadBack rb = Read(out);
    const int stdev = rb.RowOf("STDEV");
    ASSERT_GE(stdev, 6) << name;
    const int base = stdev - 6;  // the report's first row
    const int first = base + ReportGrid::kRows;
    EXPECT_EQ(rb.At(first + irCpm, 0), "CPM") << name;
    EXPECT_EQ(rb.At(first + irCpm, 1), "0.77") << name;
    EXPECT_EQ(rb.At(first + irHeading, 0), "90% CI") << name;  // the document's level
    EXPECT_EQ(rb.At(first + irCpk, 0), "CPK") << name;
    // An interval as two numbers: lower, upper.
    EXPECT_EQ(rb.At(first + irCpk, 1), "0.39") << name;
    EXPECT_EQ(rb.At(first + irCpk, 2), "1") << name;
    EXPECT_EQ(rb.At(first + irCpk + 1, 1), "0.56") << name;
    EXPECT_EQ(rb.At(first + irCpk + 1, 2), "1.22") << name;
    EXPECT_EQ(rb.At(first + irNormality, 1), "AD") << name;
    EXPECT_EQ(rb.At(first + irNormality, 2), "0.351") << name;
    EXPECT_EQ(rb.At(first + irNormality, 3), "P-Value") << name;
    EXPECT_EQ(rb.At(first + irNormality, 4), "0.4") << name;  // the number 0.400
    // Histogram, run chart, control charts, probability plot and sixpack, one below another
    // right of the report and the data (one column of data: the pictures from column H).
    if (xls) {
      EXPECT_EQ(rb.PictureCount, 5);
    } else {
      ASSERT_EQ(rb.Pictures.size(), 5u);
      for (std::size_t i = 0; i < rb.Pictures.size(); ++i) {
        EXPECT_EQ(rb.Pictures[i].second, 7) << i;
        if (i > 0) {
          EXPECT_GT(rb.Pictures[i].first, rb.Pictures[i - 1].first) << i;
        }
      }
    }
  }
}
