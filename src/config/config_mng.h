// The configuration manager: the viewer settings and the name of the language
// of the texts by identifier, read from the program folder's "Config.ini".
// The program only reads that file; Save exists for completeness.
#pragma once

#include <cstdint>
#include <string>

#include "config/profile_ini.h"

enum TViewerAlign : std::uint8_t { vaFixed, vaStretch };

struct TCfg_GroupTreeViewer {
  bool RememberLastFocusNode = true;
  bool FullRowSelect = false;
  bool operator==(const TCfg_GroupTreeViewer&) const = default;
};

struct TCfg_MTSubItemViewer {
  std::int32_t MaxColumn = 3;
  std::int32_t Height = 200;
  TViewerAlign Align = vaFixed;
  bool operator==(const TCfg_MTSubItemViewer&) const = default;
};

struct TCfg_CompareBar {
  std::int32_t MaxColumn = 6;
  bool XLine = true;
  bool YLine = false;
  bool operator==(const TCfg_CompareBar&) const = default;
};

struct TCfg_LastState {
  std::string GTNodeID;
  bool operator==(const TCfg_LastState&) const = default;
};

struct TCfg_CPKByGroupNodeForm {
  TIniDateTime FromTime = 0;
  TIniDateTime EndTime = 0;
  std::string Cols;
  bool operator==(const TCfg_CPKByGroupNodeForm&) const = default;
};

struct TConfigRec {
  TCfg_GroupTreeViewer GroupTreeViewer;
  TCfg_MTSubItemViewer MTSubItemViewer;
  TCfg_CompareBar CompareBar;
  TCfg_LastState LastState;
  std::int32_t OCPointMonitor = 7;
  std::string ActiveLanguage;
  TCfg_CPKByGroupNodeForm CPKByGroupNodeForm;
  bool operator==(const TConfigRec&) const = default;
};

// "Simplified Chinese" for 2052, "English" for every other id.
std::string defaultActiveLanguage(int systemLangId);

class TConfigMng {
 public:
  // Opens fileName and loads the record; systemLangId gives ActiveLanguage's default.
  TConfigMng(std::string fileName, int systemLangId);

  TConfigRec Config() const { return FConfigData; }
  void setConfig(const TConfigRec& value);  // copies the record in and saves it
  void Save();                              // throws EIniFileException on a failed write

  const std::string& FileName() const { return FIniFileObj.FileName(); }

  // The process-wide instance on the data folder's "Config.ini" (read only) with the system
  // language, made on first use.
  static TConfigMng& Instance();

 private:
  void Load(int systemLangId);

  ProfileIni FIniFileObj;
  TConfigRec FConfigData;
};
