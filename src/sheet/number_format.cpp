#include "sheet/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "util/civil_date.h"

namespace sheet {

// ---------------------------------------------------------------- General

namespace {

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

// Decimal digits of a value: value = 0.digits x 10^exp (digits without
// trailing zeros; empty for zero).
struct Dec {
  std::string digits;
  int exp = 0;
  bool isZero() const { return digits.empty(); }
};

void stripTrailingZeros(Dec& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp = 0;
}

// Parses the output of to_chars(..., scientific): "d.ddde+XX" of a positive value.
Dec decFromScientific(const char* b, const char* e) {
  Dec d;
  const char* p = b;
  for (; p < e && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  int x = 0;
  if (p < e) std::from_chars(p + 1 + (p[1] == '+'), e, x);
  d.exp = x + 1;
  stripTrailingZeros(d);
  return d;
}

// At most 15 significant digits: the shortest exact form when it is that short,
// otherwise the value rounded to 15 digits. v must be positive and finite.
Dec dec15(double v, bool* exact = nullptr) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  Dec d = decFromScientific(buf, r.ptr);
  if (d.digits.size() <= 15) {
    if (exact) *exact = true;
    return d;
  }
  if (exact) *exact = false;
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  return decFromScientific(buf, r.ptr);
}

// Rounds half up to `frac` decimals.
void roundDec(Dec& d, int frac) {
  if (d.isZero()) return;
  const long keep = static_cast<long>(d.exp) + frac;
  if (keep >= static_cast<long>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.exp = 0;
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    long i = keep - 1;
    for (; i >= 0; --i) {
      if (d.digits[static_cast<std::size_t>(i)] == '9') {
        d.digits[static_cast<std::size_t>(i)] = '0';
      } else {
        ++d.digits[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp;
    }
  }
  stripTrailingZeros(d);
}

std::string IntDigits(const Dec& d) {
  if (d.isZero() || d.exp <= 0) return {};
  std::string s = d.digits.substr(0, static_cast<std::size_t>(std::min<long>(d.exp, d.digits.size())));
  if (static_cast<long>(s.size()) < d.exp) s.append(static_cast<std::size_t>(d.exp) - s.size(), '0');
  return s;
}

char fracDigit(const Dec& d, int i) {
  const long idx = static_cast<long>(d.exp) + i;
  if (d.isZero() || idx < 0 || idx >= static_cast<long>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(idx)];
}

void appendExponent(std::string& out, int e, int minDigits, bool plusSign) {
  if (e < 0) out.push_back('-');
  else if (plusSign) out.push_back('+');
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e);
  const int n = static_cast<int>(r.ptr - buf);
  for (int i = n; i < minDigits; ++i) out.push_back('0');
  out.append(buf, r.ptr);
}

}  // namespace

bool generalIsExact(double v) {
  if (v == 0) return true;
  if (!std::isfinite(v)) return false;
  const double a = std::fabs(v);
  if (a < 1e15) {
    // a = m / 10^k for an integer m below 1E15: then the shortest exact text has
    // at most the digits of m (powers of ten up to 1E22 are exact doubles)
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    for (double p : kPow10) {
      const double scaled = a * p;
      if (scaled >= 1e15) break;
      const double m = std::nearbyint(scaled);
      if (m / p == a) return true;
    }
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  int digits = 0;
  for (const char* p = buf; p < r.ptr && *p != 'e'; ++p) digits += (*p >= '0' && *p <= '9');
  return digits <= 15;
}

void appendGeneral(std::string& out, double v, char decimalSep) {
  if (std::isnan(v) || std::isinf(v)) {
    out += "#NUM!";
    return;
  }
  if (v == 0) {
    out.push_back('0');
    return;
  }
  if (v < 0) out.push_back('-');
  const Dec d = dec15(std::fabs(v));
  const int e10 = d.exp - 1;  // exponent of the first digit
  if (e10 < -4 || e10 >= 15) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back(decimalSep);
      out.append(d.digits, 1, std::string::npos);
    }
    out.push_back('E');
    appendExponent(out, e10, 2, true);
    return;
  }
  if (d.exp <= 0) {
    out.push_back('0');
    out.push_back(decimalSep);
    out.append(static_cast<std::size_t>(-d.exp), '0');
    out += d.digits;
    return;
  }
  out += IntDigits(d);
  if (static_cast<int>(d.digits.size()) > d.exp) {
    out.push_back(decimalSep);
    out.append(d.digits, static_cast<std::size_t>(d.exp), std::string::npos);
  }
}

std::string formatGeneral(double v, char decimalSep) {
  std::string s;
  appendGeneral(s, v, decimalSep);
  return s;
}

bool isGeneralFormat(std::string_view code) {
  if (code.empty()) return true;
  static constexpr std::string_view kGeneral = "general";
  if (code.size() != kGeneral.size()) return false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kGeneral[i]) return false;
  }
  return true;
}

std::string builtinFormatCode(int id) {
  switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "$#,##0_);($#,##0)";
    case 6: return "$#,##0_);[Red]($#,##0)";
    case 7: return "$#,##0.00_);($#,##0.00)";
    case 8: return "$#,##0.00_);[Red]($#,##0.00)";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?\?/??";
    case 14: return "m/d/yy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yy h:mm";
    // East Asian built-ins (as a Chinese Excel writes them).
    case 27: case 36: case 50: return "yyyy\"年\"m\"月\"";
    case 28: case 29: case 51: case 53: case 54: return "m\"月\"d\"日\"";
    case 30: return "m-d-yy";
    case 31: case 52: return "yyyy\"年\"m\"月\"d\"日\"";
    case 32: case 55: return "h\"时\"mm\"分\"";
    case 33: case 56: return "h\"时\"mm\"分\"ss\"秒\"";
    case 34: return "AM/PM h\"时\"mm\"分\"";
    case 35: return "AM/PM h\"时\"mm\"分\"ss\"秒\"";
    case 57: return "yyyy\"年\"m\"月\"";
    case 58: return "m\"月\"d\"日\"";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 41: return "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)";
    case 42: return "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)";
    case 43: return "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)";
    case 44: return "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "General";
  }
}

// ---------------------------------------------------------------- parsed formats

namespace {

enum class Tk : std::uint8_t {
  Lit, Digit, Point, Comma, Percent, Exp, Text, General, Slash,
  Year, Month, Day, Hour, Minute, Second, AmPm, ElapsedH, ElapsedM, ElapsedS, SubSec
};

struct Token {
  Tk kind;
  std::string text;   // Lit: the text; Digit: '0' '#' '?'; AmPm: "AM/PM" or "A/P" as written
  int count = 0;      // run length of date letters; SubSec digits; Exp: 1 when '+'
};

enum class SecKind : std::uint8_t { Literal, Number, Fraction, Date, Text, General };

struct Section {
  std::vector<Token> toks;
  SecKind kind = SecKind::Literal;
  bool empty = true;  // the section's code was empty
  // number sections
  int percent = 0, scale = 0;
  bool thousands = false;
  bool exponent = false;
  // dates
  bool ampm = false;
  // a condition tag such as [>=100]: the operator ("<", "<=", ">", ">=", "=", "<>") and value
  std::string condOp;
  double condValue = 0;
  // [DBNum1] [DBNum2] [DBNum3]: the digits are shown as Chinese numerals
  int dbnum = 0;
};

// Reads a condition tag's text ("<100", ">=-2.5", "<>0"); false when it is none.
bool parseCondition(std::string_view in, std::string& op, double& value) {
  std::size_t n = 0;
  while (n < in.size() && n < 2 && (in[n] == '<' || in[n] == '>' || in[n] == '=')) ++n;
  if (n == 0) return false;
  const std::string_view o = in.substr(0, n);
  if (o != "<" && o != "<=" && o != ">" && o != ">=" && o != "=" && o != "<>") return false;
  std::string_view num = in.substr(n);
  while (!num.empty() && num.front() == ' ') num.remove_prefix(1);
  if (!num.empty() && num.front() == '+') num.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), v);
  if (r.ec != std::errc() || r.ptr != num.data() + num.size()) return false;
  op = std::string(o);
  value = v;
  return true;
}

bool conditionHolds(const std::string& op, double limit, double v) {
  if (op == "<") return v < limit;
  if (op == "<=") return v <= limit;
  if (op == ">") return v > limit;
  if (op == ">=") return v >= limit;
  if (op == "=") return v == limit;
  if (op == "<>") return v != limit;
  return false;
}

bool isDateLetter(char c) {
  switch (c) {
    case 'y': case 'Y': case 'm': case 'M': case 'd': case 'D':
    case 'h': case 'H': case 's': case 'S':
      return true;
    default:
      return false;
  }
}

bool startsWithCI(std::string_view s, std::size_t i, std::string_view w) {
  if (s.size() - i < w.size()) return false;
  for (std::size_t k = 0; k < w.size(); ++k) {
    char c = s[i + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != w[k]) return false;
  }
  return true;
}

void addLit(Section& s, std::string_view t) {
  if (!s.toks.empty() && s.toks.back().kind == Tk::Lit) s.toks.back().text += t;
  else s.toks.push_back({Tk::Lit, std::string(t), 0});
}

Section parseSection(std::string_view c) {
  Section s;
  s.empty = c.empty();
  std::size_t i = 0;
  while (i < c.size()) {
    const char ch = c[i];
    if (ch == '"') {
      std::size_t j = c.find('"', i + 1);
      if (j == std::string_view::npos) j = c.size();
      addLit(s, c.substr(i + 1, j - i - 1));
      i = j + 1;
    } else if (ch == '\\') {
      if (i + 1 < c.size()) {
        // keep a whole UTF-8 sequence together
        std::size_t n = 1;
        while (i + 1 + n < c.size() && (static_cast<unsigned char>(c[i + 1 + n]) & 0xC0) == 0x80) ++n;
        addLit(s, c.substr(i + 1, n));
        i += 1 + n;
      } else {
        ++i;
      }
    } else if (ch == '_') {
      addLit(s, " ");
      i += 2;
    } else if (ch == '*') {
      i += 2;
    } else if (ch == '[') {
      std::size_t j = c.find(']', i + 1);
      if (j == std::string_view::npos) j = c.size();
      std::string_view in = c.substr(i + 1, j - i - 1);
      if (!in.empty() && in[0] == '$') {
        std::string_view sym = in.substr(1, in.find('-') == std::string_view::npos ? std::string_view::npos
                                                                                    : in.find('-') - 1);
        addLit(s, sym);
      } else if (!in.empty() && (in.find_first_not_of("hH") == std::string_view::npos)) {
        s.toks.push_back({Tk::ElapsedH, {}, static_cast<int>(in.size())});
      } else if (!in.empty() && (in.find_first_not_of("mM") == std::string_view::npos)) {
        s.toks.push_back({Tk::ElapsedM, {}, static_cast<int>(in.size())});
      } else if (!in.empty() && (in.find_first_not_of("sS") == std::string_view::npos)) {
        s.toks.push_back({Tk::ElapsedS, {}, static_cast<int>(in.size())});
      } else if (parseCondition(in, s.condOp, s.condValue)) {
        // chooses the section (NumberFormat::Format)
      } else if (in.size() == 6 && startsWithCI(in, 0, "dbnum") && in[5] >= '1' && in[5] <= '3') {
        s.dbnum = in[5] - '0';
      }
      // colours, locale and calendar tags: ignored
      i = j + 1;
    } else if (ch == '0' || ch == '#' || ch == '?') {
      s.toks.push_back({Tk::Digit, std::string(1, ch), 0});
      ++i;
    } else if (ch == '.') {
      // fractions of a second after a seconds field
      std::size_t j = i + 1;
      while (j < c.size() && c[j] == '0') ++j;
      bool afterSeconds = false;
      for (auto it = s.toks.rbegin(); it != s.toks.rend(); ++it) {
        if (it->kind == Tk::Lit) continue;
        afterSeconds = it->kind == Tk::Second || it->kind == Tk::ElapsedS;
        break;
      }
      if (afterSeconds && j > i + 1) {
        s.toks.push_back({Tk::SubSec, {}, static_cast<int>(j - i - 1)});
        i = j;
      } else {
        s.toks.push_back({Tk::Point, {}, 0});
        ++i;
      }
    } else if (ch == ',') {
      s.toks.push_back({Tk::Comma, {}, 0});
      ++i;
    } else if (ch == '%') {
      s.toks.push_back({Tk::Percent, {}, 0});
      ++i;
    } else if ((ch == 'E' || ch == 'e') && i + 1 < c.size() && (c[i + 1] == '+' || c[i + 1] == '-')) {
      s.toks.push_back({Tk::Exp, {}, c[i + 1] == '+' ? 1 : 0});
      i += 2;
    } else if (ch == '@') {
      s.toks.push_back({Tk::Text, {}, 0});
      ++i;
    } else if (startsWithCI(c, i, "general")) {
      s.toks.push_back({Tk::General, {}, 0});
      i += 7;
    } else if (startsWithCI(c, i, "am/pm")) {
      s.toks.push_back({Tk::AmPm, std::string(c.substr(i, 5)), 0});
      s.ampm = true;
      i += 5;
    } else if (startsWithCI(c, i, "a/p")) {
      s.toks.push_back({Tk::AmPm, std::string(c.substr(i, 3)), 0});
      s.ampm = true;
      i += 3;
    } else if (isDateLetter(ch)) {
      const char lower = static_cast<char>(ch | 0x20);
      std::size_t j = i;
      while (j < c.size() && (c[j] | 0x20) == lower) ++j;
      Tk k = lower == 'y' ? Tk::Year : lower == 'm' ? Tk::Month : lower == 'd' ? Tk::Day
           : lower == 'h' ? Tk::Hour : Tk::Second;
      s.toks.push_back({k, {}, static_cast<int>(j - i)});
      i = j;
    } else if (ch == '/') {
      s.toks.push_back({Tk::Slash, {}, 0});
      ++i;
      // A fixed denominator ("/16", "/10", "/100"): its zeros are digits of the number
      // written there, not placeholders.
      if (i < c.size() && c[i] >= '1' && c[i] <= '9') {
        std::size_t j = i;
        while (j < c.size() && isDigitChar(c[j])) ++j;
        s.toks.push_back({Tk::Lit, std::string(c.substr(i, j - i)), 0});
        i = j;
      }
    } else {
      std::size_t n = 1;
      while (i + n < c.size() && (static_cast<unsigned char>(c[i + n]) & 0xC0) == 0x80) ++n;
      addLit(s, c.substr(i, n));
      i += n;
    }
  }

  bool hasDate = false, hasDigit = false, hasSlash = false, hasText = false, hasGeneral = false;
  for (const Token& t : s.toks) {
    switch (t.kind) {
      case Tk::Year: case Tk::Month: case Tk::Day: case Tk::Hour: case Tk::Second:
      case Tk::ElapsedH: case Tk::ElapsedM: case Tk::ElapsedS: case Tk::AmPm:
        hasDate = true; break;
      case Tk::Digit: hasDigit = true; break;
      case Tk::Slash: hasSlash = true; break;
      case Tk::Text: hasText = true; break;
      case Tk::General: hasGeneral = true; break;
      default: break;
    }
  }
  if (hasDate) {
    s.kind = SecKind::Date;
    // m means minutes after an hour field or before a seconds field
    for (std::size_t k = 0; k < s.toks.size(); ++k) {
      if (s.toks[k].kind != Tk::Month || s.toks[k].count > 2) continue;
      Tk prev = Tk::Lit, next = Tk::Lit;
      for (std::size_t b = k; b-- > 0;)
        if (s.toks[b].kind != Tk::Lit) { prev = s.toks[b].kind; break; }
      for (std::size_t a = k + 1; a < s.toks.size(); ++a)
        if (s.toks[a].kind != Tk::Lit) { next = s.toks[a].kind; break; }
      if (prev == Tk::Hour || prev == Tk::ElapsedH || next == Tk::Second || next == Tk::ElapsedS)
        s.toks[k].kind = Tk::Minute;
    }
    // other placeholders are shown as they are written
    for (Token& t : s.toks) {
      if (t.kind == Tk::Point) t = {Tk::Lit, ".", 0};
      else if (t.kind == Tk::Comma) t = {Tk::Lit, ",", 0};
      else if (t.kind == Tk::Slash) t = {Tk::Lit, "/", 0};
      else if (t.kind == Tk::Digit) t = {Tk::Lit, t.text, 0};
    }
  } else if (hasDigit) {
    s.kind = hasSlash ? SecKind::Fraction : SecKind::Number;
    bool seenPoint = false;
    for (std::size_t k = 0; k < s.toks.size(); ++k) {
      Token& t = s.toks[k];
      if (t.kind == Tk::Point) {
        if (seenPoint) t = {Tk::Lit, ".", 0};
        seenPoint = true;
      } else if (t.kind == Tk::Percent) {
        ++s.percent;
      } else if (t.kind == Tk::Exp) {
        s.exponent = true;
      } else if (t.kind == Tk::Slash) {
        if (!hasSlash) t = {Tk::Lit, "/", 0};
      } else if (t.kind == Tk::Comma) {
        // A run of commas: thousands separators when a digit placeholder of the integer
        // part follows, one scaling by 1000 per comma when it ends the digits,
        // otherwise literal commas.
        std::size_t a = k + 1;
        while (a < s.toks.size() && s.toks[a].kind == Tk::Comma) ++a;
        const bool digitAfter = a < s.toks.size() && s.toks[a].kind == Tk::Digit;
        const bool digitBefore = k > 0 && s.toks[k - 1].kind == Tk::Digit;
        for (std::size_t b = k; b < a; ++b) {
          if (digitAfter && digitBefore && !seenPoint) {
            s.thousands = true;
            s.toks[b] = {Tk::Lit, {}, 0};
          } else if (digitBefore && !digitAfter) {
            ++s.scale;
            s.toks[b] = {Tk::Lit, {}, 0};
          } else {
            s.toks[b] = {Tk::Lit, ",", 0};
          }
        }
        k = a - 1;
      }
    }
  } else if (hasGeneral) {
    s.kind = SecKind::General;
  } else if (hasText) {
    s.kind = SecKind::Text;
  } else {
    s.kind = SecKind::Literal;
  }
  return s;
}

std::vector<std::string_view> splitSections(std::string_view code) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  bool quote = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char ch = code[i];
    if (quote) {
      if (ch == '"') quote = false;
    } else if (ch == '"') {
      quote = true;
    } else if (ch == '\\' || ch == '_' || ch == '*') {
      ++i;
    } else if (ch == '[') {
      const std::size_t j = code.find(']', i);
      if (j == std::string_view::npos) break;
      i = j;
    } else if (ch == ';') {
      out.push_back(code.substr(start, i - start));
      start = i + 1;
      if (out.size() == 3) break;
    }
  }
  out.push_back(code.substr(start));
  return out;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Civil date of a day count from 1970-01-01.
void civilFromDays(long long z, int& y, int& m, int& d) {
  const civil::Date date = civil::dateFromDays(z);
  y = date.year;
  m = static_cast<int>(date.month);
  d = static_cast<int>(date.day);
}

void appendInt(std::string& out, long long v, int minDigits) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
  if (v < 0) out.push_back('-');
  for (int i = static_cast<int>(r.ptr - buf); i < minDigits; ++i) out.push_back('0');
  out.append(buf, r.ptr);
}

std::string Overflow() { return std::string(8, '#'); }

std::string formatDate(const Section& s, double v, bool date1904) {
  if (!(v >= 0) || v >= 2958466.0) return Overflow();  // before the epoch or after 9999-12-31
  int subDigits = 0;
  for (const Token& t : s.toks)
    if (t.kind == Tk::SubSec) subDigits = std::max(subDigits, t.count);
  const long long unitsPerSec = subDigits == 0 ? 1 : subDigits == 1 ? 10 : subDigits == 2 ? 100 : 1000;
  if (subDigits > 3) subDigits = 3;
  double days = std::floor(v);
  long long units = std::llround((v - days) * 86400.0 * static_cast<double>(unitsPerSec));
  if (units >= 86400LL * unitsPerSec) {
    days += 1;
    units -= 86400LL * unitsPerSec;
  }
  const long long dayCount = static_cast<long long>(days);
  const long long secs = units / unitsPerSec;
  const long long sub = units % unitsPerSec;
  const int hour = static_cast<int>(secs / 3600), minute = static_cast<int>(secs / 60 % 60),
            second = static_cast<int>(secs % 60);

  int y = 0, mo = 0, d = 0, wd = 0;
  if (date1904) {
    civilFromDays(dayCount - 24107, y, mo, d);  // day 0 is 1904-01-01
    wd = static_cast<int>((dayCount + 5) % 7);
  } else {
    if (dayCount == 0) {
      y = 1900; mo = 1; d = 0;
    } else if (dayCount == 60) {
      y = 1900; mo = 2; d = 29;
    } else {
      // 1899-12-31 is day 0 up to day 59; from day 61 on the count is one ahead
      civilFromDays(dayCount - (dayCount < 60 ? 25568 : 25569), y, mo, d);
    }
    wd = static_cast<int>((dayCount + 6) % 7);
  }

  std::string out;
  for (const Token& t : s.toks) {
    switch (t.kind) {
      case Tk::Lit: out += t.text; break;
      case Tk::Year:
        if (t.count <= 2) appendInt(out, y % 100, 2); else appendInt(out, y, 4);
        break;
      case Tk::Month:
        if (t.count <= 2) appendInt(out, mo, t.count);
        else if (t.count == 3) out.append(kMonths[mo - 1], 3);
        else if (t.count == 4) out += kMonths[mo - 1];
        else out.push_back(kMonths[mo - 1][0]);
        break;
      case Tk::Day:
        if (t.count <= 2) appendInt(out, d, t.count);
        else if (t.count == 3) out.append(kDays[wd], 3);
        else out += kDays[wd];
        break;
      case Tk::Hour: {
        int h = hour;
        if (s.ampm) h = h % 12 == 0 ? 12 : h % 12;
        appendInt(out, h, std::min(t.count, 2));
        break;
      }
      case Tk::Minute: appendInt(out, minute, std::min(t.count, 2)); break;
      case Tk::Second: appendInt(out, second, std::min(t.count, 2)); break;
      case Tk::ElapsedH: appendInt(out, dayCount * 24 + hour, t.count); break;
      case Tk::ElapsedM: appendInt(out, (dayCount * 24 + hour) * 60 + minute, t.count); break;
      case Tk::ElapsedS: appendInt(out, dayCount * 86400 + secs, t.count); break;
      case Tk::SubSec: {
        out.push_back('.');
        std::string digits;
        appendInt(digits, sub, subDigits);
        out += digits.substr(0, static_cast<std::size_t>(std::min(t.count, subDigits)));
        break;
      }
      case Tk::AmPm: {
        const bool pm = hour >= 12;
        if (t.text.size() == 3) {  // A/P keeps the case as written
          out.push_back(pm ? t.text[2] : t.text[0]);
        } else {
          out += pm ? "PM" : "AM";
        }
        break;
      }
      default: break;
    }
  }
  return out;
}

// A number section for |v| (the sign is handled by the caller).
std::string formatNumberSection(const Section& s, double v, char decimalSep, bool& allZero) {
  for (int i = 0; i < s.percent; ++i) v *= 100.0;
  for (int i = 0; i < s.scale; ++i) v /= 1000.0;

  // placeholders of the integer part, the fraction and the exponent
  std::vector<char> intPh, fracPh;
  int expZeros = 0;
  bool expPlus = false;
  {
    int part = 0;  // 0 integer, 1 fraction, 2 exponent
    for (const Token& t : s.toks) {
      if (t.kind == Tk::Point && part == 0) part = 1;
      else if (t.kind == Tk::Exp) { part = 2; expPlus = t.count == 1; }
      else if (t.kind == Tk::Digit) {
        if (part == 0) intPh.push_back(t.text[0]);
        else if (part == 1) fracPh.push_back(t.text[0]);
        else ++expZeros;
      }
    }
  }
  const int frac = static_cast<int>(fracPh.size());

  Dec dec;
  int exponent = 0;
  if (std::isfinite(v) && v > 0) dec = dec15(v);
  if (s.exponent) {
    const int k = std::max<int>(1, static_cast<int>(intPh.size()));
    const bool engineering = k > 1 && std::find(intPh.begin(), intPh.end(), '#') != intPh.end();
    if (!dec.isZero()) {
      const int e10 = dec.exp - 1;
      auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
      exponent = engineering ? floorDiv(e10, k) * k : e10 - (k - 1);
      Dec m = dec;
      m.exp -= exponent;
      roundDec(m, frac);
      if (!m.isZero() && m.exp > k) {  // rounding carried into another digit
        exponent += engineering ? k : 1;
        m = dec;
        m.exp -= exponent;
        roundDec(m, frac);
      }
      dec = m;
    }
  } else {
    roundDec(dec, frac);
  }
  allZero = dec.isZero();

  std::string intStr = IntDigits(dec);
  // '0' placeholders beyond the digits show zeros, '?' ones blanks
  int zeros = 0, qs = 0;
  {
    const int n = static_cast<int>(intPh.size());
    const int len = static_cast<int>(intStr.size());
    int minDigits = 0;
    for (int j = 0; j < n; ++j)
      if (intPh[static_cast<std::size_t>(n - 1 - j)] == '0') minDigits = j + 1;
    zeros = std::max(0, minDigits - len);
    for (int j = std::max(len, minDigits); j < n; ++j)
      if (intPh[static_cast<std::size_t>(n - 1 - j)] == '?') ++qs;
  }
  intStr.insert(0, static_cast<std::size_t>(zeros), '0');
  if (s.thousands && intStr.size() > 3) {
    const char sep = decimalSep == ',' ? '.' : ',';
    std::string g;
    const std::size_t n = intStr.size();
    for (std::size_t i = 0; i < n; ++i) {
      g.push_back(intStr[i]);
      if ((n - 1 - i) % 3 == 0 && i + 1 < n) g.push_back(sep);
    }
    intStr.swap(g);
  }
  intStr.insert(0, static_cast<std::size_t>(qs), ' ');

  std::string fracStr(static_cast<std::size_t>(frac), '0');
  for (int i = 0; i < frac; ++i) fracStr[static_cast<std::size_t>(i)] = fracDigit(dec, i);
  for (int i = frac - 1; i >= 0; --i) {
    const char ph = fracPh[static_cast<std::size_t>(i)];
    if (ph == '0' || fracStr[static_cast<std::size_t>(i)] != '0') break;
    fracStr[static_cast<std::size_t>(i)] = ph == '?' ? ' ' : '\0';
  }

  std::string out;
  int part = 0, fracIndex = 0;
  bool intDone = false;
  for (const Token& t : s.toks) {
    switch (t.kind) {
      case Tk::Lit: out += t.text; break;
      case Tk::Digit:
        if (part == 0) {
          if (!intDone) out += intStr;
          intDone = true;
        } else if (part == 1) {
          const char c = fracStr[static_cast<std::size_t>(fracIndex++)];
          if (c) out.push_back(c);
        }
        break;
      case Tk::Point:
        if (!intDone) { out += intStr; intDone = true; }
        out.push_back(decimalSep);
        part = 1;
        break;
      case Tk::Percent: out.push_back('%'); break;
      case Tk::Exp:
        if (!intDone) { out += intStr; intDone = true; }
        out.push_back('E');
        appendExponent(out, exponent, expZeros, expPlus);
        part = 2;
        break;
      case Tk::Text: break;
      case Tk::General: break;
      default: break;
    }
  }
  return out;
}

// The fraction nearest to x (0 <= x) whose denominator is at most maxDen: the best
// rational approximation from the continued fraction and its semiconvergents.
void nearestFraction(double x, long long maxDen, long long& num, long long& den) {
  long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double a = x;
  for (int guard = 0; guard < 64; ++guard) {
    const double fl = std::floor(a);
    if (fl > 9e15) break;
    const auto ai = static_cast<long long>(fl);
    const long long q2 = q0 + ai * q1;
    if (q2 > maxDen) break;
    const long long p2 = p0 + ai * p1;
    p0 = p1; q0 = q1; p1 = p2; q1 = q2;
    const double rest = a - fl;
    if (rest < 1e-12) break;
    a = 1.0 / rest;
  }
  if (q1 == 0) {  // x is beyond what the first step could hold
    num = static_cast<long long>(std::llround(x));
    den = 1;
    return;
  }
  const long long k = (maxDen - q0) / q1;
  const long long pb = p0 + k * p1, qb = q0 + k * q1;
  const double e1 = std::fabs(x - static_cast<double>(p1) / static_cast<double>(q1));
  const double e2 = qb > 0 ? std::fabs(x - static_cast<double>(pb) / static_cast<double>(qb)) : e1 + 1;
  if (e2 < e1) {
    num = pb;
    den = qb;
  } else {
    num = p1;
    den = q1;
  }
}

// Placeholders filled with the digits of n: right-aligned (integer part, numerator) or
// left-aligned (denominator); '0' pads with zeros, '?' with blanks, '#' with nothing.
std::string fillPlaceholders(const std::string& ph, long long n, bool leftAligned, bool showZero) {
  std::string digits = n == 0 && !showZero ? std::string() : std::to_string(n);
  const std::size_t w = ph.size();
  std::string pad;
  for (std::size_t i = digits.size(); i < w; ++i) {
    const char p = leftAligned ? ph[i] : ph[w - 1 - i];
    if (p == '0') pad.push_back(leftAligned ? ' ' : '0');
    else if (p == '?') pad.push_back(' ');
  }
  if (n == 0 && !showZero && !ph.empty() && pad.empty()) return {};
  return leftAligned ? digits + pad : pad + digits;
}

// A fraction section (# ?/?, # ??/16, ?/?) for a ≥ 0 (the sign is the caller's).
std::string formatFractionSection(const Section& s, double a) {
  const auto& t = s.toks;
  std::size_t slash = 0;
  while (slash < t.size() && t[slash].kind != Tk::Slash) ++slash;
  // numerator: the digit placeholders right before the slash
  std::size_t numBegin = slash;
  while (numBegin > 0 && t[numBegin - 1].kind == Tk::Digit) --numBegin;
  // denominator: placeholders after the slash, or a fixed number written there
  std::size_t denEnd = slash + 1;
  std::string denPh;
  long long fixedDen = 0;
  if (denEnd < t.size() && t[denEnd].kind == Tk::Lit && !t[denEnd].text.empty() &&
      t[denEnd].text[0] >= '1' && t[denEnd].text[0] <= '9') {
    std::size_t n = 0;
    while (n < t[denEnd].text.size() && n < 9 && isDigitChar(t[denEnd].text[n])) ++n;
    fixedDen = std::stoll(t[denEnd].text.substr(0, n));
  } else {
    while (denEnd < t.size() && t[denEnd].kind == Tk::Digit) denPh += t[denEnd++].text;
  }
  // the integer part: digit placeholders before the numerator, apart from it
  std::size_t intEnd = numBegin;
  while (intEnd > 0 && t[intEnd - 1].kind != Tk::Digit) --intEnd;
  std::string intPh, numPh;
  for (std::size_t k = 0; k < intEnd; ++k)
    if (t[k].kind == Tk::Digit) intPh += t[k].text;
  for (std::size_t k = numBegin; k < slash; ++k) numPh += t[k].text;
  const bool hasInt = !intPh.empty();

  double whole = hasInt ? std::floor(a) : 0.0;
  const double frac = a - whole;
  long long num = 0, den = 1;
  if (fixedDen > 0) {
    den = fixedDen;
    num = std::llround(frac * static_cast<double>(den));
  } else {
    long long maxDen = 1;
    for (std::size_t i = 0; i < std::min<std::size_t>(denPh.size(), 9); ++i) maxDen *= 10;
    maxDen = std::max<long long>(1, maxDen - 1);
    nearestFraction(frac, maxDen, num, den);
  }
  if (hasInt && num >= den) {  // rounds up to the next whole number
    whole += 1;
    num = 0;
  }
  if (!(whole < 1e15)) return formatGeneral(a);
  const auto wholeInt = static_cast<long long>(whole);

  std::string out, fracPart;
  bool intDone = false;
  const std::size_t fracFrom = hasInt ? intEnd : numBegin;
  for (std::size_t k = 0; k < t.size(); ++k) {
    std::string& dst = k < fracFrom ? out : fracPart;
    if (k < fracFrom && t[k].kind == Tk::Digit) {
      if (!intDone) dst += fillPlaceholders(intPh, wholeInt, false, num == 0);
      intDone = true;
    } else if (k >= numBegin && k < slash) {
      if (k == numBegin) dst += fillPlaceholders(numPh, num, false, true);
    } else if (k == slash) {
      dst.push_back('/');
    } else if (k > slash && k < denEnd && fixedDen == 0) {
      if (k == slash + 1) dst += fillPlaceholders(denPh, den, true, true);
    } else if (t[k].kind == Tk::Lit) {
      dst += t[k].text;
    } else if (t[k].kind == Tk::Percent) {
      dst.push_back('%');
    }
  }
  if (hasInt && num == 0) {
    // a whole number: the fraction's place stays blank
    std::size_t chars = 0;
    for (unsigned char c : fracPart) chars += (c & 0xC0) != 0x80;
    fracPart.assign(chars, ' ');
  }
  return out + fracPart;
}

// Chinese numerals of an integer's digits ([DBNum1] lower case, [DBNum2] financial,
// [DBNum3] full-width digits with lower-case units), with the units 十百千 and 万亿.
std::string chineseInteger(std::string_view digits, int kind) {
  static const char* const kLower[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const char* const kUpper[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
  static const char* const kWide[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  static const char* const kLowerUnits[] = {"", "十", "百", "千"};
  static const char* const kUpperUnits[] = {"", "拾", "佰", "仟"};
  static const char* const kGroups[] = {"", "万", "亿", "万亿", "亿亿"};
  const char* const* num = kind == 2 ? kUpper : kind == 3 ? kWide : kLower;
  const char* const* units = kind == 2 ? kUpperUnits : kLowerUnits;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits == "0") return num[0];
  const std::size_t n = digits.size();
  if (n > 20) return std::string(digits);
  std::string out;
  bool pendingZero = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t pos = n - 1 - i;  // power of ten
    const int d = digits[i] - '0';
    if (d == 0) {
      pendingZero = true;
    } else {
      if (pendingZero && !out.empty()) out += num[0];
      pendingZero = false;
      out += num[d];
      out += units[pos % 4];
    }
    if (pos % 4 == 0 && pos > 0) {
      // the group's unit, when the group holds a digit
      bool any = false;
      for (std::size_t k = i + 1 >= 4 ? i + 1 - 4 : 0; k <= i; ++k)
        if (n - 1 - k < pos + 4 && digits[k] != '0') any = true;
      if (any) out += kGroups[pos / 4];
    }
  }
  return out;
}

// The digits of a shown number in Chinese numerals: the integer digits with units, the
// digits after the decimal separator one by one.
std::string toChineseNumerals(const std::string& shown, int kind, char decimalSep) {
  static const char* const kLower[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const char* const kUpper[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
  static const char* const kWide[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  const char* const* num = kind == 2 ? kUpper : kind == 3 ? kWide : kLower;
  const char group = decimalSep == ',' ? '.' : ',';
  std::string out;
  bool afterPoint = false, inExponent = false;
  std::size_t i = 0;
  while (i < shown.size()) {
    const char c = shown[i];
    if (isDigitChar(c)) {
      std::string run;
      while (i < shown.size() && (isDigitChar(shown[i]) ||
                                  (!afterPoint && shown[i] == group && i + 1 < shown.size() &&
                                   isDigitChar(shown[i + 1])))) {
        if (shown[i] != group) run.push_back(shown[i]);
        ++i;
      }
      if (afterPoint || inExponent) {
        for (char d : run) out += num[d - '0'];
      } else {
        out += chineseInteger(run, kind);
      }
      continue;
    }
    if (c == decimalSep) afterPoint = true;
    if (c == 'E') inExponent = true;
    out.push_back(c);
    ++i;
  }
  return out;
}

std::string renderText(const Section& s, std::string_view text) {
  std::string out;
  for (const Token& t : s.toks) {
    if (t.kind == Tk::Lit) out += t.text;
    else if (t.kind == Tk::Text) out += text;
  }
  return out;
}

}  // namespace

struct NumberFormat::Impl {
  std::string code;
  std::vector<Section> sections;
  bool general = true;
};

NumberFormat::NumberFormat(std::string_view code) : d(std::make_unique<Impl>()) {
  d->code = std::string(code);
  if (isGeneralFormat(code)) return;
  for (std::string_view sec : splitSections(code)) d->sections.push_back(parseSection(sec));
  d->general = d->sections.size() == 1 &&
               (d->sections[0].kind == SecKind::General || d->sections[0].kind == SecKind::Text) &&
               d->sections[0].toks.size() == 1 && d->sections[0].dbnum == 0 &&
               d->sections[0].condOp.empty();
}
NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(const NumberFormat& o) : d(std::make_unique<Impl>(*o.d)) {}
NumberFormat& NumberFormat::operator=(const NumberFormat& o) {
  if (this != &o) d = std::make_unique<Impl>(*o.d);
  return *this;
}
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

const std::string& NumberFormat::Code() const { return d->code; }
bool NumberFormat::isGeneral() const { return d->general; }
bool NumberFormat::IsDateTime() const {
  return !d->sections.empty() && d->sections[0].kind == SecKind::Date;
}

namespace {

// The section a number is shown with, and whether that section shows the minus sign
// itself (so the number is shown without one).
const Section* chooseSection(const std::vector<Section>& secs, double v, bool& signInSection) {
  signInSection = false;
  // numeric sections: the text section (4th, or a lone @ section) does not count
  std::size_t numeric = std::min<std::size_t>(secs.size(), 3);
  if (numeric == 2 && secs[1].kind == SecKind::Text) numeric = 1;
  const bool cond0 = !secs[0].condOp.empty();
  const bool cond1 = numeric >= 2 && !secs[1].condOp.empty();
  if (cond0 || cond1) {
    // Up to two conditions, tried in order; the rest goes to the section after them.
    // A section other than the first shows the number without its sign, as does a
    // first section kept for negative numbers ([<0]).
    std::size_t pick;
    if (cond0 && conditionHolds(secs[0].condOp, secs[0].condValue, v)) pick = 0;
    else if (cond1 && conditionHolds(secs[1].condOp, secs[1].condValue, v)) pick = 1;
    else if (cond0 && cond1) pick = numeric >= 3 ? 2 : 0;
    else if (cond0) pick = numeric >= 3 ? (v < 0 ? 1 : 2) : (numeric >= 2 ? 1 : 0);
    else pick = 0;
    signInSection = v < 0 && (pick > 0 || secs[pick].kind == SecKind::Literal ||
                              (secs[0].condOp == "<" && secs[0].condValue == 0));
    return &secs[pick];
  }
  if (v < 0 && numeric >= 2) {
    signInSection = true;
    return &secs[1];
  }
  if (v == 0 && numeric >= 3) return &secs[2];
  return &secs[0];
}

}  // namespace

std::string NumberFormat::Format(double v, char decimalSep, bool date1904) const {
  if (d->general || d->sections.empty() || !std::isfinite(v)) return formatGeneral(v, decimalSep);
  bool signInSection = false;
  const Section* s = chooseSection(d->sections, v, signInSection);
  const bool negative = v < 0 && !signInSection;
  const double a = std::fabs(v);
  std::string out;
  switch (s->kind) {
    case SecKind::Text:
      return formatGeneral(v, decimalSep);
    case SecKind::General:
      if (negative) out.push_back('-');
      for (const Token& t : s->toks) {
        if (t.kind == Tk::Lit) out += t.text;
        else if (t.kind == Tk::General) appendGeneral(out, a, decimalSep);
      }
      break;
    case SecKind::Fraction: {
      std::string body = formatFractionSection(*s, a);
      const bool zero = body.find_first_of("123456789") == std::string::npos;
      if (negative && !zero) out.push_back('-');
      out += body;
      break;
    }
    case SecKind::Literal:
      if (negative && !s->empty) out.push_back('-');
      out += renderText(*s, {});
      return out;
    case SecKind::Date:
      if (v < 0) return Overflow();
      return formatDate(*s, a, date1904);
    case SecKind::Number: {
      bool allZero = false;
      out = formatNumberSection(*s, a, decimalSep, allZero);
      if (negative && !allZero) out.insert(0, 1, '-');
      break;
    }
  }
  if (s->dbnum != 0) out = toChineseNumerals(out, s->dbnum, decimalSep);
  return out;
}

std::string NumberFormat::formatText(std::string_view text) const {
  const auto& secs = d->sections;
  if (secs.size() == 4) return renderText(secs[3], text);
  if (secs.size() == 1 && secs[0].kind == SecKind::Text) return renderText(secs[0], text);
  return std::string(text);
}

std::string formatNumber(double v, std::string_view code, char decimalSep, bool date1904) {
  if (isGeneralFormat(code)) return formatGeneral(v, decimalSep);
  return NumberFormat(code).Format(v, decimalSep, date1904);
}

}  // namespace sheet
