#include "config/gui/lu_base_form.h"

#include <QEvent>

TLuBaseForm::TLuBaseForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  setObjectName(QStringLiteral("LuBaseForm"));
  setWindowTitle(QStringLiteral("LuBaseForm"));
  resize(825, 497);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  FormCreate();
}

void TLuBaseForm::FormCreate() { FFullScreen = false; }

void TLuBaseForm::ShowInTaskbar() {
  const bool wasVisible = isVisible();
  setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
  if (wasVisible) show();  // changing the flags hides the window
}

void TLuBaseForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  } else if (event->type() == QEvent::WindowStateChange && FFullScreen) {
    const Qt::WindowStates s = windowState();
    if ((s & Qt::WindowMaximized) && !(s & Qt::WindowFullScreen))
      setWindowState((s & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
  }
  QDialog::changeEvent(event);
}
