// A small INI profile file with the reading rules of the Windows profile
// functions: every access opens the file, nothing is cached between calls.
//
// Reading: sections and keys match without regard to ASCII case, values are
// trimmed and lose one pair of surrounding double quotes. Integers are decimal
// or "0x"/"0X" hexadecimal (32 bits, so 0xFFFFFFFF reads as -1); Booleans are
// integers, any non-zero value is true; date-times are text
// "yyyy-mm-dd hh:nn:ss" (a date alone is accepted). A missing file, section or
// key, or a value that cannot be read as its type, gives the default.
//
// Writing replaces or adds one key and keeps every other line of the file as it
// was. The file is written to a temporary file beside it and renamed over the
// old one; any failure throws EIniFileException "Unable to write to <path>".
// Text is UTF-8 (a leading byte order mark is skipped).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/reason.h"

using TIniDateTime = double;  // day count from 1899-12-30, as TDateTime

class EIniFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // what() is the English text; Why() the reason as data for the interface language.
  explicit EIniFileException(reason::Reason why) : std::runtime_error(why.english()), FWhy(std::move(why)) {}
  const reason::Reason& Why() const { return FWhy; }  // empty when made from a text

 private:
  reason::Reason FWhy;
};

class ProfileIni {
 public:
  explicit ProfileIni(std::string fileName);

  const std::string& FileName() const { return FFileName; }

  bool fileExists() const;
  bool sectionExists(std::string_view section) const;
  bool valueExists(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  std::int32_t readInteger(std::string_view section, std::string_view key,
                           std::int32_t def) const;
  bool readBool(std::string_view section, std::string_view key, bool def) const;
  TIniDateTime readDateTime(std::string_view section, std::string_view key,
                            TIniDateTime def) const;

  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
  void writeBool(std::string_view section, std::string_view key, bool value);
  void writeDateTime(std::string_view section, std::string_view key, TIniDateTime value);

 private:
  std::string FFileName;
};

// The value rules, usable on their own.
bool parseIniInteger(std::string_view text, std::int32_t& value);
bool parseIniDateTime(std::string_view text, TIniDateTime& value);
std::string formatIniDateTime(TIniDateTime value);
