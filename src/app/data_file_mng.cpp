#include "app/data_file_mng.h"

#include <QFileInfo>

#include "app/dialogs.h"
#include "model/cpk_format.h"

TDataFileMng::TDataFileMng(QWidget* owner, TDialogs* dialogs)
    : FOwner(owner), FDialogs(dialogs), FWriter(&cpkfile::WriteDataFile) {}

QString TDataFileMng::FileFilter() { return QStringLiteral(".cpk (*.cpk)"); }

bool TDataFileMng::Open(QString AFileName, TDataFileRec& ResultData, QString* Error, QString* Warning) {
  if (Error) Error->clear();
  if (Warning) Warning->clear();
  if (AFileName.isEmpty()) AFileName = FDialogs->GetOpenFileName(FOwner, FileFilter());
  if (AFileName.isEmpty() || !QFileInfo(AFileName).isFile()) return false;
  // Read into a fresh record: a file that fails half-way leaves the document untouched.
  TDataFileRec loaded;
  std::string error, warning;
  if (!cpkfile::ReadDataFile(QFileInfo(AFileName).absoluteFilePath().toStdString(), loaded, warning, error)) {
    if (Error) *Error = QString::fromStdString(error);
    return false;
  }
  ResultData = std::move(loaded);
  if (Warning) *Warning = QString::fromStdString(warning);
  return true;
}

QString TDataFileMng::Save(const TDataFileRec& AFile, bool IsSaveAs, bool* Failed, QString* Error) {
  if (Failed) *Failed = false;
  QString name = QString::fromStdString(AFile.FileName);
  if (IsSaveAs || name.isEmpty()) name = FDialogs->GetSaveFileName(FOwner, FileFilter(), QStringLiteral("cpk"));
  if (name.isEmpty()) return QString();
  name = QFileInfo(name).absoluteFilePath();
  std::string error;
  if (!FWriter(name.toStdString(), AFile, error)) {
    if (Failed) *Failed = true;
    if (Error) *Error = QString::fromStdString(error);
    return QString();
  }
  return name;
}
