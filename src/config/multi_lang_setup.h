// Creation and language change of the texts-by-identifier module
// (TMultiLangDataModule): the translation file "RTLng.sil" in the data folder,
// and the language named by the configuration manager's ActiveLanguage.
#pragma once

#include <string>

#include "util/reason.h"

class TMultiLangDataModule;

// The message when ActiveLanguage names no language of the module.
inline constexpr const char* kLanguageNameError =
    "Language name shall be included in LangNames property!";

// The translation file in the program's data folder: ProgramDataFile("RTLng.sil").
std::string RTLngFilePath();

// DataModuleCreate: without the translation file the built-in table stays with
// "Simplified Chinese" active; otherwise the file's table is loaded and Changed
// runs. Returns the error text to show (empty when all went well).
std::string MultiLangDataModuleCreate(TMultiLangDataModule& module, const std::string& silPath,
                                      const std::string& activeLanguage);

// Changed: makes activeLanguage the module's language. An unknown name keeps
// the language and returns kLanguageNameError; empty text on success.
std::string MultiLangChanged(TMultiLangDataModule& module, const std::string& activeLanguage);

// Both on the process-wide instances: MultiLang(), RTLngFilePath() and
// TConfigMng::Instance().Config().ActiveLanguage.
std::string MultiLangDataModuleCreate();
// The same with the error as data, for the interface language (english() is the text above).
reason::Reason MultiLangDataModuleCreateReason(TMultiLangDataModule& module, const std::string& silPath,
                                               const std::string& activeLanguage);
reason::Reason MultiLangDataModuleCreateReason();
