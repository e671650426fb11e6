// Opens and saves documents (.cpk) for the main window, asking for file names
// through the dialogs when it needs one.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "model/records.h"
#include "util/reason.h"

class QWidget;
class TDialogs;

class TDataFileMng {
 public:
  TDataFileMng(QWidget* owner, TDialogs* dialogs);

  // Reads a document into ResultData. An empty AFileName shows the open dialog.
  // ResultData is replaced only when the whole file was read; on failure it is left
  // exactly as it was and Error (when given) says why (empty for a cancelled dialog or a
  // missing file). Warning (when given) is set when the file's XML was damaged and it was
  // read as far as it goes: it names the file, where it is damaged and the rows read.
  // Both are data for ReasonText (the interface language) or english().
  bool Open(QString AFileName, TDataFileRec& ResultData, reason::Reason* Error = nullptr,
            reason::Reason* Warning = nullptr);

  // Writes AFile and returns the name written. A named document is written without a
  // dialog unless IsSaveAs. Returns "" when the user cancelled the dialog (Failed false)
  // or when writing failed (Failed true, Error says why); the old file is then intact.
  QString Save(const TDataFileRec& AFile, bool IsSaveAs, bool* Failed = nullptr, reason::Reason* Error = nullptr);

  static QString fileFilter();

  // Writes a document file; replaceable so tests can make a write fail.
  using TWriter = std::function<bool(const std::string& path, const TDataFileRec& rec, reason::Reason& error)>;
  void setWriter(TWriter writer) { FWriter = std::move(writer); }

 private:
  QWidget* FOwner;
  TDialogs* FDialogs;
  TWriter FWriter;
};
