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

// Decimal digits of a value: value = 0.digits x 10^exp (digits without
// trailing zeros; empty for zero).
struct Dec {
  std::string digits;
  int exp = 0;
  bool IsZero() const { return digits.empty(); }
};

void StripTrailingZeros(Dec& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp = 0;
}

// Parses the output of to_chars(..., scientific): "d.ddde+XX" of a positive value.
Dec DecFromScientific(const char* b, const char* e) {
  Dec d;
  const char* p = b;
  for (; p < e && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  int x = 0;
  if (p < e) std::from_chars(p + 1 + (p[1] == '+'), e, x);
  d.exp = x + 1;
  StripTrailingZeros(d);
  return d;
}

// At most 15 significant digits: the shortest exact form when it is that short,
// otherwise the value rounded to 15 digits. v must be positive and finite.
Dec Dec15(double v, bool* exact = nullptr) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  Dec d = DecFromScientific(buf, r.ptr);
  if (d.digits.size() <= 15) {
    if (exact) *exact = true;
    return d;
  }
  if (exact) *exact = false;
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  return DecFromScientific(buf, r.ptr);
}

// Rounds half up to `frac` decimals.
void RoundDec(Dec& d, int frac) {
  if (d.IsZero()) return;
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
  StripTrailingZeros(d);
}

std::string IntDigits(const Dec& d) {
  if (d.IsZero() || d.exp <= 0) return {};
  std::string s = d.digits.substr(0, static_cast<std::size_t>(std::min<long>(d.exp, d.digits.size())));
  if (static_cast<long>(s.size()) < d.exp) s.append(static_cast<std::size_t>(d.exp) - s.size(), '0');
  return s;
}

char FracDigit(const Dec& d, int i) {
  const long idx = static_cast<long>(d.exp) + i;
  if (d.IsZero() || idx < 0 || idx >= static_cast<long>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(idx)];
}

void AppendExponent(std::string& out, int e, int minDigits, bool plusSign) {
  if (e < 0) out.push_back('-');
  else if (plusSign) out.push_back('+');
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e);
  const int n = static_cast<int>(r.ptr - buf);
  for (int i = n; i < minDigits; ++i) out.push_back('0');
  out.append(buf, r.ptr);
}

}  // namespace

bool GeneralIsExact(double v) {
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

void AppendGeneral(std::string& out, double v, char decimalSep) {
  if (std::isnan(v) || std::isinf(v)) {
    out += "#NUM!";
    return;
  }
  if (v == 0) {
    out.push_back('0');
    return;
  }
  if (v < 0) out.push_back('-');
  const Dec d = Dec15(std::fabs(v));
  const int e10 = d.exp - 1;  // exponent of the first digit
  if (e10 < -4 || e10 >= 15) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back(decimalSep);
      out.append(d.digits, 1, std::string::npos);
    }
    out.push_back('E');
    AppendExponent(out, e10, 2, true);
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

std::string FormatGeneral(double v, char decimalSep) {
  std::string s;
  AppendGeneral(s, v, decimalSep);
  return s;
}

bool IsGeneralFormat(std::string_view code) {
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

std::string BuiltinFormatCode(int id) {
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
};

bool IsDateLetter(char c) {
  switch (c) {
    case 'y': case 'Y': case 'm': case 'M': case 'd': case 'D':
    case 'h': case 'H': case 's': case 'S':
      return true;
    default:
      return false;
  }
}

bool StartsWithCI(std::string_view s, std::size_t i, std::string_view w) {
  if (s.size() - i < w.size()) return false;
  for (std::size_t k = 0; k < w.size(); ++k) {
    char c = s[i + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != w[k]) return false;
  }
  return true;
}

void AddLit(Section& s, std::string_view t) {
  if (!s.toks.empty() && s.toks.back().kind == Tk::Lit) s.toks.back().text += t;
  else s.toks.push_back({Tk::Lit, std::string(t), 0});
}

Section ParseSection(std::string_view c) {
  Section s;
  s.empty = c.empty();
  std::size_t i = 0;
  while (i < c.size()) {
    const char ch = c[i];
    if (ch == '"') {
      std::size_t j = c.find('"', i + 1);
      if (j == std::string_view::npos) j = c.size();
      AddLit(s, c.substr(i + 1, j - i - 1));
      i = j + 1;
    } else if (ch == '\\') {
      if (i + 1 < c.size()) {
        // keep a whole UTF-8 sequence together
        std::size_t n = 1;
        while (i + 1 + n < c.size() && (static_cast<unsigned char>(c[i + 1 + n]) & 0xC0) == 0x80) ++n;
        AddLit(s, c.substr(i + 1, n));
        i += 1 + n;
      } else {
        ++i;
      }
    } else if (ch == '_') {
      AddLit(s, " ");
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
        AddLit(s, sym);
      } else if (!in.empty() && (in.find_first_not_of("hH") == std::string_view::npos)) {
        s.toks.push_back({Tk::ElapsedH, {}, static_cast<int>(in.size())});
      } else if (!in.empty() && (in.find_first_not_of("mM") == std::string_view::npos)) {
        s.toks.push_back({Tk::ElapsedM, {}, static_cast<int>(in.size())});
      } else if (!in.empty() && (in.find_first_not_of("sS") == std::string_view::npos)) {
        s.toks.push_back({Tk::ElapsedS, {}, static_cast<int>(in.size())});
      }
      // colours, conditions, locale and calendar tags: ignored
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
    } else if (StartsWithCI(c, i, "general")) {
      s.toks.push_back({Tk::General, {}, 0});
      i += 7;
    } else if (StartsWithCI(c, i, "am/pm")) {
      s.toks.push_back({Tk::AmPm, std::string(c.substr(i, 5)), 0});
      s.ampm = true;
      i += 5;
    } else if (StartsWithCI(c, i, "a/p")) {
      s.toks.push_back({Tk::AmPm, std::string(c.substr(i, 3)), 0});
      s.ampm = true;
      i += 3;
    } else if (IsDateLetter(ch)) {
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
    } else {
      std::size_t n = 1;
      while (i + n < c.size() && (static_cast<unsigned char>(c[i + n]) & 0xC0) == 0x80) ++n;
      AddLit(s, c.substr(i, n));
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
        t = {Tk::Lit, "/", 0};
      } else if (t.kind == Tk::Comma) {
        // thousands when a digit placeholder of the integer part follows,
        // scaling when it ends the integer part, otherwise a literal comma
        std::size_t a = k + 1;
        while (a < s.toks.size() && s.toks[a].kind == Tk::Comma) ++a;
        const bool digitAfter = a < s.toks.size() && s.toks[a].kind == Tk::Digit;
        bool digitBefore = false;
        for (std::size_t b = k; b-- > 0;) {
          if (s.toks[b].kind == Tk::Comma) continue;
          digitBefore = s.toks[b].kind == Tk::Digit;
          break;
        }
        if (digitAfter && digitBefore && !seenPoint) {
          s.thousands = true;
          t.kind = Tk::Lit;
          t.text.clear();
        } else if (digitBefore) {
          ++s.scale;
          t.kind = Tk::Lit;
          t.text.clear();
        } else {
          t = {Tk::Lit, ",", 0};
        }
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

std::vector<std::string_view> SplitSections(std::string_view code) {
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
void CivilFromDays(long long z, int& y, int& m, int& d) {
  const civil::Date date = civil::dateFromDays(z);
  y = date.year;
  m = static_cast<int>(date.month);
  d = static_cast<int>(date.day);
}

void AppendInt(std::string& out, long long v, int minDigits) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
  if (v < 0) out.push_back('-');
  for (int i = static_cast<int>(r.ptr - buf); i < minDigits; ++i) out.push_back('0');
  out.append(buf, r.ptr);
}

std::string Overflow() { return std::string(8, '#'); }

std::string FormatDate(const Section& s, double v, bool date1904) {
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
    CivilFromDays(dayCount - 24107, y, mo, d);  // day 0 is 1904-01-01
    wd = static_cast<int>((dayCount + 5) % 7);
  } else {
    if (dayCount == 0) {
      y = 1900; mo = 1; d = 0;
    } else if (dayCount == 60) {
      y = 1900; mo = 2; d = 29;
    } else {
      // 1899-12-31 is day 0 up to day 59; from day 61 on the count is one ahead
      CivilFromDays(dayCount - (dayCount < 60 ? 25568 : 25569), y, mo, d);
    }
    wd = static_cast<int>((dayCount + 6) % 7);
  }

  std::string out;
  for (const Token& t : s.toks) {
    switch (t.kind) {
      case Tk::Lit: out += t.text; break;
      case Tk::Year:
        if (t.count <= 2) AppendInt(out, y % 100, 2); else AppendInt(out, y, 4);
        break;
      case Tk::Month:
        if (t.count <= 2) AppendInt(out, mo, t.count);
        else if (t.count == 3) out.append(kMonths[mo - 1], 3);
        else if (t.count == 4) out += kMonths[mo - 1];
        else out.push_back(kMonths[mo - 1][0]);
        break;
      case Tk::Day:
        if (t.count <= 2) AppendInt(out, d, t.count);
        else if (t.count == 3) out.append(kDays[wd], 3);
        else out += kDays[wd];
        break;
      case Tk::Hour: {
        int h = hour;
        if (s.ampm) h = h % 12 == 0 ? 12 : h % 12;
        AppendInt(out, h, std::min(t.count, 2));
        break;
      }
      case Tk::Minute: AppendInt(out, minute, std::min(t.count, 2)); break;
      case Tk::Second: AppendInt(out, second, std::min(t.count, 2)); break;
      case Tk::ElapsedH: AppendInt(out, dayCount * 24 + hour, t.count); break;
      case Tk::ElapsedM: AppendInt(out, (dayCount * 24 + hour) * 60 + minute, t.count); break;
      case Tk::ElapsedS: AppendInt(out, dayCount * 86400 + secs, t.count); break;
      case Tk::SubSec: {
        out.push_back('.');
        std::string digits;
        AppendInt(digits, sub, subDigits);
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
std::string FormatNumberSection(const Section& s, double v, char decimalSep, bool& allZero) {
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
  if (std::isfinite(v) && v > 0) dec = Dec15(v);
  if (s.exponent) {
    const int k = std::max<int>(1, static_cast<int>(intPh.size()));
    const bool engineering = k > 1 && std::find(intPh.begin(), intPh.end(), '#') != intPh.end();
    if (!dec.IsZero()) {
      const int e10 = dec.exp - 1;
      auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
      exponent = engineering ? floorDiv(e10, k) * k : e10 - (k - 1);
      Dec m = dec;
      m.exp -= exponent;
      RoundDec(m, frac);
      if (!m.IsZero() && m.exp > k) {  // rounding carried into another digit
        exponent += engineering ? k : 1;
        m = dec;
        m.exp -= exponent;
        RoundDec(m, frac);
      }
      dec = m;
    }
  } else {
    RoundDec(dec, frac);
  }
  allZero = dec.IsZero();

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
  for (int i = 0; i < frac; ++i) fracStr[static_cast<std::size_t>(i)] = FracDigit(dec, i);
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
        AppendExponent(out, exponent, expZeros, expPlus);
        part = 2;
        break;
      case Tk::Text: break;
      case Tk::General: break;
      default: break;
    }
  }
  return out;
}

std::string RenderText(const Section& s, std::string_view text) {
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
  if (IsGeneralFormat(code)) return;
  for (std::string_view sec : SplitSections(code)) d->sections.push_back(ParseSection(sec));
  d->general = d->sections.size() == 1 &&
               (d->sections[0].kind == SecKind::General || d->sections[0].kind == SecKind::Text) &&
               d->sections[0].toks.size() == 1;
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
bool NumberFormat::IsGeneral() const { return d->general; }
bool NumberFormat::IsDateTime() const {
  return !d->sections.empty() && d->sections[0].kind == SecKind::Date;
}

std::string NumberFormat::Format(double v, char decimalSep, bool date1904) const {
  if (d->general || d->sections.empty() || !std::isfinite(v)) return FormatGeneral(v, decimalSep);
  const auto& secs = d->sections;
  // numeric sections: the text section (4th, or a lone @ section) does not count
  const std::size_t numeric = std::min<std::size_t>(secs.size(), 3);
  const Section* s = &secs[0];
  bool signInSection = false;
  if (v < 0 && numeric >= 2 && !(numeric == 2 && secs[1].kind == SecKind::Text)) {
    s = &secs[1];
    signInSection = true;
  } else if (v == 0 && numeric >= 3) {
    s = &secs[2];
  }
  const bool negative = v < 0 && !signInSection;
  const double a = std::fabs(v);
  switch (s->kind) {
    case SecKind::General:
    case SecKind::Text:
    case SecKind::Fraction: {
      if (s->kind == SecKind::Text) return FormatGeneral(v, decimalSep);
      std::string out;
      if (negative) out.push_back('-');
      for (const Token& t : s->toks) {
        if (t.kind == Tk::Lit) out += t.text;
        else if (t.kind == Tk::General) AppendGeneral(out, a, decimalSep);
      }
      if (s->kind == SecKind::Fraction) {
        out.clear();
        if (negative) out.push_back('-');
        AppendGeneral(out, a, decimalSep);
      }
      return out;
    }
    case SecKind::Literal:
      return (negative && !s->empty ? "-" : "") + RenderText(*s, {});
    case SecKind::Date:
      if (v < 0) return Overflow();
      return FormatDate(*s, a, date1904);
    case SecKind::Number: {
      bool allZero = false;
      std::string body = FormatNumberSection(*s, a, decimalSep, allZero);
      if (negative && !allZero) body.insert(0, 1, '-');
      return body;
    }
  }
  return FormatGeneral(v, decimalSep);
}

std::string NumberFormat::FormatText(std::string_view text) const {
  const auto& secs = d->sections;
  if (secs.size() == 4) return RenderText(secs[3], text);
  if (secs.size() == 1 && secs[0].kind == SecKind::Text) return RenderText(secs[0], text);
  return std::string(text);
}

std::string FormatNumber(double v, std::string_view code, char decimalSep, bool date1904) {
  if (IsGeneralFormat(code)) return FormatGeneral(v, decimalSep);
  return NumberFormat(code).Format(v, decimalSep, date1904);
}

}  // namespace sheet
