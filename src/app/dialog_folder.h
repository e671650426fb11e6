// Where the window's file dialogs start (open, save, import, export).
//
// They start in the folder last chosen in any of them, remembered across runs in
// the per-user Config.ini (section "FileDialogs", key "LastFolder"). Before the
// user has chosen anything, or when the remembered folder is gone, they start in
// the user's documents folder (QStandardPaths::DocumentsLocation), else the home
// folder.
#pragma once

#include <QString>
#include <string>

#include "config/profile_ini.h"

class TDialogFolder {
 public:
  TDialogFolder(std::string iniFileName, QString documentsFolder);

  QString startFolder() const;
  // Remembers the folder of a chosen file. Remembering is a convenience: a
  // failed write of the file is not reported.
  void Remember(const QString& chosenFile);

 private:
  ProfileIni FIni;
  QString FDocuments;
};

// The process-wide instance on UserDataDir() + "Config.ini" and the user's documents folder.
TDialogFolder& defaultDialogFolder();
