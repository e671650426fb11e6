#include <gtest/gtest.h>

#include "sheet/tab_text.h"

using sheet::parseTabSeparated;
using sheet::TextBlock;
using sheet::toTabSeparated;

namespace {

struct TabCase {
  const char* text;
  TextBlock block;
};

class TabSeparatedParse : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabSeparatedParse, Block) { EXPECT_EQ(parseTabSeparated(GetParam().text), GetParam().block); }

INSTANTIATE_TEST_SUITE_P(
    Table, TabSeparatedParse,
    ::testing::Values(TabCase{"", {}}, TabCase{"1", {{"1"}}}, TabCase{"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
                      TabCase{"1\n2\n", {{"1"}, {"2"}}}, TabCase{"1\r2", {{"1"}, {"2"}}},
                      TabCase{"a\t\tb\r\n", {{"a", "", "b"}}}, TabCase{"\r\n\r\n", {{""}, {""}}},
                      TabCase{"\"x\ty\"\t\"line1\nline2\"\r\n", {{"x\ty", "line1\nline2"}}},
                      TabCase{"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
                      TabCase{"5\" screen\t2", {{"5\" screen", "2"}}},
                      TabCase{"\"open\t1", {{"\"open", "1"}}}));

TEST(TabSeparated, RoundTrip) {
  const TextBlock block{{"1.5", "", "a\tb"}, {"x\"y", "line\r\nbreak", "3"}};
  const std::string text = toTabSeparated(block);
  EXPECT_EQ(text, "1.5\t\t\"a\tb\"\r\n\"x\"\"y\"\t\"line\r\nbreak\"\t3\r\n");
  EXPECT_EQ(parseTabSeparated(text), block);
}

}  // namespace
