// The main window's control charts: the switch in the run-chart area (kept per user, by
// keyboard too) and the sixpack window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <functional>

#include "app/dialogs.h"
#include "app/main_form.h"
#include "charts/gui/chart_widget.h"
#include "charts/gui/control_chart.h"
#include "charts/gui/sixpack_window.h"
#include "config/gui/analysis_option_form.h"
#include "config/user_data_dir.h"

namespace {

// Dialogs that never block: every question cancelled, every message noted.
class TQuietDialogs : public TDialogs {
 public:
  QStringList shown;
  QString GetOpenFileName(QWidget*, const QString&) override { return {}; }
  QString GetSaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
  QMessageBox::StandardButton Ask(QWidget*, const QString&, const QString& text, QMessageBox::StandardButtons,
                                  QMessageBox::Icon) override {
    shown << text;
    return QMessageBox::Cancel;
  }
  void Show(QWidget*, const QString&, const QString& text, QMessageBox::Icon) override { shown << text; }
  // The options dialog: cancelled unless a test answers for the user.
  std::function<int(QDialog*)> exec;
  int Exec(QDialog* d) override { return exec ? exec(d) : QDialog::Rejected; }
};

// Three subgroups of 3 (the document's settings), the last mean far above the others.
const char* kDoc =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><CapaviewFileData><Config USL_E=\"-1\" USL_V=\"20\" Target_E=\"0\" "
    "Target_V=\"1\" LSL_E=\"-1\" LSL_V=\"0\" SubGroupSize=\"3\" DataGroupSize=\"0\" SampleSize=\"3\" DecimalSize=\"2\" "
    "CalculateSTDKind=\"1\" LngKind=\"0\"/><Cells><ColCount>1</ColCount><RowCount>9</RowCount>"
    "<Item R0=\"5\" R1=\"6\" R2=\"5.5\" R3=\"5.2\" R4=\"5.8\" R5=\"5.4\" R6=\"9\" R7=\"9.5\" R8=\"9.2\">C0</Item>"
    "</Cells></CapaviewFileData>";

class MainFormControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    qputenv("APPDATA", tmp.filePath("appdata").toUtf8());
    // The per-user folder is fixed at its first use in the process; make sure it is there.
    QDir().mkpath(QString::fromStdString(UserDataDir()));
    QFile::remove(QString::fromStdString(UserDataDir() + "Config.ini"));
    options = std::make_unique<TAnalysisOptionForm>();
    form = MakeForm();
  }
  std::unique_ptr<TMainForm> MakeForm() {
    auto f = std::make_unique<TMainForm>(options.get(), &dialogs, nullptr, false);
    f->FormCreate();
    return f;
  }
  void OpenDoc() {
    const QString p = tmp.filePath("doc.cpk");
    std::ofstream(p.toStdString(), std::ios::binary) << kDoc;
    ASSERT_TRUE(form->openDocument(p, false));
  }

  QTemporaryDir tmp;
  TQuietDialogs dialogs;
  std::unique_ptr<TAnalysisOptionForm> options;
  std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormControlTest, SwitchShowsTheControlChartsAndIsRememberedPerUser) {
  OpenDoc();
  form->action("actCalculateCPK")->trigger();
  EXPECT_FALSE(form->controlChartsShown());  // the run chart until the user switches
  form->btnControlCharts()->click();
  ASSERT_TRUE(form->controlChartsShown());
  const TControlChartModel& m = form->chtControl()->Model();
  ASSERT_EQ(m.Status, ccsDrawn);
  EXPECT_EQ(m.Primary.Kind, cckXBar);
  EXPECT_EQ(m.Dispersion.Kind, cckRange);  // the document's method 1 is the range method
  EXPECT_EQ(m.Primary.Points.size(), 3u);
  EXPECT_NEAR(m.Primary.Points[2], 9.233333333333333, 1e-12);

  // A new window (the next start) shows what the user chose last.
  EXPECT_TRUE(form->btnControlCharts()->defaultAction()->isChecked());
  EXPECT_TRUE(MakeForm()->controlChartsShown());
  form->btnRunChart()->click();
  EXPECT_FALSE(form->controlChartsShown());
  EXPECT_FALSE(MakeForm()->controlChartsShown());
}

// The "σ zones" button beside the switch is the document's ControlZones: it changes the
// document and redraws the charts, is saved with it and comes back with it, and is the same
// setting as the options dialog's checkbox both ways.
TEST_F(MainFormControlTest, SigmaZonesButtonIsTheDocumentsSetting) {
  OpenDoc();
  form->btnControlCharts()->click();
  ASSERT_TRUE(form->controlChartsShown());
  QAction* zones = form->action("actSigmaZones");
  ASSERT_NE(zones, nullptr);
  EXPECT_FALSE(zones->text().isEmpty());
  EXPECT_FALSE(zones->isChecked());
  EXPECT_TRUE(form->chtControl()->Model().Primary.Zones.empty());
  EXPECT_FALSE(form->windowTitle().contains(QLatin1Char('*')));
  zones->trigger();
  EXPECT_EQ(form->chtControl()->Model().Status, ccsDrawn);
  EXPECT_EQ(form->chtControl()->Model().Primary.Zones.size(), 4u);
  EXPECT_TRUE(form->windowTitle().contains(QLatin1Char('*')));  // a change to save
  // The options dialog shows it checked (its Cancel changes nothing).
  form->action("actAnalysisOption")->trigger();
  EXPECT_TRUE(options->Data().ControlZones);
  EXPECT_TRUE(zones->isChecked());

  // Saved, and back on in the next window that opens the document.
  form->action("actSaveToFile")->trigger();
  EXPECT_FALSE(form->windowTitle().contains(QLatin1Char('*')));
  QFile saved(tmp.filePath("doc.cpk"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("ControlZones=\"-1\""));
  saved.close();
  // The next start: a new window and options dialog, with nothing of the setting left over.
  form.reset();
  options = std::make_unique<TAnalysisOptionForm>();
  form = MakeForm();
  QAction* again = form->action("actSigmaZones");
  EXPECT_FALSE(again->isChecked());
  ASSERT_TRUE(form->openDocument(tmp.filePath("doc.cpk"), false));
  EXPECT_TRUE(again->isChecked());
  ASSERT_TRUE(form->controlChartsShown());  // remembered from the window before
  EXPECT_EQ(form->chtControl()->Model().Primary.Zones.size(), 4u);

  // Unchecked in the options dialog: the button follows, and the charts lose their zones.
  dialogs.exec = [](QDialog* d) {
    d->findChild<QCheckBox*>(QStringLiteral("chkZones"))->setChecked(false);
    return int(QDialog::Accepted);
  };
  form->action("actAnalysisOption")->trigger();
  EXPECT_FALSE(again->isChecked());
  EXPECT_TRUE(form->chtControl()->Model().Primary.Zones.empty());
}

TEST_F(MainFormControlTest, KeyboardReachesTheSwitch) {
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
  QTest::keyClick(focus, Qt::Key_2, Qt::ControlModifier);
  EXPECT_TRUE(form->controlChartsShown());
  focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
  QTest::keyClick(focus, Qt::Key_1, Qt::ControlModifier);
  EXPECT_FALSE(form->controlChartsShown());
  // The buttons take the focus by Tab and switch by Space.
  EXPECT_EQ(form->btnControlCharts()->focusPolicy(), Qt::StrongFocus);
  form->btnControlCharts()->setFocus();
  QTest::keyClick(form->btnControlCharts(), Qt::Key_Space);
  EXPECT_TRUE(form->controlChartsShown());
}

TEST_F(MainFormControlTest, SixpackWindowShowsTheAnalysisAndSavesPng) {
  OpenDoc();
  form->action("actCalculateCPK")->trigger();
  ASSERT_NE(form->action("actSixpack"), nullptr);
  form->action("actSixpack")->trigger();
  TSixpackWindow* six = form->sixpackWindow();
  ASSERT_NE(six, nullptr);
  EXPECT_TRUE(six->isVisible());
  EXPECT_EQ(six->View()->controlCharts()->Model().Primary.Points.size(), 3u);
  EXPECT_TRUE(six->View()->Title().contains(QStringLiteral("doc.cpk")));
  const QString png = tmp.filePath("six.png");
  QString error;
  ASSERT_TRUE(six->SavePng(png, QSize(1000, 700), &error)) << error.toStdString();
  EXPECT_EQ(QImage(png).size(), QSize(1000, 700));
  // A new calculation reaches the open sixpack.
  form->action("actCalculateCPK")->trigger();
  EXPECT_EQ(six->View()->controlCharts()->Model().Primary.Points.size(), 3u);
}

// Control charts remembered from the last run get their room once the window has its
// size, as switching to them gives it, instead of being squeezed into the run chart's.
TEST_F(MainFormControlTest, RememberedControlChartsGetTheirRoomAtStart) {
  OpenDoc();
  form->btnControlCharts()->click();
  auto next = MakeForm();  // the next start
  ASSERT_TRUE(next->controlChartsShown());
  next->resize(1400, 900);
  next->show();
  QApplication::processEvents();
  EXPECT_GE(next->findChild<QSplitter*>(QStringLiteral("spl2"))->sizes().value(0), 330);
}

}  // namespace
