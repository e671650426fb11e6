#include <gtest/gtest.h>

#include <vector>

#include "sheet/workbook.h"

using sheet::CellType;
using sheet::Sheet;

namespace {

TEST(SheetUsedRange, EmptySheetIsA1) {
  Sheet s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.RowCount(), 1);
  EXPECT_EQ(s.ColCount(), 1);
  EXPECT_FALSE(s.Exists(0, 0));
}

TEST(SheetUsedRange, ClearedCellsStillCount) {
  Sheet s;
  s.setNumber(4, 2, 1);    // C5
  s.SetText(1999, 26, "x");  // AA2000
  s.SetComment(0, 0, "note");
  s.clearArea(0, 0, 1999, 25);  // A1:Z2000
  EXPECT_EQ(s.RowCount(), 2000);
  EXPECT_EQ(s.ColCount(), 27);  // column AA survives
  EXPECT_TRUE(s.Exists(4, 2));
  EXPECT_EQ(s.Type(4, 2), CellType::Empty);
  EXPECT_EQ(s.Comment(0, 0), "note");
  s.clearArea(0, 0, 1999, 26);
  EXPECT_EQ(s.ColCount(), 27);
  EXPECT_EQ(s.DisplayText(1999, 26), "");
  s.Reset();
  EXPECT_TRUE(s.IsEmpty());
}

TEST(SheetUsedRange, TouchAndTouchArea) {
  Sheet s;
  s.Touch(9, 3);
  EXPECT_EQ(s.RowCount(), 10);
  EXPECT_EQ(s.ColCount(), 4);
  EXPECT_FALSE(s.Exists(0, 0));
  s.touchUsedRange();
  EXPECT_TRUE(s.Exists(0, 0));
  EXPECT_TRUE(s.Exists(5, 2));
  EXPECT_FALSE(s.Exists(10, 0));
  EXPECT_EQ(s.RowCount(), 10);
}

struct EntryCase {
  const char* entry;
  char sep;
  CellType type;
  const char* shown;
};

class SheetEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SheetEntry, TypedText) {
  const EntryCase& c = GetParam();
  Sheet s;
  s.SetText(0, 0, "old");
  s.setEntry(0, 0, c.entry, c.sep);
  EXPECT_EQ(s.Type(0, 0), c.type);
  EXPECT_EQ(s.DisplayText(0, 0, c.sep), c.shown);
  EXPECT_TRUE(s.Exists(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, SheetEntry,
                         ::testing::Values(EntryCase{"1.50", '.', CellType::Number, "1.5"},
                                           EntryCase{"1,5", ',', CellType::Number, "1,5"},
                                           EntryCase{"1,5", '.', CellType::Text, "1,5"},
                                           EntryCase{" 2e3 ", '.', CellType::Number, "2000"},
                                           EntryCase{"abc", '.', CellType::Text, "abc"},
                                           EntryCase{"", '.', CellType::Empty, ""}));

TEST(SheetDisplay, ValueKinds) {
  Sheet s;
  s.setBoolean(0, 0, true);
  s.setBoolean(0, 1, false);
  s.SetError(0, 2, 0x07);
  s.SetError(0, 3, 0x2A);
  s.setNumber(1, 0, 1.0 / 3);
  s.SetFormat(1, 0, "0.00");
  s.setNumber(1, 1, 45292);
  s.SetFormat(1, 1, "yyyy-mm-dd");
  EXPECT_EQ(s.DisplayText(0, 0), "TRUE");
  EXPECT_EQ(s.DisplayText(0, 1), "FALSE");
  EXPECT_EQ(s.DisplayText(0, 2), "#DIV/0!");
  EXPECT_EQ(s.DisplayText(0, 3), "#N/A");
  EXPECT_EQ(s.DisplayText(1, 0), "0.33");
  EXPECT_EQ(s.DisplayText(1, 0, ','), "0,33");
  EXPECT_EQ(s.DisplayText(1, 1), "2024-01-01");
  EXPECT_EQ(s.Format(1, 1), "yyyy-mm-dd");
  EXPECT_EQ(s.Get(1, 0).format, "0.00");
  EXPECT_EQ(s.Get(5, 5).format, "General");
  s.setDateSystem1904(true);
  EXPECT_EQ(s.DisplayText(1, 1), "2028-01-02");
}

TEST(SheetDisplay, DisplayNumberFollowsTheText) {
  Sheet s;
  s.setNumber(0, 0, 1.0 / 3);                  // General: 15 digits
  s.setNumber(0, 1, 1.0 / 3);
  s.SetFormat(0, 1, "0.00");
  s.setNumber(0, 2, 0.25);
  s.SetFormat(0, 2, "0%");                     // "25%": not a number
  s.SetText(0, 3, " 7.5 ");                    // number stored as text
  s.setNumber(0, 4, 1.7E308);
  s.setNumber(0, 5, 1.75E308);                 // shown as 1.75E+308: out of range
  s.setBoolean(0, 6, true);
  double v = 0;
  ASSERT_TRUE(s.displayNumber(0, 0, '.', v));
  EXPECT_EQ(v, 0.333333333333333);
  ASSERT_TRUE(s.displayNumber(0, 1, '.', v));
  EXPECT_EQ(v, 0.33);
  EXPECT_FALSE(s.displayNumber(0, 2, '.', v));
  ASSERT_TRUE(s.displayNumber(0, 3, '.', v));
  EXPECT_EQ(v, 7.5);
  ASSERT_TRUE(s.displayNumber(0, 4, '.', v));
  EXPECT_EQ(v, 1.7E308);
  EXPECT_FALSE(s.displayNumber(0, 5, '.', v));
  EXPECT_FALSE(s.displayNumber(0, 6, '.', v));
  EXPECT_FALSE(s.displayNumber(9, 9, '.', v));
}

TEST(SheetCopy, IndependentCopies) {
  Sheet a("Data");
  a.SetText(0, 0, "x");
  a.SetFormat(1, 0, "0.0");
  a.setNumber(1, 0, 2);
  Sheet b = a;
  b.SetText(0, 0, "y");
  b.SetText(2, 0, "x");  // interned again in the copy's pool
  EXPECT_EQ(a.DisplayText(0, 0), "x");
  EXPECT_EQ(b.DisplayText(0, 0), "y");
  EXPECT_EQ(b.DisplayText(2, 0), "x");
  EXPECT_EQ(b.DisplayText(1, 0), "2.0");
  EXPECT_EQ(b.Name(), "Data");
}

TEST(Workbook, SheetsAndActive) {
  sheet::Workbook wb;
  EXPECT_EQ(wb.sheetCount(), 1);
  EXPECT_EQ(wb.Active().Name(), "Sheet1");
  wb.removeAllSheets();
  wb.setDateSystem1904(true);
  wb.addSheet("A");
  wb.addSheet("B").setNumber(0, 0, 0);
  wb.setActiveIndex(1);
  EXPECT_EQ(wb.Active().Name(), "B");
  EXPECT_TRUE(wb.Active().DateSystem1904());
  wb.setActiveIndex(7);  // ignored
  EXPECT_EQ(wb.activeIndex(), 1);
}

TEST(ColumnNames, Letters) {
  EXPECT_EQ(sheet::columnName(0), "A");
  EXPECT_EQ(sheet::columnName(25), "Z");
  EXPECT_EQ(sheet::columnName(26), "AA");
  EXPECT_EQ(sheet::columnName(701), "ZZ");
  EXPECT_EQ(sheet::columnName(702), "AAA");
  EXPECT_EQ(sheet::columnName(16383), "XFD");
}

TEST(SheetMemory, NumericColumnUnder100BytesPerCell) {
  Sheet s;
  constexpr int kRows = 1000000;
  for (int r = 0; r < kRows; ++r) s.setNumber(r, 0, r * 0.5);
  const double perCell = static_cast<double>(s.memoryUsage()) / kRows;
  RecordProperty("bytes_per_numeric_cell", std::to_string(perCell));
  EXPECT_LT(perCell, 100.0);
  EXPECT_EQ(s.RowCount(), kRows);
  EXPECT_EQ(s.DisplayText(kRows - 1, 0), "499999.5");
}

}  // namespace

namespace {

std::vector<double> DisplayNumbers(const Sheet& s) {
  std::vector<double> got;
  s.forEachDisplayNumber(s.RowCount(), s.ColCount(), '.', [&got](double v) { got.push_back(v); });
  return got;
}

// Row by row, left to right, whether the range is dense or holds one far stray cell.
TEST(SheetDisplayNumbers, RowMajorOverCellsPresent) {
  Sheet dense;
  dense.setNumber(0, 0, 1);
  dense.setNumber(0, 2, 3);
  dense.SetText(1, 1, "5");
  dense.SetText(1, 0, "x");  // not a number: skipped
  dense.setNumber(2, 0, 6);
  EXPECT_EQ(DisplayNumbers(dense), (std::vector<double>{1, 3, 5, 6}));

  // A1, B3, a value at XFD1048576 and one at C2: the walk visits four cells, not 17e9
  Sheet sparse;
  sparse.setNumber(0, 0, 1);
  sparse.setNumber(1048575, 16383, 4);
  sparse.setNumber(2, 1, 3);
  sparse.setNumber(1, 2, 2);
  sparse.touchUsedRange();
  EXPECT_EQ(sparse.RowCount(), 1048576);
  EXPECT_EQ(sparse.ColCount(), 16384);
  EXPECT_EQ(DisplayNumbers(sparse), (std::vector<double>{1, 2, 3, 4}));
  // a smaller range stops before the far cell
  std::vector<double> upper;
  sparse.forEachDisplayNumber(3, 3, '.', [&upper](double v) { upper.push_back(v); });
  EXPECT_EQ(upper, (std::vector<double>{1, 2, 3}));
}

}  // namespace

namespace {

// What the capture takes from cells under the formats Excel shows differently from
// their value: conditions choose the section, fractions and Chinese numerals are text.
TEST(SheetDisplay, CapturedValueFollowsExcelsShownText) {
  struct Case {
    double v;
    const char* format;
    bool isNumber;
    double taken;
  };
  const Case cases[] = {
      {5.5, "[>=100]0;[<100]0.00", true, 5.5},  // was taken as 6
      {3.25, "[<0]\"neg\";0.0", true, 3.3},
      {1234567, "0.0,,", true, 1.2},             // was text "1234.6,"
      {1.5, "# ?/?", false, 0},                  // "1 1/2", was taken as 1.5
      {3.001, "# ?/?", true, 3},                 // "3    ": a whole number
      {12323, "[DBNum1]General", false, 0},     // 一万二千三百二十三
      {45, "[DBNum2]General", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Sheet s;
    s.setNumber(0, 0, c.v);
    s.SetFormat(0, 0, c.format);
    double v = -1;
    EXPECT_EQ(s.displayNumber(0, 0, '.', v), c.isNumber) << s.DisplayText(0, 0);
    if (c.isNumber) {
      EXPECT_EQ(v, c.taken);
    }
  }
}

}  // namespace
