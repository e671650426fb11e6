#include "report/report_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxDecimals = 400;
constexpr int kMaxWidth = 256;

std::string nonFinite(double x) {
  if (std::isnan(x)) return "NAN";
  return x > 0 ? "INF" : "-INF";
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

std::string Pad(std::string s, int width, bool left) {
  if (width > kMaxWidth) width = kMaxWidth;
  if (static_cast<int>(s.size()) < width) {
    const std::string fill(static_cast<std::size_t>(width) - s.size(), ' ');
    s = left ? s + fill : fill + s;
  }
  return s;
}

}  // namespace

std::string formatFixed(double x, int d, char decimalSep) {
  if (!std::isfinite(x)) return nonFinite(x);
  d = std::clamp(d, 0, kMaxDecimals);

  // 18 significant digits: d.ddddddddddddddddde[+-]XX
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(x));
  std::string sig;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') sig += *p;
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  const bool zero = x == 0;
  const int pointPos = zero ? 1 : exponent + 1;  // digits of sig before the decimal point

  // Keep the digits down to the d-th decimal; round on the first one dropped.
  const int keep = pointPos + d;
  std::string kept;
  if (!zero && keep >= 0) {
    const int available = static_cast<int>(sig.size());
    kept = sig.substr(0, static_cast<std::size_t>(std::min(keep, available)));
    if (keep > available) kept.append(static_cast<std::size_t>(keep - available), '0');
    if (keep < available && sig[static_cast<std::size_t>(keep)] >= '5') Increment(kept);
  }
  // kept is now an integer count of units of 10^-d.
  if (static_cast<int>(kept.size()) <= d) kept.insert(0, static_cast<std::size_t>(d) + 1 - kept.size(), '0');
  std::string intPart = kept.substr(0, kept.size() - static_cast<std::size_t>(d));
  const std::string frac = kept.substr(kept.size() - static_cast<std::size_t>(d));
  const std::size_t firstNonZero = intPart.find_first_not_of('0');
  intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);

  const bool allZero = intPart == "0" && frac.find_first_not_of('0') == std::string::npos;
  std::string out = (x < 0 && !allZero) ? "-" : "";
  out += intPart;
  if (d > 0) {
    out += decimalSep;
    out += frac;
  }
  return out;
}

std::string formatArgs(std::string_view Format, const std::vector<TFormatArg>& Args, char decimalSep) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < Format.size(); ++i) {
    if (Format[i] != '%') {
      out += Format[i];
      continue;
    }
    // %[-][width][.precision]type
    std::size_t j = i + 1;
    bool left = false;
    while (j < Format.size() && Format[j] == '-') left = true, ++j;
    int width = 0, precision = -1;
    while (j < Format.size() && std::isdigit(static_cast<unsigned char>(Format[j])))
      width = std::min(width * 10 + (Format[j++] - '0'), kMaxWidth);
    if (j < Format.size() && Format[j] == '.') {
      precision = 0;
      ++j;
      while (j < Format.size() && std::isdigit(static_cast<unsigned char>(Format[j])))
        precision = std::min(precision * 10 + (Format[j++] - '0'), kMaxDecimals);
    }
    if (j >= Format.size()) {  // a lone '%' at the end
      out.append(Format.substr(i));
      break;
    }
    const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(Format[j])));
    if (type == '%' && j == i + 1) {
      out += '%';
      i = j;
      continue;
    }
    if (std::string_view("diuxsfegnm").find(type) == std::string_view::npos) {
      out.append(Format.substr(i, j - i + 1));  // not a directive we know: copy it
      i = j;
      continue;
    }
    i = j;
    if (next >= Args.size()) continue;
    const TFormatArg& arg = Args[next++];
    std::string text;
    const bool isInt = std::holds_alternative<long long>(arg);
    const bool isFloat = std::holds_alternative<double>(arg);
    const double asDouble = isInt ? static_cast<double>(std::get<long long>(arg))
                            : isFloat ? std::get<double>(arg) : 0.0;
    switch (type) {
      case 'd': case 'i': case 'u': {
        if (isInt) {
          text = std::to_string(std::get<long long>(arg));
        } else if (isFloat) {
          text = formatFixed(std::trunc(asDouble), 0, decimalSep);
        } else {
          text = std::get<std::string>(arg);
        }
        break;
      }
      case 'x': {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llX",
                      static_cast<unsigned long long>(isInt ? std::get<long long>(arg)
                                                            : static_cast<long long>(asDouble)));
        text = isInt || isFloat ? buf : std::get<std::string>(arg);
        break;
      }
      case 's':
        text = isInt ? std::to_string(std::get<long long>(arg))
               : isFloat ? formatFixed(asDouble, precision < 0 ? 2 : precision, decimalSep)
                         : std::get<std::string>(arg);
        if (!isInt && !isFloat && precision >= 0 && static_cast<int>(text.size()) > precision)
          text.resize(static_cast<std::size_t>(precision));
        break;
      case 'f': case 'n': case 'm':
        text = isInt || isFloat ? formatFixed(asDouble, precision < 0 ? 2 : precision, decimalSep)
                                : std::get<std::string>(arg);
        break;
      default: {  // e, g
        if (!isInt && !isFloat) {
          text = std::get<std::string>(arg);
          break;
        }
        char buf[512];
        char spec[16];
        std::snprintf(spec, sizeof spec, "%%.%d%c", precision < 0 ? 15 : std::min(precision, 300), type);
        std::snprintf(buf, sizeof buf, spec, asDouble);
        text = buf;
        for (char& c : text)
          if (c == '.') c = decimalSep;
        break;
      }
    }
    out += Pad(std::move(text), width, left);
  }
  return out;
}
