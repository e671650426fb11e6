#include "sheet/brief_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(briefQuote, ShortLongAndMultiByte) {
  EXPECT_EQ(sheet::briefQuote("1,5"), "\"1,5\"");
  EXPECT_EQ(sheet::briefQuote(""), "\"\"");
  EXPECT_EQ(sheet::briefQuote(std::string(40, 'a')), "\"" + std::string(40, 'a') + "\"");
  EXPECT_EQ(sheet::briefQuote(std::string(41, 'a')), "\"" + std::string(40, 'a') + "…\" (41 characters)");
  EXPECT_EQ(sheet::briefQuote(std::string(50'000'000, 'x')),
            "\"" + std::string(40, 'x') + "…\" (50,000,000 characters)");
  // 45 Chinese characters: cut after 40 characters, never inside one, counted as characters
  std::string zh;
  for (int i = 0; i < 45; ++i) zh += "测";
  std::string want = "\"";
  for (int i = 0; i < 40; ++i) want += "测";
  EXPECT_EQ(sheet::briefQuote(zh), want + "…\" (45 characters)");
  // line breaks do not break the message's line
  EXPECT_EQ(sheet::briefQuote("a\nb\tc"), "\"a b c\"");
}

}  // namespace
