// The dialogs the main window's commands show, behind one small interface so that
// tests can answer them without a user.
#pragma once

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;
class TDialogFolder;

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // Empty string when the user cancels. Filters use Qt's "Name (*.ext);;..." form; the
  // first one is selected. Both dialogs start in the folder of TDialogFolder (the last
  // one chosen, else the user's documents folder) and remember the folder chosen.
  virtual QString GetOpenFileName(QWidget* parent, const QString& filter);
  virtual QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix);
  // The name to write to, as the commands ask for it: the save dialog's choice with
  // defaultSuffix added to a name without any, and, when that file exists already, the
  // question whether to replace it (No shows the dialog again). Empty when cancelled.
  QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix);
  virtual QMessageBox::StandardButton Ask(QWidget* parent, const QString& caption, const QString& text,
                                          QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);
  virtual void Show(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon);
  // Runs a modal dialog; returns its result (QDialog::Accepted / Rejected).
  virtual int Exec(QDialog* dialog);

  // The start folders of the file dialogs; defaultDialogFolder() unless set.
  void setFolder(TDialogFolder* folder) { FFolder = folder; }
  TDialogFolder& Folder() const;

 private:
  TDialogFolder* FFolder = nullptr;
};

// The process-wide dialogs used when nothing else is given.
TDialogs& defaultDialogs();

// Qt's own texts (standard buttons Yes/No/Cancel, file dialogs) follow the interface:
// Chinese loads Qt's qtbase_zh_CN translation, English loads none. Returns whether the
// Chinese translation is in use afterwards.
bool useStandardDialogLanguage(bool chinese);
