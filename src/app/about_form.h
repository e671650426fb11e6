// The about box: a borderless 570 x 328 picture with the maker's notice, its
// web links and the version. A click on the picture closes it; with Ctrl held
// down it also shows the per-user sample document's folder in the file manager.
#pragma once

#include <memory>

#include "config/gui/lu_base_form.h"

namespace Ui {
class TAboutForm;
}
class QLabel;

class TAboutForm : public TLuBaseForm {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* parent = nullptr);
  ~TAboutForm() override;

  QLabel* imgENU() const;
  QLabel* lblVer() const;
  QLabel* lblCompanyWebsite() const;
  QLabel* lblTechnologyWebsite() const;

 public Q_SLOTS:
  // The click of both pictures, the notice and the telephone label.
  void imgAboutClick(Qt::KeyboardModifiers modifiers);

 protected:
  void FormCreate();
  void retranslate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TAboutForm> ui;
};
