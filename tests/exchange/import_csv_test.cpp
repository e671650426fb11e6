// Delimited text: separator detection, quoting, encodings, entries as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/csv_reader.h"
#include "sheet/workbook.h"

namespace {

struct SepCase {
  const char* text;
  char sep;
};

class CsvSeparator : public ::testing::TestWithParam<SepCase> {};

TEST_P(CsvSeparator, IsTheMostConsistentOne) {
  EXPECT_EQ(exchange::detectCsvSeparator(GetParam().text), GetParam().sep) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvSeparator,
    ::testing::Values(SepCase{"1,2,3\n4,5,6\n", ','}, SepCase{"1;2;3\r\n4;5;6\r\n", ';'},
                      SepCase{"1\t2\n3\t4", '\t'},
                      SepCase{"1,5;2,5\n3,5;4,5\n", ';'},               // decimal commas
                      SepCase{"\"a;b;c\",1\n\"d;e\",2\n", ','},          // quoted parts ignored
                      SepCase{"a,b;c\nd,e;f\ng,h,i;j\n", ';'},           // consistent beats frequent
                      SepCase{"single\ncolumn\n", ','}));

struct ParseCase {
  const char* what;
  std::string text;
  char decimalSep;
  std::vector<std::vector<std::string>> cells;  // display texts by row
};

class CsvParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParse, EntersEveryField) {
  const ParseCase& c = GetParam();
  sheet::Workbook wb;
  std::string reason;
  ASSERT_TRUE(exchange::readCsvBytes(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size(), wb,
                                     reason, {}, c.decimalSep, "data"))
      << reason;
  const sheet::Sheet& s = wb.At(0);
  EXPECT_EQ(s.Name(), "data");
  for (std::size_t r = 0; r < c.cells.size(); ++r)
    for (std::size_t k = 0; k < c.cells[r].size(); ++k)
      EXPECT_EQ(s.DisplayText(r, k, c.decimalSep), c.cells[r][k]) << c.what << " R" << r + 1 << "C" << k + 1;
  EXPECT_EQ(s.RowCount(), static_cast<int>(c.cells.size())) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvParse,
    ::testing::Values(
        ParseCase{"numbers", "1,2.5\n-3,4e2\n", '.', {{"1", "2.5"}, {"-3", "400"}}},
        ParseCase{"quotes and doubled quotes", "\"a,b\",\"say \"\"hi\"\"\"\n", '.', {{"a,b", "say \"hi\""}}},
        ParseCase{"line break in quotes", "\"two\nlines\",x\r\ny,z", '.', {{"two\nlines", "x"}, {"y", "z"}}},
        ParseCase{"decimal comma with semicolons", "1,5;2\n3;4,25\n", ',', {{"1,5", "2"}, {"3", "4,25"}}},
        ParseCase{"UTF-8 BOM", "\xEF\xBB\xBFname,1\n", '.', {{"name", "1"}}},
        ParseCase{"Latin-1 text", "caf\xE9,2\n", '.', {{"caf\xC3\xA9", "2"}}},
        ParseCase{"UTF-16 with BOM", std::string("\xFF\xFE" "a\0,\0" "7\0\n\0", 10), '.', {{"a", "7"}}},
        ParseCase{"empty fields skipped", "1,,3\n", '.', {{"1", "", "3"}}},
        // The file's own decimal separator wins over the locale's (before: "1,5" stayed
        // text under a full-stop locale, and a single column split into two).
        ParseCase{"decimal comma under a full-stop locale", "1,5;2,25\n3;4,5\n", '.', {{"1.5", "2.25"}, {"3", "4.5"}}},
        ParseCase{"decimal point under a comma locale", "1.5;2\n3;4.25\n", ',', {{"1,5", "2"}, {"3", "4,25"}}},
        ParseCase{"one column of decimal commas", "1,5\n2,25\n-3,125\n", '.', {{"1.5"}, {"2.25"}, {"-3.125"}}},
        ParseCase{"one column with a heading and whole numbers", "Wert\r\n1,5\r\n2\r\n", '.',
                  {{"Wert"}, {"1.5"}, {"2"}}},
        ParseCase{"two columns with a heading stay two", "a,b\n1,5\n", '.', {{"a", "b"}, {"1", "5"}}},
        ParseCase{"GB18030 text", "\xC3\xFB\xB3\xC6,1\n", '.', {{"\xE5\x90\x8D\xE7\xA7\xB0", "1"}}}));

struct DecimalCase {
  const char* what;
  std::string text;
  char locale;
  std::vector<std::string> firstRow;  // display texts with '.'
  std::string warning;                // part of the one warning expected ("" = none)
};

class CsvDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(CsvDecimal, IsTheFilesOwnOrSaysItCouldNotTell) {
  const DecimalCase& c = GetParam();
  sheet::Workbook wb;
  std::string reason;
  exchange::ImportWarnings warnings;
  ASSERT_TRUE(exchange::readCsvBytes(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size(), wb,
                                     reason, {}, c.locale, "data", &warnings))
      << reason;
  for (std::size_t k = 0; k < c.firstRow.size(); ++k)
    EXPECT_EQ(wb.At(0).DisplayText(0, static_cast<int>(k), '.'), c.firstRow[k]) << c.what << " column " << k + 1;
  if (c.warning.empty()) {
    EXPECT_TRUE(warnings.empty()) << c.what << ": " << (warnings.empty() ? "" : warnings[0]);
  } else {
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << c.what << ": " << warnings[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvDecimal,
    ::testing::Values(
        DecimalCase{"decimal comma", "1,5;2,25\n", '.', {"1.5", "2.25"}, ""},
        DecimalCase{"both kinds: read as now", "1,5;2.5\n", '.', {"1,5", "2.5"},
                    "numbers with a decimal point and numbers with a decimal comma"},
        DecimalCase{"both kinds under a comma locale", "1,5;2.5\n", ',', {"1.5", "2.5"},
                    "it was read with the decimal comma"},
        DecimalCase{"whole numbers only", "1;2\n", ',', {"1", "2"}, ""},
        DecimalCase{"one column is a decision that is told", "1,5\n2,25\n", '.', {"1.5"}, "one column"},
        DecimalCase{"both kinds: the first read the other way is named", "1,5;2.5\n", '.', {"1,5", "2.5"},
                    "1 numbers were written with the other one; the first is A1: \"1,5\""},
        DecimalCase{"both kinds: the one most numbers use", "1,5;2,5;3.5\n", '.', {"1.5", "2.5", "3.5"},
                    "read with the decimal comma, so numbers written with the other one stay text and are skipped; "
                    "1 numbers were written with the other one; the first is C1: \"3.5\""}));

// One column mixing decimal point and comma. Before: the comma was taken for a field
// separator, "10,02" became 10 and 2 beside it, and the mean of five values came out 8.43.
TEST(CsvReader, OneColumnMixingDecimalPointAndCommaIsNeverSplitSilently) {
  struct Case {
    const char* text;
    char locale;
    std::vector<std::string> column;  // display texts of column A, row by row
    std::string warning;
  };
  const Case cases[] = {
      {"x\n10.08\n10,02\n10.05\n10.00\n", ',', {"x", "10.08", "10,02", "10.05", "10"},
       "read with the decimal point, so numbers written with the other one stay text and are skipped; 1 numbers "
       "were written with the other one; the first is A3: \"10,02\""},
      {"1,5\n2,5\n3.5\n", '.', {"1.5", "2.5", "3.5"}, "the first is A3: \"3.5\""},
  };
  for (const Case& c : cases) {
    sheet::Workbook wb;
    std::string reason;
    exchange::ImportWarnings warnings;
    const std::string text = c.text;
    ASSERT_TRUE(exchange::readCsvBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), wb, reason,
                                       {}, c.locale, "data", &warnings))
        << reason;
    const sheet::Sheet& sh = wb.At(0);
    EXPECT_EQ(sh.ColCount(), 1) << c.text;
    ASSERT_EQ(sh.RowCount(), static_cast<int>(c.column.size())) << c.text;
    for (std::size_t r = 0; r < c.column.size(); ++r)
      EXPECT_EQ(sh.DisplayText(static_cast<int>(r), 0, '.'), c.column[r]) << c.text << " row " << r + 1;
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
  }
}

TEST(CsvReader, RefusesBinaryData) {
  std::string bin("PK\x01\x02\0\0\0\0garbage", 15);
  sheet::Workbook wb;
  std::string reason;
  EXPECT_FALSE(exchange::readCsvBytes(reinterpret_cast<const std::uint8_t*>(bin.data()), bin.size(), wb, reason));
  EXPECT_NE(reason.find("binary"), std::string::npos) << reason;
}

}  // namespace
