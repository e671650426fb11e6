// Language modules: a Qt translation file named after the program file with the
// language abbreviation as extension (capaview.ENU), in the program's data folder
// (ProgramDataDir: <prefix>/share/capaview/, or beside the program in the build
// tree). The built-in texts are Chinese.
//
// LoadLanguageModule looks for the module of a language id (the three-letter
// abbreviation first, then its first two letters), and when one loads it
// becomes the resource source through UseResourceModule. ReloadAllForms then
// lets every open window retranslate itself (QEvent::LanguageChange).
//
// Start-up (in main(), after the QApplication exists and the options dialog
// has been made, before the main window):
//   initConfigAtStartup();    // per-user folder, its sub-folders, program config
//   initLanguageAtStartup();  // public config decision, module, reload
// Run time (the options command, when the stored LngKind changed):
//   switchLanguage(newKind);
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

#include "model/records.h"

class QWidget;

// One loaded module. The translator reads from FData, which it keeps alive.
class TLanguageModule {
 public:
  static std::unique_ptr<TLanguageModule> Load(const QString& fileName);  // null on failure

  const QString& FileName() const { return FFileName; }
  QTranslator& Translator() { return FTranslator; }

 private:
  QString FFileName;
  QByteArray FData;
  QTranslator FTranslator;
};

// The file names tried for a language id, in order: "<path>.ENU", "<path>.EN".
// When the program file's name has an extension, it is replaced instead of
// appended to. Empty when the id has no abbreviation or the path no file name.
QStringList languageModuleFileNames(const QString& programFilePath, int langId);

// Loads the module of langId named after programFilePath (default: the running
// program's name in its data folder) and makes it the resource source. Returns
// the module, or nullptr when none loaded; then the current resource source stays.
TLanguageModule* LoadLanguageModule(int langId, const QString& programFilePath = QString());

// Makes module the resource source, releasing the module used before.
// A null module returns to the built-in texts.
void UseResourceModule(std::unique_ptr<TLanguageModule> module);

// The module in use, nullptr while the built-in texts are.
TLanguageModule* currentResourceModule();

// The texts by identifier (the report's labels, the chart legends) take the interface
// language, so that one window never mixes two languages.
void textsFollowInterface();

// Every open window retranslates now (the texts by identifier first).
void ReloadAllForms();
// One window (with its children) retranslates now.
void ReloadFormResources(QWidget* form);

// Start-up steps: the per-user folder with TempData/ and Log/, and the program
// folder's configuration.
void initConfigAtStartup();
// The start-up language decision (public Config.ini, or the system language
// written at once), then LoadLanguageModule and ReloadAllForms. Needs the
// QApplication. A failed write of the public file throws EIniFileException.
void initLanguageAtStartup();

// Start-up step 5: the texts-by-identifier module reads "RTLng.sil" and takes
// the configuration's ActiveLanguage; an error is shown in a message box and
// start-up goes on with the language as it was.
void createMultiLangDataModule(QWidget* parent = nullptr);

// The run-time switch of the options command. Loads the module of kind and
// reloads the forms. Switching to Chinese without a Chinese module returns to
// the built-in texts; switching to English without a module changes nothing.
// Returns true when the resource source changed.
bool switchLanguage(TLngKind kind, const QString& programFilePath = QString());
