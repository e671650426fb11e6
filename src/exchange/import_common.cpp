#include "exchange/import_common.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace exchange {

std::string ImportBudget::TooLargeMessage() {
  return "the workbook is too large (its cells and texts need more than " +
         std::to_string(kImportMaxBytes >> 20) + " MiB)";
}

void AppendCodepoint(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendLatin1(std::string& out, const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] < 0x80)
      out.push_back(static_cast<char>(p[i]));
    else
      AppendCodepoint(out, p[i]);
  }
}

void AppendUtf16Le(std::string& out, const std::uint8_t* p, std::size_t nChars) {
  for (std::size_t i = 0; i < nChars; ++i) {
    std::uint32_t u = p[2 * i] | (p[2 * i + 1] << 8);
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < nChars) {
      std::uint32_t lo = p[2 * i + 2] | (p[2 * i + 3] << 8);
      if (lo >= 0xDC00 && lo < 0xE000) {
        AppendCodepoint(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        ++i;
        continue;
      }
    }
    if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;  // lone surrogate
    AppendCodepoint(out, u);
  }
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
      return false;
    i += len;
  }
  return true;
}

CodepageConverter::CodepageConverter(int codepage) { SetCodepage(codepage); }

CodepageConverter::~CodepageConverter() {
  if (cd_) iconv_close(static_cast<iconv_t>(cd_));
}

bool CodepageConverter::SetCharset(const char* name) {
  if (cd_) iconv_close(static_cast<iconv_t>(cd_));
  cd_ = nullptr;
  latin1_ = true;
  iconv_t cd = iconv_open("UTF-8", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  cd_ = cd;
  latin1_ = false;
  return true;
}

void CodepageConverter::SetCodepage(int codepage) {
  std::string name;
  switch (codepage) {
    case 367:
    case 1200:  // UTF-16 marker of BIFF8; 8-bit texts there are Latin-1
    case 28591:
      name.clear();
      break;
    case 10000:
    case 32768:
      name = "MACINTOSH";
      break;
    case 32769:
      name = "CP1252";
      break;
    case 936:
      name = "GBK";
      break;
    case 950:
      name = "BIG5";
      break;
    case 932:
      name = "CP932";
      break;
    case 949:
      name = "CP949";
      break;
    case 65001:
      name = "UTF-8";
      break;
    default:
      if (codepage >= 437 && codepage <= 1258) name = "CP" + std::to_string(codepage);
      break;
  }
  if (name.empty() || !SetCharset(name.c_str())) {
    if (cd_) iconv_close(static_cast<iconv_t>(cd_));
    cd_ = nullptr;
    latin1_ = true;
  }
}

void CodepageConverter::Append(std::string& out, const std::uint8_t* p, std::size_t n) {
  bool ascii = true;
  for (std::size_t i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
  if (ascii) {
    out.append(reinterpret_cast<const char*>(p), n);
    return;
  }
  if (latin1_ || !cd_) {
    AppendLatin1(out, p, n);
    return;
  }
  auto cd = static_cast<iconv_t>(cd_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(p));
  std::size_t inLeft = n;
  std::vector<char> buf(n * 4 + 16);
  while (inLeft > 0) {
    char* o = buf.data();
    std::size_t oLeft = buf.size();
    std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf.data(), buf.size() - oLeft);
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // An invalid or truncated sequence: one replacement character, then go on.
      AppendCodepoint(out, 0xFFFD);
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
}

std::string_view BuiltinFormatCode(int id) {
  switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "\"$\"#,##0_);\\(\"$\"#,##0\\)";
    case 6: return "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)";
    case 7: return "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)";
    case 8: return "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)";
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
    // East Asian (Simplified Chinese) date and time formats
    case 27: case 36: case 50: case 57: return "yyyy\"年\"m\"月\"";
    case 28: case 29: case 54: return "m\"月\"d\"日\"";
    case 30: return "m-d-yy";
    case 31: return "yyyy\"年\"m\"月\"d\"日\"";
    case 32: return "h\"时\"mm\"分\"";
    case 33: return "h\"时\"mm\"分\"ss\"秒\"";
    case 34: case 55: return "AM/PM h\"时\"mm\"分\"";
    case 35: case 56: return "AM/PM h\"时\"mm\"分\"ss\"秒\"";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 41: return "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)";
    case 42: return "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)";
    case 43: return "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)";
    case 44: return "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    case 51: case 52: case 53: case 58: return "yyyy\"年\"m\"月\"d\"日\"";
    default: return "General";
  }
}

std::uint8_t ErrorCodeOfText(std::string_view t) {
  if (t == "#NULL!") return 0x00;
  if (t == "#DIV/0!") return 0x07;
  if (t == "#VALUE!") return 0x0F;
  if (t == "#REF!") return 0x17;
  if (t == "#NAME?") return 0x1D;
  if (t == "#NUM!") return 0x24;
  return 0x2A;
}

}  // namespace exchange
