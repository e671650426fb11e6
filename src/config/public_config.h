// The public configuration: UserDataDir() + "Config.ini", section "Normal",
// key "LngKind" (default 1 = lkENU; the low byte of the integer is taken).
// Every read goes to the file, every write is written at once.
#pragma once

#include <string>

#include "config/profile_ini.h"
#include "model/records.h"

struct TPublicConfigRec {
  TLngKind LngKind = lkENU;
};

class TPublicConfig {
 public:
  explicit TPublicConfig(std::string fileName);

  TPublicConfigRec Data() const;
  void SetData(const TPublicConfigRec& value);  // throws EIniFileException on a failed write

  bool fileExists() const { return FIniObj.fileExists(); }
  const std::string& FileName() const { return FIniObj.FileName(); }

  // The process-wide instance on UserDataDir() + "Config.ini", made on first use.
  static TPublicConfig& Instance();

 private:
  ProfileIni FIniObj;
};
