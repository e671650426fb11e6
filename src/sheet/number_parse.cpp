#include "sheet/number_parse.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace sheet {

namespace {

constexpr double kCaptureLimit = 1.7E308;

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool tryParseCaptureNumber(std::string_view text, char decimalSep, double& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && isBlank(*p)) ++p;
  while (end > p && isBlank(end[-1])) --end;
  if (p == end) return false;

  // Validate the grammar and copy it into a buffer with '.' as the separator.
  // A text longer than the buffer is only valid with a very long digit run;
  // such texts are rare enough to take the slow, exact route below.
  char small[128];
  std::string big;
  char* buf = small;
  const std::size_t len = static_cast<std::size_t>(end - p);
  if (len >= sizeof small) {
    big.resize(len);
    buf = big.data();
  }
  std::size_t n = 0;
  const char* q = p;
  bool negative = false;
  if (*q == '+' || *q == '-') {
    negative = *q == '-';
    if (negative) buf[n++] = '-';  // from_chars takes no '+'
    ++q;
  }
  int intDigits = 0, fracDigits = 0;
  int leadingIntZeros = 0;   // zeros before the first significant integer digit
  int leadingFracZeros = 0;  // zeros after the separator before the first nonzero digit
  bool seenNonZero = false;
  while (q < end && IsDigit(*q)) {
    if (!seenNonZero) {
      if (*q == '0') ++leadingIntZeros; else seenNonZero = true;
    }
    ++intDigits;
    buf[n++] = *q++;
  }
  if (q < end && *q == decimalSep) {
    buf[n++] = '.';
    ++q;
    while (q < end && IsDigit(*q)) {
      if (!seenNonZero) {
        if (*q == '0') ++leadingFracZeros; else seenNonZero = true;
      }
      ++fracDigits;
      buf[n++] = *q++;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  long long exp10 = 0;
  if (q < end && (*q == 'e' || *q == 'E')) {
    buf[n++] = 'e';
    ++q;
    bool expNeg = false;
    if (q < end && (*q == '+' || *q == '-')) {
      expNeg = *q == '-';
      buf[n++] = *q++;
    }
    if (q == end || !IsDigit(*q)) return false;
    while (q < end && IsDigit(*q)) {
      if (exp10 < 100000000) exp10 = exp10 * 10 + (*q - '0');
      buf[n++] = *q++;
    }
    if (expNeg) exp10 = -exp10;
  }
  if (q != end) return false;

  double v = 0;
  auto [ptr, ec] = std::from_chars(buf, buf + n, v);
  if (ec == std::errc::result_out_of_range) {
    if (!seenNonZero) {
      v = 0;
    } else {
      // Decimal position of the first significant digit: too large overflows
      // (rejected), too small underflows to zero (inside the accepted range).
      const long long magnitude =
          exp10 + (intDigits - leadingIntZeros > 0 ? intDigits - leadingIntZeros : -leadingFracZeros);
      if (magnitude > 0) return false;
      v = negative ? -0.0 : 0.0;
    }
  } else if (ec != std::errc() || ptr != buf + n) {
    return false;
  }
  if (!(std::fabs(v) <= kCaptureLimit)) return false;
  out = v;
  return true;
}

}  // namespace sheet
