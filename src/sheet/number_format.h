// Number formats: the text a cell value shows under a spreadsheet format code.
// Qt-free; the decimal separator is always a parameter.
//
// Supported: General; digit placeholders 0 # ?; decimal point; thousands
// separator and scaling commas (each trailing comma divides by 1000); percent;
// scientific (0.00E+00, ##0.0E+0); @ (text); literal text, "quoted strings",
// \escapes, _x spacing, *x fill (dropped); sections separated by ';'
// (positive;negative;zero;text), or chosen by up to two conditions ([>=100]0;[<100]0.00,
// the rest going to the section after them); colour and locale tags in brackets ([Red],
// [$-409]) are ignored, a currency tag [$€-407] shows its symbol; fractions (# ?/?,
// # ??/16, ?/?) as the nearest fraction within the denominator's digits; [DBNum1]
// [DBNum2] [DBNum3] show the digits as Chinese numerals (一万二千三百二十三, 肆拾伍,
// １百２十３); dates and times (y, m, d, h, m, s, AM/PM, A/P, [h] [m] [s], fractions
// of a second) in the 1900 system (with its day 60 = 1900-02-29) and the 1904 system.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sheet {

// The code of a built-in Excel number format id (0-49, East Asian dates 27-36
// and 50-58 in their Chinese form); "General" for ids that have none.
std::string builtinFormatCode(int id);

// True when the code is "General" (any case), or empty.
bool isGeneralFormat(std::string_view code);

// A number under "General": the shortest text that reads back as the same
// double, at most 15 significant digits, fixed notation unless the magnitude is
// below 0.0001 or at least 1E15 (then 1E-05, 1.5E+15).
std::string formatGeneral(double v, char decimalSep = '.');
void appendGeneral(std::string& out, double v, char decimalSep = '.');

// True when formatGeneral(v) reads back exactly as v (so a caller may take v
// without building the text): v has at most 15 significant digits.
bool generalIsExact(double v);

class NumberFormat {
 public:
  explicit NumberFormat(std::string_view code = "General");
  ~NumberFormat();
  NumberFormat(const NumberFormat&);
  NumberFormat& operator=(const NumberFormat&);
  NumberFormat(NumberFormat&&) noexcept;
  NumberFormat& operator=(NumberFormat&&) noexcept;

  const std::string& Code() const;
  // The whole format shows every number as General.
  bool isGeneral() const;
  // The section for positive numbers is a date or time.
  bool IsDateTime() const;

  std::string Format(double v, char decimalSep = '.', bool date1904 = false) const;
  // A text value under the format's text section (the text itself when there is none).
  std::string formatText(std::string_view text) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};

// One-off formatting (parses the code each time).
std::string formatNumber(double v, std::string_view code, char decimalSep = '.',
                         bool date1904 = false);

}  // namespace sheet
