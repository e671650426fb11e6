// The program's one UTF-8 conversion: decoding, validation, and the way to and from UTF-16.
// Malformed input never stops a conversion: each bad byte stands for U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Appends the UTF-8 form of a code point (surrogates and values past U+10FFFF as U+FFFD).
void appendCodepoint(std::string& out, char32_t cp);

// Decodes the character at s[i] and moves i past it. A malformed sequence (bad lead or
// continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short) gives U+FFFD
// and moves i by one byte.
char32_t next(std::string_view s, std::size_t& i);

// Whether s is well-formed UTF-8.
bool isValid(std::string_view s);

std::u16string toUtf16(std::string_view s);
// From UTF-16 units; a lone surrogate becomes U+FFFD.
std::string fromUtf16(std::u16string_view s);
// From nChars little-endian UTF-16 units at p, appended to out.
void appendUtf16Le(std::string& out, const std::uint8_t* p, std::size_t nChars);

// The length of s in UTF-16 units (what Excel counts in a sheet name).
std::size_t utf16Length(std::string_view s);
// The longest prefix of s with at most maxBytes bytes that does not split a character.
std::size_t prefixBytes(std::string_view s, std::size_t maxBytes);

}  // namespace utf8
