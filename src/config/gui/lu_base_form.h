// The common base of the program's dialogs.
//
// FullScreen: when true, maximising the window makes it cover the whole
// screen. ShowInTaskbar: the window becomes a top-level window of its own
// (with its own task-bar button where the window manager shows one).
// Every language change calls the virtual retranslate(); dialogs made from a
// .ui file call their ui.retranslateUi(this) there.
#pragma once

#include <QDialog>

class TLuBaseForm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(bool FullScreen READ FullScreen WRITE setFullScreen)

 public:
  explicit TLuBaseForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  bool FullScreen() const { return FFullScreen; }
  void setFullScreen(bool value) { FFullScreen = value; }

  void ShowInTaskbar();

 protected:
  // The creation step of the base: FFullScreen <- false. The constructor runs it.
  void FormCreate();
  // Called on every QEvent::LanguageChange.
  virtual void retranslate() {}

  void changeEvent(QEvent* event) override;

 private:
  bool FFullScreen = false;
};
