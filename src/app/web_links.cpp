#include "app/web_links.h"

#include <QCoreApplication>

#include "app/about_form.h"
#include "app/self_lib.h"

QString CompanyName() { return QStringLiteral("Capaview Project"); }

QString VersionLabelText() {
  return QCoreApplication::translate("TAboutForm", "版本号：%1")
      .arg(GetFileVersionText(QCoreApplication::applicationFilePath(), 3));
}

void ExecuteAbout(QWidget* owner) {
  TAboutForm form(owner);
  form.exec();
}

void ExecuteFeedback() { ShellOpen(QString::fromLatin1(kFeedbackUrl)); }

void ExecuteAdvertisingClick() { ShellOpen(QString::fromLatin1(kProductUrl)); }

void ExecuteCompanyLink() { ShellOpen(QString::fromLatin1(kCompanyUrl)); }

void ExecuteCheckUpdate() {}
