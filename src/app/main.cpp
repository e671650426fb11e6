// Capaview: start-up of the window, or the command-line front for batch use.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <exception>

#include "app/cli.h"
#include "app/dialogs.h"
#include "app/main_form.h"
#include "config/gui/analysis_option_form.h"
#include "config/gui/language_module.h"
#include "sheet/gui/spread_sheet.h"

namespace {

// Shows what escapes an event handler instead of ending the program.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      QMessageBox::critical(activeWindow(), applicationName(), QString::fromUtf8(e.what()));
    } catch (...) {
      QMessageBox::critical(activeWindow(), applicationName(), QStringLiteral("Unknown error"));
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int cli = runCommandLine(argc, argv);
  if (cli >= 0) return cli;

  TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Capaview"));
  // The window belongs to the installed desktop entry and shows the program's icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(CAPAVIEW_APP_ID));
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/appicon/%1.png").arg(size));
  QApplication::setWindowIcon(icon);

  // Module initialisation: the per-user folder with its sub-folders, the program's
  // configuration, the single options dialog; then the interface language.
  initConfigAtStartup();
  TAnalysisOptionForm* options = createAnalysisOptionForm();
  try {
    initLanguageAtStartup();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Capaview"), QString::fromUtf8(e.what()));
  }
  // Qt's standard buttons and file dialogs in the interface language (built-in texts are Chinese).
  useStandardDialogLanguage(currentResourceModule() == nullptr);
  createMultiLangDataModule();

  int rc = 0;
  {
    TMainForm form(options, nullptr, nullptr, false);
    // A document named on the command line opens instead of the sample.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) form.FInitialFile = args.at(1);
    form.FormCreate();

    // Without a window manager (a bare X server) maximising does nothing: take the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    form.activateWindow();
    form.shtDataInput()->goToFirstCell();  // the user can type at once
    rc = app.exec();
  }
  freeAnalysisOptionForm();
  return rc;
}
