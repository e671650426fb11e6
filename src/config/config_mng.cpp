#include "config/config_mng.h"

#include "config/lang_ids.h"
#include "config/program_data_dir.h"

std::string DefaultActiveLanguage(int systemLangId) {
  return systemLangId == kLangIdCHS ? "Simplified Chinese" : "English";
}

TConfigMng::TConfigMng(std::string fileName, int systemLangId) : FIniFileObj(std::move(fileName)) {
  Load(systemLangId);
}

void TConfigMng::Load(int systemLangId) {
  const ProfileIni& ini = FIniFileObj;
  TConfigRec r;
  r.MTSubItemViewer.MaxColumn = ini.ReadInteger("MTSubItemViewer", "MaxColumn", 3);
  r.MTSubItemViewer.Height = ini.ReadInteger("MTSubItemViewer", "Height", 200);
  r.MTSubItemViewer.Align =
      ini.ReadInteger("MTSubItemViewer", "Align", vaFixed) == vaStretch ? vaStretch : vaFixed;
  r.GroupTreeViewer.RememberLastFocusNode =
      ini.ReadBool("GroupTreeViewer", "RememberLastFocusNode", true);
  r.GroupTreeViewer.FullRowSelect = ini.ReadBool("GroupTreeViewer", "SelectRow", false);
  r.CompareBar.MaxColumn = ini.ReadInteger("CompareBar", "MaxColumn", 6);
  r.CompareBar.XLine = ini.ReadBool("CompareBar", "XLine", true);
  r.CompareBar.YLine = ini.ReadBool("CompareBar", "YLine", false);
  r.LastState.GTNodeID = ini.ReadString("LastState", "GTNodeID", "");
  r.OCPointMonitor = ini.ReadInteger("Normal", "OCPointMonitor", 7);
  r.CPKByGroupNodeForm.FromTime = ini.ReadDateTime("CPKByGroupNodeForm", "FromTime", 0);
  r.CPKByGroupNodeForm.EndTime = ini.ReadDateTime("CPKByGroupNodeForm", "EndTime", 0);
  r.CPKByGroupNodeForm.Cols = ini.ReadString("CPKByGroupNodeForm", "Cols", "");
  r.ActiveLanguage = ini.ReadString("Normal", "ActiveLanguage", DefaultActiveLanguage(systemLangId));
  FConfigData = r;
}

void TConfigMng::SetConfig(const TConfigRec& value) {
  FConfigData = value;
  Save();
}

void TConfigMng::Save() {
  const TConfigRec& r = FConfigData;
  ProfileIni& ini = FIniFileObj;
  ini.WriteBool("GroupTreeViewer", "RememberLastFocusNode", r.GroupTreeViewer.RememberLastFocusNode);
  ini.WriteBool("GroupTreeViewer", "SelectRow", r.GroupTreeViewer.FullRowSelect);
  ini.WriteInteger("MTSubItemViewer", "MaxColumn", r.MTSubItemViewer.MaxColumn);
  ini.WriteInteger("MTSubItemViewer", "Height", r.MTSubItemViewer.Height);
  ini.WriteInteger("MTSubItemViewer", "Align", r.MTSubItemViewer.Align);
  ini.WriteInteger("CompareBar", "MaxColumn", r.CompareBar.MaxColumn);
  ini.WriteBool("CompareBar", "XLine", r.CompareBar.XLine);
  ini.WriteBool("CompareBar", "YLine", r.CompareBar.YLine);
  ini.WriteString("LastState", "GTNodeID", r.LastState.GTNodeID);
  ini.WriteInteger("Normal", "OCPointMonitor", r.OCPointMonitor);
  ini.WriteString("Normal", "ActiveLanguage", r.ActiveLanguage);
  ini.WriteDateTime("CPKByGroupNodeForm", "FromTime", r.CPKByGroupNodeForm.FromTime);
  ini.WriteDateTime("CPKByGroupNodeForm", "EndTime", r.CPKByGroupNodeForm.EndTime);
  ini.WriteString("CPKByGroupNodeForm", "Cols", r.CPKByGroupNodeForm.Cols);
}

TConfigMng& TConfigMng::Instance() {
  static TConfigMng instance(ProgramDataFile("Config.ini"), SystemDefaultLangId());
  return instance;
}
