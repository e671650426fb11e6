#include "config/multi_lang_setup.h"

#include <filesystem>
#include <system_error>

#include "config/config_mng.h"
#include "config/multi_lang.h"
#include "config/program_data_dir.h"
#include "config/user_data_dir.h"

std::string RTLngFilePath() { return ProgramDataFile("RTLng.sil"); }

std::string MultiLangChanged(TMultiLangDataModule& module, const std::string& activeLanguage) {
  return module.SetActiveLanguage(activeLanguage) ? std::string() : std::string(kLanguageNameError);
}

reason::Reason MultiLangDataModuleCreateReason(TMultiLangDataModule& module, const std::string& silPath,
                                               const std::string& activeLanguage) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(silPath, ec)) {
    module.ResetToBuiltIn();
    module.SetActiveLanguage("Simplified Chinese");
    return {};
  }
  if (!module.SetLanguageFile(silPath)) return module.LastReason();
  return module.SetActiveLanguage(activeLanguage) ? reason::Reason() : reason::Reason(reason::Id::LanguageNameUnknown);
}

std::string MultiLangDataModuleCreate(TMultiLangDataModule& module, const std::string& silPath,
                                      const std::string& activeLanguage) {
  return MultiLangDataModuleCreateReason(module, silPath, activeLanguage).english();
}

reason::Reason MultiLangDataModuleCreateReason() {
  return MultiLangDataModuleCreateReason(MultiLang(), RTLngFilePath(), TConfigMng::Instance().Config().ActiveLanguage);
}

std::string MultiLangDataModuleCreate() { return MultiLangDataModuleCreateReason().english(); }
