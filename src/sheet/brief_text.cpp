#include "sheet/brief_text.h"

namespace sheet {

namespace {

constexpr std::size_t kShownChars = 40;

std::string groupedCount(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::string briefQuote(std::string_view value) {
  std::string out = "\"";
  std::size_t chars = 0;
  std::size_t i = 0;
  for (; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    const bool lead = (c & 0xC0) != 0x80;
    if (lead) {
      if (chars == kShownChars) break;
      ++chars;
    }
    out.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
  }
  if (i == value.size()) return out + "\"";
  // count the characters of the rest without copying them
  for (; i < value.size(); ++i) chars += (static_cast<unsigned char>(value[i]) & 0xC0) != 0x80;
  out += "\xE2\x80\xA6\" (";  // …
  out += groupedCount(chars);
  out += chars == 1 ? " character)" : " characters)";
  return out;
}

}  // namespace sheet
