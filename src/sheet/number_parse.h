// The number grammar of data capture and of typed entries:
//   optional blanks, optional sign, digits with at most one decimal separator,
//   optional exponent (E or e, optional sign, digits), optional blanks — nothing else,
//   and the value within -1.7E308 .. 1.7E308 inclusive.
// No thousands separators, no "nan"/"inf", no hexadecimal, no percent.
#pragma once

#include <string_view>

namespace sheet {

bool tryParseCaptureNumber(std::string_view text, char decimalSep, double& out);

}  // namespace sheet
