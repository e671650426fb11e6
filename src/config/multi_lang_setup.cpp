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

std::string MultiLangDataModuleCreate(TMultiLangDataModule& module, const std::string& silPath,
                                      const std::string& activeLanguage) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(silPath, ec)) {
    module.ResetToBuiltIn();
    module.SetActiveLanguage("Simplified Chinese");
    return {};
  }
  if (!module.SetLanguageFile(silPath)) return module.LastError();
  return MultiLangChanged(module, activeLanguage);
}

std::string MultiLangDataModuleCreate() {
  return MultiLangDataModuleCreate(MultiLang(), RTLngFilePath(),
                                   TConfigMng::Instance().Config().ActiveLanguage);
}
