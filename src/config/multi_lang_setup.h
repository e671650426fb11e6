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

// The translation file in the program's data folder: programDataFile("RTLng.sil").
std::string rtLngFilePath();

// DataModuleCreate: without the translation file the built-in table stays with
// "Simplified Chinese" active; otherwise the file's table is loaded and Changed
// runs. Returns the error text to show (empty when all went well).
std::string multiLangDataModuleCreate(TMultiLangDataModule& module, const std::string& silPath,
                                      const std::string& activeLanguage);

// Changed: makes activeLanguage the module's language. An unknown name keeps
// the language and returns kLanguageNameError; empty text on success.
std::string multiLangChanged(TMultiLangDataModule& module, const std::string& activeLanguage);

// Both on the process-wide instances: multiLang(), rtLngFilePath() and
// TConfigMng::Instance().Config().ActiveLanguage.
std::string multiLangDataModuleCreate();
// The same with the error as data, for the interface language (english() is the text above).
reason::Reason multiLangDataModuleCreateReason(TMultiLangDataModule& module, const std::string& silPath,
                                               const std::string& activeLanguage);
reason::Reason multiLangDataModuleCreateReason();
