#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sheet/number_parse.h"

using sheet::tryParseCaptureNumber;

namespace {

struct Accepted {
  const char* text;
  char sep;
  double value;
};

class CaptureGrammarAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(CaptureGrammarAccepts, Value) {
  const Accepted& a = GetParam();
  double v = -12345;
  ASSERT_TRUE(tryParseCaptureNumber(a.text, a.sep, v)) << '"' << a.text << '"';
  EXPECT_EQ(v, a.value) << '"' << a.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureGrammarAccepts,
    ::testing::Values(Accepted{"1.5", '.', 1.5}, Accepted{"1,5", ',', 1.5}, Accepted{"  -2.25\t", '.', -2.25},
                      Accepted{"+7", '.', 7}, Accepted{".5", '.', 0.5}, Accepted{"5.", '.', 5},
                      Accepted{"1e3", '.', 1000}, Accepted{"1E+3", '.', 1000}, Accepted{"-1.5E-2", '.', -0.015},
                      Accepted{"007", '.', 7}, Accepted{"0", '.', 0},
                      Accepted{"1.7E308", '.', 1.7E308}, Accepted{"-1.7E308", '.', -1.7E308},
                      Accepted{"1E-400", '.', 0}, Accepted{"4.9E-324", '.', 4.9E-324},
                      Accepted{"0.1000000000000000055511151231257827", '.', 0.1}));

class CaptureGrammarRejects : public ::testing::TestWithParam<std::pair<const char*, char>> {};

TEST_P(CaptureGrammarRejects, Text) {
  double v = 42;
  EXPECT_FALSE(tryParseCaptureNumber(GetParam().first, GetParam().second, v)) << '"' << GetParam().first << '"';
  EXPECT_EQ(v, 42);  // untouched
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureGrammarRejects,
    ::testing::Values(std::pair{"", '.'}, std::pair{"   ", '.'}, std::pair{"1,5", '.'}, std::pair{"1.5", ','},
                      std::pair{"1,000", '.'}, std::pair{"1.000,5", ','}, std::pair{"1.2.3", '.'},
                      std::pair{"2E308", '.'}, std::pair{"-2E308", '.'}, std::pair{"1.8E308", '.'},
                      std::pair{"1E99999999999", '.'}, std::pair{"nan", '.'}, std::pair{"inf", '.'},
                      std::pair{"-Infinity", '.'}, std::pair{"0x1A", '.'}, std::pair{"50%", '.'},
                      std::pair{"2024-01-05", '.'}, std::pair{"1/2", '.'}, std::pair{"$5", '.'},
                      std::pair{"1e", '.'}, std::pair{"1e+", '.'}, std::pair{"e5", '.'}, std::pair{".", '.'},
                      std::pair{"+-1", '.'}, std::pair{"1 2", '.'}, std::pair{"- 1", '.'}, std::pair{"1d", '.'},
                      std::pair{"\xC2\xA0" "1", '.'}));

TEST(CaptureGrammar, LongDigitRun) {
  std::string digits(300, '1');
  double v = 0;
  ASSERT_TRUE(tryParseCaptureNumber("0." + digits, '.', v));
  EXPECT_DOUBLE_EQ(v, 0.1111111111111111);
  EXPECT_TRUE(tryParseCaptureNumber(std::string(309, '1'), '.', v));   // 1.1E308
  EXPECT_FALSE(tryParseCaptureNumber(std::string(309, '2'), '.', v));  // 2.2E308
}

}  // namespace
