// Windows language ids and their abbreviated language names, and the system's
// default language id taken from the locale (LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include <string>
#include <string_view>

#include "config/user_data_dir.h"
#include "model/records.h"

inline constexpr int kLangIdCHS = 2052;  // Chinese (Simplified, PRC)
inline constexpr int kLangIdCHT = 1028;  // Chinese (Traditional, Taiwan)
inline constexpr int kLangIdENU = 1033;  // English (United States)

// The three-letter abbreviation ("CHS", "ENU"); empty for an id not in the table.
std::string langAbbreviation(int langId);

// The language id of a locale name such as "zh_CN.UTF-8" or "en_US@euro".
// An exact language_TERRITORY match first, then the language's main id; 1033
// for "C", "POSIX", empty and unknown names.
int langIdFromLocaleName(std::string_view localeName);

// The system default language id from the environment's locale variables.
int systemDefaultLangId(const TEnvLookup& env);
int systemDefaultLangId();  // from the real environment

// lkCHS <-> 2052, lkENU <-> 1033.
int lngKindToLangId(TLngKind kind);
TLngKind langIdToLngKind(int langId);  // 2052 -> lkCHS, anything else -> lkENU
