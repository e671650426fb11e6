#include <gtest/gtest.h>

#include <cmath>

#include "sheet/number_format.h"

using sheet::formatGeneral;
using sheet::formatNumber;

namespace {

struct GeneralCase {
  double v;
  const char* shown;
};

class GeneralFormat : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormat, Text) { EXPECT_EQ(formatGeneral(GetParam().v), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Table, GeneralFormat,
    ::testing::Values(GeneralCase{0, "0"}, GeneralCase{-0.0, "0"}, GeneralCase{1.5, "1.5"}, GeneralCase{-2, "-2"},
                      GeneralCase{0.1, "0.1"}, GeneralCase{1.0 / 3, "0.333333333333333"},
                      GeneralCase{2.0 / 3, "0.666666666666667"}, GeneralCase{0.1 + 0.2, "0.3"},
                      GeneralCase{123456789012345, "123456789012345"}, GeneralCase{1e15, "1E+15"},
                      GeneralCase{1.5e15, "1.5E+15"}, GeneralCase{999999999999999.9, "1E+15"},
                      GeneralCase{0.0001, "0.0001"}, GeneralCase{0.00001, "1E-05"},
                      GeneralCase{-1.25e-7, "-1.25E-07"}, GeneralCase{1.7E308, "1.7E+308"},
                      GeneralCase{12345.678, "12345.678"}, GeneralCase{100, "100"}));

TEST(GeneralFormat, DecimalSeparatorIsAParameter) {
  EXPECT_EQ(formatGeneral(1.5, ','), "1,5");
  EXPECT_EQ(formatGeneral(2.5e-6, ','), "2,5E-06");
}

TEST(GeneralFormat, ExactnessMatchesText) {
  for (double v : {1.5, 0.1, 1.0 / 3, 123456.789, 1e20, 2.0 / 3 * 1e-9}) {
    const bool exact = std::stod(formatGeneral(v)) == v;
    EXPECT_EQ(sheet::generalIsExact(v), exact) << v;
  }
}

struct FormatCase {
  double v;
  const char* code;
  const char* shown;
};

class NumberFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormats, Text) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(formatNumber(c.v, c.code), c.shown) << c.code << " of " << c.v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormats,
    ::testing::Values(
        FormatCase{1.0 / 3, "General", "0.333333333333333"}, FormatCase{1.0 / 3, "0.00", "0.33"},
        FormatCase{2.675, "0.00", "2.68"}, FormatCase{-2.5, "0", "-3"}, FormatCase{0.4, "0", "0"},
        FormatCase{-0.001, "0.00", "0.00"}, FormatCase{9.999, "0.00", "10.00"}, FormatCase{5, "0.00", "5.00"},
        FormatCase{1234567.891, "#,##0", "1,234,568"}, FormatCase{1234567.891, "#,##0.00", "1,234,567.89"},
        FormatCase{-1234.5, "#,##0.00", "-1,234.50"}, FormatCase{12, "#,##0", "12"}, FormatCase{0, "#,###", ""},
        FormatCase{12, "0000", "0012"}, FormatCase{1.5, "0.0#", "1.5"}, FormatCase{1.5, "0.??", "1.5 "},
        FormatCase{1234567, "#,##0,", "1,235"}, FormatCase{0.256, "0%", "26%"}, FormatCase{0.256, "0.00%", "25.60%"},
        FormatCase{12345.678, "0.00E+00", "1.23E+04"}, FormatCase{0.000123, "0.00E+00", "1.23E-04"},
        FormatCase{9.999, "0.00E+00", "1.00E+01"}, FormatCase{12345, "##0.0E+0", "12.3E+3"},
        FormatCase{0, "0.00E+00", "0.00E+00"}, FormatCase{5, "@", "5"}, FormatCase{0.5, "# ?/?", " 1/2"},
        FormatCase{5, "0.00;(0.00)", "5.00"}, FormatCase{-5, "0.00;(0.00)", "(5.00)"},
        FormatCase{0, "0.00;(0.00);\"zero\"", "zero"}, FormatCase{-5, "[Red]0.0;[Blue]-0.0", "-5.0"},
        FormatCase{5, "[>100]0;0.0", "5.0"}, FormatCase{5, "\"kg \"0.0", "kg 5.0"}, FormatCase{5, "0.0\\m", "5.0m"},
        FormatCase{5, "0_)", "5 "}, FormatCase{-5, "$#,##0_);($#,##0)", "($5)"},
        FormatCase{1234, "[$\xE2\x82\xAC-407]#,##0", "\xE2\x82\xAC" "1,234"}, FormatCase{5, "* 0", "5"},
        FormatCase{1000, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", " 1,000 "},
        FormatCase{0, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", " - "},
        // dates and times, 1900 system
        FormatCase{45292, "yyyy-mm-dd", "2024-01-01"}, FormatCase{45292, "m/d/yy", "1/1/24"},
        FormatCase{45292, "d-mmm-yy", "1-Jan-24"}, FormatCase{45292, "dddd, mmmm d", "Monday, January 1"},
        FormatCase{60, "yyyy-mm-dd", "1900-02-29"}, FormatCase{59, "yyyy-mm-dd", "1900-02-28"},
        FormatCase{61, "yyyy-mm-dd", "1900-03-01"}, FormatCase{1, "yyyy-mm-dd ddd", "1900-01-01 Sun"},
        FormatCase{0.5, "h:mm:ss", "12:00:00"}, FormatCase{0.75, "h:mm AM/PM", "6:00 PM"},
        FormatCase{0.25, "hh:mm a/p", "06:00 a"}, FormatCase{1.5, "[h]:mm", "36:00"},
        FormatCase{45292.999999, "yyyy-mm-dd hh:mm:ss", "2024-01-02 00:00:00"},
        FormatCase{0.5 + 1.5 / 86400, "mm:ss.0", "00:01.5"}, FormatCase{-1, "yyyy-mm-dd", "########"}));

// Condition sections, fractions, scaling commas and Chinese numerals. The texts were
// checked against LibreOffice's rendering of the same cells, except the Chinese numerals,
// which follow Excel's (零 for zeros, the decimal point kept, [DBNum3] with units).
INSTANTIATE_TEST_SUITE_P(
    ExcelShown, NumberFormats,
    ::testing::Values(
        // up to two conditions, then the rest section; later sections show no minus sign
        FormatCase{5.5, "[>=100]0;[<100]0.00", "5.50"}, FormatCase{150, "[>=100]0;[<100]0.00", "150"},
        FormatCase{-5, "[>=100]0;[<100]0.00", "5.00"}, FormatCase{3.25, "[<0]\"neg\";0.0", "3.3"},
        FormatCase{-3, "[<0]\"neg\";0.0", "neg"}, FormatCase{2, "[=1]\"one\";0", "2"},
        FormatCase{1, "[=1]\"one\";0", "one"}, FormatCase{-5, "[>100]0;0.0", "5.0"},
        FormatCase{75, "[>100]0;[<50]0.0", "75"}, FormatCase{75, "[>100]0;[<50]0.0;\"r\"0.000", "r75.000"},
        FormatCase{-5, "[>100]0;0.0;\"z\"", "5.0"}, FormatCase{5, "[>100]0;0.0;\"z\"", "z"},
        FormatCase{-7, "[<-5]\"low\";[>5]\"high\";0.0", "low"}, FormatCase{7, "[<-5]\"low\";[>5]\"high\";0.0", "high"},
        FormatCase{-1, "[<-5]\"low\";[>5]\"high\";0.0", "1.0"}, FormatCase{-7, "[<=-5]0.0;0", "-7.0"},
        FormatCase{-2, "[<=-5]0.0;0", "2"}, FormatCase{150, "[Red][>100]0;[Blue]0.00", "150"},
        // fractions: nearest fraction within the denominator's digits, or a fixed denominator
        FormatCase{1.5, "# ?/?", "1 1/2"}, FormatCase{3.0625, "# ?\?/16", "3  1/16"}, FormatCase{1.5, "?/?", "3/2"},
        FormatCase{1.5, "# ?\?/?\?", "1  1/2 "}, FormatCase{0.333, "# ?\?/?\?", "  1/3 "},
        FormatCase{-1.5, "# ?/?", "-1 1/2"}, FormatCase{3.14159, "# ??\?/??\?", "3  16/113"},
        FormatCase{0.5, "0 ?/?", "0 1/2"}, FormatCase{0.75, "# ?/4", " 3/4"}, FormatCase{1.5, "?/2", "3/2"},
        FormatCase{0.2, "# ?/?", " 1/5"},
        // a fixed denominator with zeros in it (before: the plain number "-1.05")
        FormatCase{-1.05, "# ?/10", "-1 1/10"}, FormatCase{-1.05, "# ?\?/100", "-1  5/100"},
        FormatCase{0.3, "?/10", "3/10"}, FormatCase{2.5, "# ?/20 \"in\"", "2 10/20 in"},
        // ... and a fraction that rounds to a whole number shows the whole number
        FormatCase{0.01, "# ?/?", "0    "}, FormatCase{0, "# ?/?", "0    "}, FormatCase{2.96, "# ?/?", "3    "},
        FormatCase{5, "# ?/?", "5    "}, FormatCase{0.96, "?/?", "1/1"}, FormatCase{0, "?/?", "0/1"},
        // each trailing comma divides by 1000
        FormatCase{1234567, "0.0,,", "1.2"}, FormatCase{2500000, "#,##0,,", "3"},
        FormatCase{1234567890, "#,##0.0,,,", "1.2"}, FormatCase{1234567, "#,##0,", "1,235"},
        // Chinese numerals
        FormatCase{12323, "[DBNum1][$-804]General", "一万二千三百二十三"}, FormatCase{45, "[DBNum2]General", "肆拾伍"},
        FormatCase{12323, "[DBNum1]General", "一万二千三百二十三"}, FormatCase{12, "[DBNum2][$-804]General", "壹拾贰"},
        FormatCase{10203, "[DBNum1]General", "一万零二百零三"}, FormatCase{100010, "[DBNum1]General", "一十万零一十"},
        FormatCase{110, "[DBNum1]General", "一百一十"}, FormatCase{123, "[DBNum1][$-804]0", "一百二十三"},
        FormatCase{12.5, "[DBNum1]General", "一十二.五"}, FormatCase{123, "[DBNum3]General", "１百２十３"},
        FormatCase{-45, "[DBNum1]General", "-四十五"}, FormatCase{100000001, "[DBNum2]General", "壹亿零壹"}));

TEST(NumberFormats, DateSystem1904) {
  EXPECT_EQ(formatNumber(0, "yyyy-mm-dd", '.', true), "1904-01-01");
  EXPECT_EQ(formatNumber(43830, "yyyy-mm-dd", '.', true), "2024-01-01");
  EXPECT_EQ(formatNumber(45292, "yyyy-mm-dd", '.', false), "2024-01-01");
}

TEST(NumberFormats, DecimalSeparatorParameter) {
  EXPECT_EQ(formatNumber(1234.5, "#,##0.00", ','), "1.234,50");
  EXPECT_EQ(formatNumber(1.0 / 3, "0.00", ','), "0,33");
}

TEST(NumberFormats, TextSection) {
  EXPECT_EQ(sheet::NumberFormat("0;-0;0;\"<\"@\">\"").formatText("ab"), "<ab>");
  EXPECT_EQ(sheet::NumberFormat("@").formatText("ab"), "ab");
  EXPECT_EQ(sheet::NumberFormat("0.00").formatText("ab"), "ab");
}

TEST(BuiltinFormats, Ids) {
  EXPECT_EQ(sheet::builtinFormatCode(0), "General");
  EXPECT_EQ(sheet::builtinFormatCode(2), "0.00");
  EXPECT_EQ(sheet::builtinFormatCode(10), "0.00%");
  EXPECT_EQ(sheet::builtinFormatCode(14), "m/d/yy");
  EXPECT_EQ(sheet::builtinFormatCode(49), "@");
  EXPECT_EQ(sheet::builtinFormatCode(200), "General");
  // every built-in date id formats as a date, never as a capturable number
  for (int id : {14, 15, 16, 17, 18, 19, 20, 21, 22, 27, 30, 31, 32, 33, 45, 46, 47, 57, 58})
    EXPECT_TRUE(sheet::NumberFormat(sheet::builtinFormatCode(id)).IsDateTime()) << id;
}

}  // namespace
