#include <gtest/gtest.h>

#include <stdexcept>

#include <vector>

#include "model/capture.h"

namespace {

std::vector<double> Values(const TSampleValues& items) { return items.Values; }

TEST(captureSheetValues, RowByRowLeftToRight) {
  sheet::Sheet s;
  // A1:C2 filled column by column; capture reads row by row
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) s.setNumber(r, c, 10 * (r + 1) + c);  // A1=10 B1=11 C1=12 A2=20 ...
  TSampleValues items{{1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}};  // emptied first
  const TCaptureInfo info = captureSheetValues(s, '.', items);
  EXPECT_EQ(Values(items), (std::vector<double>{10, 11, 12, 20, 21, 22}));
  EXPECT_TRUE(items.Flags.empty());
  EXPECT_EQ(info.Values, 6u);
  EXPECT_EQ(info.Skipped, 0u);
  EXPECT_TRUE(info.FirstSkipped.empty());
  // a second run gives the same list
  TSampleValues again;
  captureSheetValues(s, '.', again);
  EXPECT_EQ(again, items);
}

TEST(captureSheetValues, DataStartingAtC5CreatesTheCellsBefore) {
  sheet::Sheet s;
  s.setEntry(4, 2, "1.5");
  s.setEntry(5, 2, "2.5");
  s.setEntry(5, 3, "n/a");
  TSampleValues items;
  const TCaptureInfo info = captureSheetValues(s, '.', items);
  EXPECT_EQ(Values(items), (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(info.Skipped, 1u);
  EXPECT_EQ(info.FirstSkipped, "D6: \"n/a\"");
  EXPECT_TRUE(s.Exists(0, 0));
  EXPECT_TRUE(s.Exists(5, 3));
  EXPECT_EQ(s.RowCount(), 6);
  EXPECT_EQ(s.ColCount(), 4);
}

TEST(captureSheetValues, EmptySheetCreatesA1) {
  sheet::Sheet s;
  TSampleValues items;
  captureSheetValues(s, '.', items);
  EXPECT_TRUE(items.Values.empty());
  EXPECT_TRUE(s.Exists(0, 0));
  EXPECT_FALSE(s.IsEmpty());
}

TEST(captureSheetValues, TakesWhatTheCellShows) {
  sheet::Sheet s;
  s.setNumber(0, 0, 1.0 / 3);
  s.SetFormat(0, 0, "0.00");          // 0.33
  s.SetText(1, 0, "1.5");             // text that reads as a number
  s.SetText(2, 0, "1,5");             // not on a '.' system
  s.setNumber(3, 0, 0.5);
  s.SetFormat(3, 0, "0%");            // 50%
  s.setNumber(4, 0, 45292);
  s.SetFormat(4, 0, "yyyy-mm-dd");    // a date
  s.setNumber(5, 0, 1234.5);
  s.SetFormat(5, 0, "#,##0.0");       // 1,234.5
  s.setNumber(6, 0, 1.7E308);
  s.SetText(7, 0, "2E308");
  s.setBoolean(8, 0, true);
  s.setNumber(9, 0, 1.0 / 3);         // General: 15 significant digits
  TSampleValues items;
  const TCaptureInfo info = captureSheetValues(s, '.', items);
  EXPECT_EQ(Values(items), (std::vector<double>{0.33, 1.5, 1.7E308, 0.333333333333333}));
  // "1,5", 50%, the date, 1,234.5, 2E308 and TRUE are not numbers here
  EXPECT_EQ(info.Skipped, 6u);
  EXPECT_EQ(info.FirstSkipped, "A3: \"1,5\"");
  captureSheetValues(s, ',', items);
  EXPECT_EQ(Values(items), (std::vector<double>{0.33, 1.5, 1.7E308, 0.333333333333333}));
}

// The count of skipped cells names the first one with what it shows, or the reason.
TEST(captureSheetValues, CountsWhatWasNotANumber) {
  struct Case {
    const char* name;
    void (*fill)(sheet::Sheet&);
    std::size_t values, skipped;
    const char* first;
  } cases[] = {
      {"comma decimals", [](sheet::Sheet& s) { s.setEntry(0, 0, "2"); s.setEntry(6, 1, "1,5"); s.setEntry(9, 1, "x"); },
       1, 2, "B7: \"1,5\""},
      {"formula without result",
       [](sheet::Sheet& s) { s.setNumber(0, 0, 1); s.setFormulaWithoutResult(1, 0, "=A1*2"); s.SetText(2, 0, "3"); },
       2, 1, "A2: formula without a stored result"},
      {"formula cell imported without its result",
       [](sheet::Sheet& s) { s.setFormulaNoResult(0, 0); s.setNumber(1, 0, 7); },
       1, 1, "A1: formula without a stored result"},
      {"empty cells are not counted",
       [](sheet::Sheet& s) { s.Touch(0, 0); s.setEntry(1, 1, "4"); s.SetText(2, 2, "5"); s.SetText(3, 0, ""); },
       2, 0, ""},
      {"long text quoted briefly",
       [](sheet::Sheet& s) { s.SetText(0, 0, std::string(100, 'z')); },
       0, 1, "A1: \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\xE2\x80\xA6 (100 bytes)\""},
  };
  for (const auto& c : cases) {
    sheet::Sheet s;
    c.fill(s);
    TSampleValues items;
    const TCaptureInfo info = captureSheetValues(s, '.', items);
    EXPECT_EQ(info.Values, c.values) << c.name;
    EXPECT_EQ(info.Skipped, c.skipped) << c.name;
    EXPECT_EQ(info.FirstSkipped, c.first) << c.name;
  }
}

// One stray cell far away costs nothing: only the cells present are walked, in row order.
TEST(captureSheetValues, StrayCellFarAwayIsCheap) {
  sheet::Sheet s;
  s.setNumber(0, 0, 1);
  s.setNumber(0, 2, 2);
  s.setNumber(1, 1, 3);
  s.setNumber(1048575, 16383, 4);  // XFD1048576
  TSampleValues items;
  const TCaptureInfo info = captureSheetValues(s, '.', items);
  EXPECT_EQ(items.Values, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(info.Skipped, 0u);
  EXPECT_EQ(cellName(1048575, 16383), "XFD1048576");
  EXPECT_EQ(cellName(0, 25), "Z1");
  EXPECT_EQ(cellName(0, 26), "AA1");
}

}  // namespace

// The command line captures a .cpk straight from the reader's texts; it must take what the
// window takes from a sheet holding the same texts: values, order, skipped count, first skipped.
TEST(TextCapture, SameAsTheSheetCapture) {
  const std::string longText(50, 'x');
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> cols;  // column by column, every position
  };
  const std::vector<Case> cases = {
      {"one column", {{"1.5", "", "2", "abc", "3e2"}}},
      {"row order over columns", {{"1", "2", "3"}, {"4", "", "6"}, {"x", "8", ""}}},
      {"first skipped in row order, not column order", {{"1", "2", "bad"}, {"3", "worse", "4"}}},
      {"comma, spaces, long text", {{"1,5", " 2 ", longText}, {"-0", "1e400", ""}}},
      {"gap before the first number, short second column", {{"", "1", "2", "3"}, {"4", "", "", ""}}},
      {"one column with a gap", {{"1", "2", "", "3", "4"}}},
      {"nothing", {{"", ""}, {"", ""}}},
      {"no rows", {{}, {}}},
  };
  for (const Case& c : cases) {
    const int cols = static_cast<int>(c.cols.size());
    const int rows = static_cast<int>(c.cols[0].size());
    sheet::Sheet s;
    TTextCapture direct;
    direct.Begin(cols, rows);
    for (int col = 0; col < cols; ++col)
      for (int row = 0; row < rows; ++row) {
        s.SetText(row, col, c.cols[col][row]);
        direct.Cell(col, row, c.cols[col][row]);
      }
    TSampleValues fromSheet, fromTexts;
    const TCaptureInfo a = captureSheetValues(s, '.', fromSheet);
    const TCaptureInfo b = direct.Finish(fromTexts);
    EXPECT_EQ(fromTexts.Values, fromSheet.Values) << c.name;
    EXPECT_EQ(b.Values, a.Values) << c.name;
    EXPECT_EQ(b.Skipped, a.Skipped) << c.name;
    EXPECT_EQ(b.FirstSkipped, a.FirstSkipped) << c.name;
    EXPECT_EQ(b.FirstSkippedRow, a.FirstSkippedRow) << c.name;
    EXPECT_EQ(b.FirstSkippedCol, a.FirstSkippedCol) << c.name;
    EXPECT_EQ(b.FirstSkippedShown, a.FirstSkippedShown) << c.name;
    EXPECT_EQ(b.FirstSkippedIsFormula, a.FirstSkippedIsFormula) << c.name;
  }
  // spot checks against what is written above, not against either capture
  TTextCapture direct;
  direct.Begin(2, 3);
  const char* texts[2][3] = {{"1", "2", "bad"}, {"3", "worse", "4"}};
  for (int col = 0; col < 2; ++col)
    for (int row = 0; row < 3; ++row) direct.Cell(col, row, texts[col][row]);
  TSampleValues v;
  const TCaptureInfo info = direct.Finish(v);
  EXPECT_EQ(v.Values, (std::vector<double>{1, 3, 2, 4}));
  EXPECT_EQ(info.Skipped, 2u);
  EXPECT_EQ(info.FirstSkipped, "B2: \"worse\"");
  // Rows of a column out of order are a caller's mistake, said loudly.
  TTextCapture wrong;
  wrong.Begin(1, 3);
  wrong.Cell(0, 1, "1");
  EXPECT_THROW(wrong.Cell(0, 1, "2"), std::logic_error);
}

namespace {

// ---- numbers rounded or hidden by their format ----

// Capture takes what a cell shows; before, a "0.0" format turned 9.8347 into 9.8 and a
// ";;;" format hid values, without a word. The capture now counts both and names the first,
// and the stored numbers can be taken instead.
TEST(captureSheetValues, NumbersChangedByTheirFormatAreCountedAndCanBeTakenAsStored) {
  struct Case {
    const char* what;
    TValueSource source;
    std::vector<double> values;
    std::size_t rounded, hidden, skipped;
    std::string note;
  };
  const Case cases[] = {
      {"as shown", TValueSource::Shown, {10, 9.8, 10.1, 12.5}, 2, 2, 1,
       "2 values taken as shown, rounded by their format, first B1: 9.8347 shown 9.8; "
       "2 numbers hidden by their format were not taken, first C1: 0"},
      {"as stored", TValueSource::Stored, {10, 9.8347, 0, 10.06, 7, 45292, 12.5}, 2, 2, 0,
       "2 values rounded by their format were taken as stored, first B1: 9.8347 shown 9.8; "
       "2 numbers hidden by their format were taken as stored, first C1: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheet::Sheet s;
    s.setNumber(0, 0, 10);  // General: exact
    s.setNumber(0, 1, 9.8347);
    s.SetFormat(0, 1, "0.0");  // rounded
    s.setNumber(0, 2, 0);
    s.SetFormat(0, 2, "0.00;-0.00;");  // a zero hidden
    s.setNumber(1, 0, 10.06);
    s.SetFormat(1, 0, "0.0");  // rounded
    s.setNumber(1, 1, 7);
    s.SetFormat(1, 1, ";;;");  // hidden
    s.setNumber(1, 2, 45292);
    s.SetFormat(1, 2, "yyyy-mm-dd");  // a date: not a number as shown, skipped
    s.setNumber(2, 0, 12.5);
    s.SetFormat(2, 0, "0.0");  // shown as stored: nothing to say
    TSampleValues items;
    const TCaptureInfo info = captureSheetValues(s, '.', items, c.source);
    EXPECT_EQ(Values(items), c.values);
    EXPECT_EQ(info.Rounded, c.rounded);
    EXPECT_EQ(info.Hidden, c.hidden);
    EXPECT_EQ(info.Skipped, c.skipped);
    EXPECT_EQ(captureFormatNote(info).english(), c.note);
  }
  // Nothing changed by a format: no note.
  sheet::Sheet plain;
  plain.setNumber(0, 0, 1.25);
  plain.SetFormat(0, 0, "0.00");
  TSampleValues items;
  EXPECT_TRUE(captureFormatNote(captureSheetValues(plain, '.', items)).empty());
}

// A fraction format with a fixed denominator shows "-1 1/10", which is no number: skipped
// as shown (before, the plain number -1.05 was shown and counted), taken as stored.
TEST(captureSheetValues, FixedDenominatorFractionsAreNotNumbersAsShown) {
  sheet::Sheet s;
  s.setNumber(0, 0, -1.05);
  s.SetFormat(0, 0, "# ?/10");
  s.setNumber(1, 0, 2);
  TSampleValues items;
  const TCaptureInfo info = captureSheetValues(s, '.', items);
  EXPECT_EQ(Values(items), (std::vector<double>{2}));
  EXPECT_EQ(info.Skipped, 1u);
  EXPECT_EQ(info.FirstSkipped, "A1: \"-1 1/10\"");
  captureSheetValues(s, '.', items, TValueSource::Stored);
  EXPECT_EQ(Values(items), (std::vector<double>{-1.05, 2}));
}

}  // namespace
