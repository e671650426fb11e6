// The file dialogs' start folder: the user's documents folder until a folder was
// chosen, then the last one chosen, across runs; and the real dialogs using it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/data_file_mng.h"
#include "app/dialog_folder.h"
#include "app/dialogs.h"

namespace {

class DialogFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Documents"));
    ASSERT_TRUE(QDir(tmp.path()).mkpath("data/测量 2026 "));  // blanks at the end, Chinese
  }
  QString Path(const QString& rel) const { return QDir(tmp.path()).filePath(rel); }
  std::string Ini() const { return Path("appdata/Config.ini").toStdString(); }
  QTemporaryDir tmp;
};

// Answers the next modal file dialog: checks it, then accepts fileName (or rejects when empty).
void AnswerNextFileDialog(std::function<void(QFileDialog*)> check, const QString& fileName) {
  QTimer::singleShot(0, [check, fileName] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    check(dlg);
    if (fileName.isEmpty()) {
      dlg->reject();
      return;
    }
    dlg->selectFile(fileName);
    static_cast<QDialog*>(dlg)->accept();
  });
}

}  // namespace

TEST_F(DialogFolderTest, StartFolderRules) {
  QDir(tmp.path()).mkpath("appdata");
  const struct {
    const char* remembered;  // written into Config.ini first; nullptr: nothing
    const char* documents;
    QString expected;
  } cases[] = {
      {nullptr, "Documents", Path("Documents")},               // first run: the documents folder
      {"data/测量 2026 ", "Documents", Path("data/测量 2026 ")},  // the last folder chosen
      {"gone", "Documents", Path("Documents")},                // remembered folder removed since
      {nullptr, "no-documents", QDir::homePath()},             // no documents folder on this system
      {"gone", "no-documents", QDir::homePath()},
  };
  for (const auto& c : cases) {
    QFile::remove(QString::fromStdString(Ini()));
    TDialogFolder folder(Ini(), Path(c.documents));
    if (c.remembered) folder.Remember(Path(c.remembered) + "/x.cpk");
    EXPECT_EQ(TDialogFolder(Ini(), Path(c.documents)).startFolder(), c.expected)
        << (c.remembered ? c.remembered : "-") << " / " << c.documents;
  }
}

TEST_F(DialogFolderTest, RememberedAcrossRunsAndBesideOtherSettings) {
  QDir(tmp.path()).mkpath("appdata");
  {
    QFile f(QString::fromStdString(Ini()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Normal]\nLngKind=0\n");
  }
  TDialogFolder(Ini(), Path("Documents")).Remember(Path("data/测量 2026 /a.cpk"));
  EXPECT_EQ(TDialogFolder(Ini(), Path("Documents")).startFolder(), Path("data/测量 2026 "));
  EXPECT_EQ(ProfileIni(Ini()).readInteger("Normal", "LngKind", 1), 0);  // the language setting stays
}

TEST_F(DialogFolderTest, AFailedWriteIsNotAnError) {
  // The per-user file cannot be written (its folder is a file): the dialogs go on from documents.
  QFile blocker(Path("appdata"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TDialogFolder folder(Ini(), Path("Documents"));
  EXPECT_NO_THROW(folder.Remember(Path("data/测量 2026 /a.cpk")));
  EXPECT_EQ(folder.startFolder(), Path("Documents"));
}

TEST_F(DialogFolderTest, DocumentDialogsStartInDocumentsWithTheCpkTypeAndRememberTheFolder) {
  QDir(tmp.path()).mkpath("appdata");
  TDialogFolder folder(Ini(), Path("Documents"));
  TDialogs dialogs;
  dialogs.setFolder(&folder);

  // Saving a new document: documents folder, .cpk type, the extension added to a bare name.
  const QString target = Path("data/测量 2026 ");
  AnswerNextFileDialog(
      [&](QFileDialog* d) {
        EXPECT_EQ(d->directory().absolutePath(), Path("Documents"));
        EXPECT_EQ(d->selectedNameFilter(), TDataFileMng::fileFilter());
        EXPECT_EQ(d->defaultSuffix(), "cpk");
      },
      target + "/run1");
  const QString saved = dialogs.GetSaveFileName(nullptr, TDataFileMng::fileFilter(), "cpk");
  EXPECT_EQ(saved, target + "/run1.cpk");
  {
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  // The open dialog now starts where the document was saved, showing .cpk files.
  AnswerNextFileDialog(
      [&](QFileDialog* d) {
        EXPECT_EQ(d->directory().absolutePath(), target);
        EXPECT_EQ(d->selectedNameFilter(), TDataFileMng::fileFilter());
      },
      saved);
  EXPECT_EQ(dialogs.GetOpenFileName(nullptr, TDataFileMng::fileFilter()), saved);

  // A cancelled dialog changes nothing.
  AnswerNextFileDialog([](QFileDialog*) {}, QString());
  EXPECT_EQ(dialogs.GetOpenFileName(nullptr, TDataFileMng::fileFilter()), QString());
  EXPECT_EQ(folder.startFolder(), target);
}
