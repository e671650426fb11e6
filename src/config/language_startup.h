// The interface language chosen at start-up.
//
// An existing public configuration file decides by its LngKind (lkCHS -> 2052,
// lkENU -> 1033; a file without the key reads as lkENU). Without the file the
// system language decides: 2052 only for Simplified Chinese (zh_CN), 1033 for
// every other language, and that kind is written to the file at once.
// A stored kind other than 0 or 1 keeps the built-in (Chinese) interface.
#pragma once

#include <optional>

#include "config/public_config.h"
#include "model/records.h"

struct TStartupLanguage {
  int LangId = 0;                      // the language module to load
  TLngKind LngKind = lkENU;            // the kind to store when StoreLngKind
  bool StoreLngKind = false;           // true on a first start (no public file)
};

// storedLngKind: the low byte read from the existing public file, or nullopt
// when that file does not exist.
TStartupLanguage decideStartupLanguage(std::optional<int> storedLngKind, int systemLangId);

// Runs the decision on a public configuration: reads it when its file exists,
// otherwise writes the decided kind (which creates the file). Returns the
// language id. A failed write throws EIniFileException.
int applyStartupLanguage(TPublicConfig& config, int systemLangId);
