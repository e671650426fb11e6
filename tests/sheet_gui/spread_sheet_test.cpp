#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>

#include "sheet/gui/paste_text.h"
#include "sheet/gui/sheet_table_model.h"
#include "sheet/gui/spread_sheet.h"
#include "sheet/tab_text.h"

namespace {

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
}

class SpreadSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.setDecimalSeparator('.');
    view.resize(600, 400);
  }
  std::string Shown(int r, int c) { return view.activeSheet().DisplayText(r, c); }
  // counts historyChanged() signals
  struct Counter {
    explicit Counter(TSpreadSheet& v) : c(QObject::connect(&v, &TSpreadSheet::historyChanged, [this] { ++n; })) {}
    ~Counter() { QObject::disconnect(c); }
    int count() const { return n; }
    QMetaObject::Connection c;
    int n = 0;
  };
  TSpreadSheet view;
};

TEST_F(SpreadSheetTest, HeadersAndSize) {
  auto* m = view.sheetModel();
  EXPECT_GE(m->rowCount(), 2000);
  EXPECT_GE(m->columnCount(), 26);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "A");
  EXPECT_EQ(m->headerData(27, Qt::Horizontal).toString(), "AB");
  EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), "1");
  view.setCurrentIndex(m->index(m->rowCount() - 1, 0));  // moving to the end grows the view
  EXPECT_GT(m->rowCount(), 2000);
}

TEST_F(SpreadSheetTest, EditThroughTheDelegateSignalsHistory) {
  Counter changed(view);
  view.show();
  const QModelIndex idx = view.sheetModel()->index(1, 1);
  view.setCurrentIndex(idx);
  view.edit(idx);
  auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(idx));
  ASSERT_NE(editor, nullptr);
  editor->setText(" 2.5 ");
  view.itemDelegate()->setModelData(editor, view.sheetModel(), idx);
  EXPECT_EQ(view.activeSheet().Type(1, 1), sheet::CellType::Number);
  EXPECT_EQ(Shown(1, 1), "2.5");
  EXPECT_EQ(changed.count(), 1);
  // editing shows the display text
  view.activeSheet().setNumber(2, 1, 1.0 / 3);
  view.activeSheet().SetFormat(2, 1, "0.00");
  EXPECT_EQ(view.sheetModel()->data(view.sheetModel()->index(2, 1), Qt::EditRole).toString(), "0.33");
}

TEST_F(SpreadSheetTest, PasteBlockUndoRedo) {
  Counter changed(view);
  view.activeSheet().SetText(1, 1, "old");
  view.pasteText("1.5\tx\r\n\"a\tb\"\t\r\n3\t4\r\n", 1, 1);  // B2:C4
  EXPECT_EQ(Shown(1, 1), "1.5");
  EXPECT_EQ(view.activeSheet().Type(1, 1), sheet::CellType::Number);
  EXPECT_EQ(Shown(1, 2), "x");
  EXPECT_EQ(Shown(2, 1), "a\tb");
  EXPECT_EQ(Shown(3, 2), "4");
  EXPECT_EQ(changed.count(), 1);

  SendKey(&view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(1, 1), "old");
  EXPECT_EQ(Shown(3, 2), "");
  SendKey(&view, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Shown(1, 1), "1.5");
  SendKey(&view, Qt::Key_Z, Qt::ControlModifier);
  SendKey(&view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Shown(3, 2), "4");
  EXPECT_EQ(changed.count(), 5);
}

TEST(TabFieldWalk, GivesTheFieldsOfTheBlockParser) {
  const char* cases[] = {
      "",
      "1",
      "1\n",
      "1\t2\r\n3\t4\r\n",
      "1\t\t3\n\n5",
      "a\t",
      "\r\n\r\n",
      "\"a\tb\"\t\"say \"\"hi\"\"\"\r\n",
      "\"line\nbreak\"\tx\ry",
      "\"open\tquote\n2",
      "\"ab\"c\t\"\"\t\"",
      "x\"y\tz",
  };
  for (const char* text : cases) {
    sheet::TextBlock walked;
    sheet::forEachTabField(text, [&](int r, int c, std::string_view f) {
      if (static_cast<int>(walked.size()) <= r) walked.resize(static_cast<std::size_t>(r) + 1);
      auto& row = walked[static_cast<std::size_t>(r)];
      ASSERT_EQ(static_cast<int>(row.size()), c) << text;  // fields arrive in order
      row.emplace_back(f);
    });
    EXPECT_EQ(walked, sheet::parseTabSeparated(text)) << text;
  }
  const auto shape = sheet::measureTabBlock("1\t2\t3\n4\t\t\n", 9, 8, 10, 10);
  EXPECT_EQ(shape.rows, 2);
  EXPECT_EQ(shape.cols, 3);
  EXPECT_EQ(shape.cellsBeyond, 2);  // "3" beyond the last column, "4" beyond the last row; empty fields do not count
}

TEST_F(SpreadSheetTest, EditorKeysCommitAndMoveLikeASpreadsheet) {
  view.show();
  auto* m = view.sheetModel();
  view.setCurrentIndex(m->index(0, 0));
  auto typeInto = [&](const QString& text, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent first(QEvent::KeyPress, text.at(0).unicode(), Qt::NoModifier, text.left(1));
    QApplication::sendEvent(&view, &first);  // typing starts an edit that replaces the cell
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(view.currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->insert(text.mid(1));
    SendKey(editor, key, mods);
  };
  struct Case {
    const char* text;
    int key;
    Qt::KeyboardModifiers mods;
    int row, col;  // current cell afterwards
  };
  const Case cases[] = {
      {"5", Qt::Key_Return, Qt::NoModifier, 1, 0},      {"6", Qt::Key_Enter, Qt::NoModifier, 2, 0},
      {"7", Qt::Key_Tab, Qt::NoModifier, 2, 1},         {"8", Qt::Key_Backtab, Qt::ShiftModifier, 2, 0},
      {"9", Qt::Key_Return, Qt::ShiftModifier, 1, 0},
  };
  for (const Case& c : cases) {
    const QModelIndex at = view.currentIndex();
    typeInto(QString::fromLatin1(c.text), c.key, c.mods);
    EXPECT_EQ(Shown(at.row(), at.column()), c.text);
    EXPECT_EQ(view.currentIndex().row(), c.row) << c.text;
    EXPECT_EQ(view.currentIndex().column(), c.col) << c.text;
    EXPECT_FALSE(view.isEditing()) << c.text;  // no editor opened on the next cell
  }
  EXPECT_EQ(Shown(0, 0), "5");
  EXPECT_EQ(Shown(1, 0), "6");
  EXPECT_EQ(Shown(2, 0), "9");  // typing replaced the "7"
  EXPECT_EQ(Shown(2, 1), "8");

  // Without an editor the same keys move, and never leave the sheet.
  view.setCurrentIndex(m->index(0, 0));
  SendKey(&view, Qt::Key_Return, Qt::ShiftModifier);
  SendKey(&view, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(view.currentIndex(), m->index(0, 0));
  SendKey(&view, Qt::Key_Return);
  SendKey(&view, Qt::Key_Tab);
  EXPECT_EQ(view.currentIndex(), m->index(1, 1));

  // F2 edits in place: the text stays, the caret at its end.
  view.setCurrentIndex(m->index(0, 0));
  SendKey(&view, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(m->index(0, 0)));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "5");
  EXPECT_FALSE(editor->hasSelectedText());
  editor->insert("0");
  // the program reads the sheet: the open edit is taken first
  { TSpreadSheet::UpdateGuard guard(view); }
  EXPECT_EQ(Shown(0, 0), "50");
  EXPECT_FALSE(view.isEditing());

  // Ctrl+A and Delete empty the sheet in one undo step.
  SendKey(&view, Qt::Key_A, Qt::ControlModifier);
  SendKey(&view, Qt::Key_Delete);
  EXPECT_EQ(Shown(0, 0), "");
  EXPECT_EQ(Shown(2, 1), "");
  view.undo();
  EXPECT_EQ(Shown(2, 1), "8");
}

TEST_F(SpreadSheetTest, ClipboardKeysCopyAndPaste) {
  view.activeSheet().setNumber(0, 0, 1.25);
  view.activeSheet().SetText(0, 1, "t");
  view.activeSheet().setNumber(1, 0, 3);
  auto* m = view.sheetModel();
  view.selectionModel()->select(QItemSelection(m->index(0, 0), m->index(1, 1)), QItemSelectionModel::ClearAndSelect);
  SendKey(&view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "1.25\tt\r\n3\t\r\n");
  view.setCurrentIndex(m->index(10, 3));
  SendKey(&view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Shown(10, 3), "1.25");
  EXPECT_EQ(Shown(10, 4), "t");
  EXPECT_EQ(Shown(11, 3), "3");
}

TEST_F(SpreadSheetTest, DeleteClearsTheSelectionAndKeepsCells) {
  Counter changed(view);
  auto& s = view.activeSheet();
  s.setNumber(0, 0, 1);
  s.setNumber(5, 1, 2);
  s.setNumber(5, 2, 3);
  auto* m = view.sheetModel();
  view.selectionModel()->select(QItemSelection(m->index(0, 0), m->index(5, 1)), QItemSelectionModel::ClearAndSelect);
  SendKey(&view, Qt::Key_Delete);
  EXPECT_EQ(Shown(0, 0), "");
  EXPECT_EQ(Shown(5, 1), "");
  EXPECT_EQ(Shown(5, 2), "3");
  EXPECT_TRUE(s.Exists(5, 1));
  EXPECT_EQ(changed.count(), 1);
  view.undo();
  EXPECT_EQ(Shown(5, 1), "2");
  // nothing to delete: no history
  view.selectionModel()->select(QItemSelection(m->index(100, 0), m->index(200, 5)), QItemSelectionModel::ClearAndSelect);
  SendKey(&view, Qt::Key_Delete);
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(SpreadSheetTest, ProgramFillsRecordNoHistory) {
  Counter changed(view);
  view.pasteText("7", 0, 0);
  ASSERT_EQ(changed.count(), 1);
  {
    TSpreadSheet::UpdateGuard guard(view);
    for (int r = 0; r < 5000; ++r) view.activeSheet().setNumber(r, 0, r);
    view.activeSheet().touchUsedRange();
  }
  EXPECT_EQ(changed.count(), 1);
  EXPECT_GE(view.sheetModel()->rowCount(), 5000);
  EXPECT_EQ(view.sheetModel()->data(view.sheetModel()->index(4999, 0)).toString(), "4999");

  sheet::Workbook wb;
  wb.removeAllSheets();
  wb.addSheet("First").SetText(0, 0, "a");
  wb.addSheet("Second").setNumber(0, 0, 9);
  wb.setActiveIndex(1);
  view.replaceWorkbook(std::move(wb));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(view.workbook().sheetCount(), 2);
  EXPECT_EQ(view.sheetModel()->data(view.sheetModel()->index(0, 0)).toString(), "9");
  EXPECT_FALSE(view.undoStack()->canUndo());
}

}  // namespace

namespace {

TEST(SpreadSheetLarge, MillionRowsOpenAndScroll) {
  TSpreadSheet view;
  view.resize(600, 400);
  view.show();
  {
    TSpreadSheet::UpdateGuard guard(view);
    for (int r = 0; r < 1000000; ++r) view.activeSheet().setNumber(r, 0, r + 0.5);
  }
  auto* m = view.sheetModel();
  EXPECT_EQ(m->rowCount(), 1000000);
  view.scrollToBottom();
  view.setCurrentIndex(m->index(999999, 0));
  QApplication::processEvents();
  EXPECT_EQ(m->data(m->index(999999, 0)).toString(), "999999.5");
  EXPECT_GT(m->rowCount(), 1000000);  // the view runs on past the data
}

}  // namespace

namespace {

// Clearing all empties every cell of the sheet, however far out, as one step that undo
// gives back whole.
TEST_F(SpreadSheetTest, ClearAllEmptiesEveryCellAsOneUndoStep) {
  Counter changed(view);
  view.activeSheet().setNumber(0, 0, 1);
  view.activeSheet().SetText(500000, 300, "far");
  view.activeSheet().SetComment(3, 3, "note");
  view.clearAll();
  EXPECT_TRUE(view.activeSheet().IsEmpty());
  EXPECT_EQ(view.activeSheet().RowCount(), 1);
  EXPECT_EQ(changed.count(), 1);
  view.undo();
  EXPECT_EQ(Shown(0, 0), "1");
  EXPECT_EQ(Shown(500000, 300), "far");
  EXPECT_EQ(view.activeSheet().Comment(3, 3), "note");
  view.redo();
  EXPECT_TRUE(view.activeSheet().IsEmpty());
  // an empty sheet: no step
  view.clearAll();
  EXPECT_EQ(changed.count(), 3);
}

}  // namespace
