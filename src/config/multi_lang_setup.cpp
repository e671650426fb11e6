#include "config/multi_lang_setup.h"

#include <filesystem>
#include <system_error>

#include "config/config_mng.h"
#include "config/multi_lang.h"
#include "config/program_data_dir.h"
#include "config/user_data_dir.h"

std::string rtLngFilePath() { return programDataFile("RTLng.sil"); }

std::string multiLangChanged(TMultiLangDataModule& module, const std::string& activeLanguage) {
  return module.setActiveLanguage(activeLanguage) ? std::string() : std::string(kLanguageNameError);
}

reason::Reason multiLangDataModuleCreateReason(TMultiLangDataModule& module, const std::string& silPath,
                                               const std::string& activeLanguage) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(silPath, ec)) {
    module.resetToBuiltIn();
    module.setActiveLanguage("Simplified Chinese");
    return {};
  }
  if (!module.setLanguageFile(silPath)) return module.lastReason();
  return module.setActiveLanguage(activeLanguage) ? reason::Reason() : reason::Reason(reason::Id::LanguageNameUnknown);
}

std::string multiLangDataModuleCreate(TMultiLangDataModule& module, const std::string& silPath,
                                      const std::string& activeLanguage) {
  return multiLangDataModuleCreateReason(module, silPath, activeLanguage).english();
}

reason::Reason multiLangDataModuleCreateReason() {
  return multiLangDataModuleCreateReason(multiLang(), rtLngFilePath(), TConfigMng::Instance().Config().ActiveLanguage);
}

std::string multiLangDataModuleCreate() { return multiLangDataModuleCreateReason().english(); }
