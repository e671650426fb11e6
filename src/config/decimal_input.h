// Reading a decimal number typed into a settings field, the way the user's locale writes
// it, and also in the other common way where that cannot be misread.
//
// The locale's decimal separator is '.' or ','; the other one of the two is taken as the
// thousands separator. A typed text reads as:
//   - the locale's own form ("1.5" under '.', "1,5" under ','), optionally with exponent;
//   - the other separator used once where it cannot group thousands ("1,5" or "0,500"
//     under '.'): a decimal separator;
//   - both separators, the last one once, the earlier one grouping thousands properly
//     ("1,500.2" or "1.500,2"): grouped digits with decimals;
//   - one separator repeated, grouping thousands properly ("1,500,000"): a whole number.
// "1,500" under '.' could be 1500 or 1.5: refused as ambiguous (both readings given).
// Anything else ("abc", "1.2.3", "1,50.0", "x0", "nan", "1e999") is not a number.
#pragma once

#include <string_view>

namespace decimal_input {

enum class Status { Number, Empty, NotANumber, Ambiguous };

struct Result {
  Status status = Status::Empty;
  double value = 0;        // Number: the value; Ambiguous: the reading as a decimal fraction
  double groupedValue = 0; // Ambiguous: the reading with grouped thousands
};

// text in UTF-8 (leading and trailing blanks ignored); decimalSep is '.' or ','.
Result parse(std::string_view text, char decimalSep);

}  // namespace decimal_input
