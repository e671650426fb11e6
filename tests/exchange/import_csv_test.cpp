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
  EXPECT_EQ(exchange::DetectCsvSeparator(GetParam().text), GetParam().sep) << GetParam().text;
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
  ASSERT_TRUE(exchange::ReadCsvBytes(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size(), wb,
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
        ParseCase{"empty fields skipped", "1,,3\n", '.', {{"1", "", "3"}}}));

TEST(CsvReader, RefusesBinaryData) {
  std::string bin("PK\x01\x02\0\0\0\0garbage", 15);
  sheet::Workbook wb;
  std::string reason;
  EXPECT_FALSE(exchange::ReadCsvBytes(reinterpret_cast<const std::uint8_t*>(bin.data()), bin.size(), wb, reason));
  EXPECT_NE(reason.find("binary"), std::string::npos) << reason;
}

}  // namespace
