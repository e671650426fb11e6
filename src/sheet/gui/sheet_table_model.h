// The table model over the active sheet of a workbook: display texts, column
// letters and row numbers, editing through an undo stack.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "sheet/workbook.h"

class QUndoStack;

class TSheetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kMinRows = 2000;
  static constexpr int kMinCols = 26;
  static constexpr int kMaxRows = 1048576;
  static constexpr int kMaxCols = 16384;

  // One user change of a cell: an entry as typed (empty = clear the value).
  struct Entry {
    int row;
    int col;
    std::string text;
  };

  TSheetTableModel(sheet::Workbook* workbook, QUndoStack* undo, QObject* parent = nullptr);

  sheet::Workbook& workbook() { return *workbook_; }
  sheet::Sheet& activeSheet() { return workbook_->Active(); }
  QUndoStack* undoStack() const { return undo_; }

  void setDecimalSeparator(char sep) { decimalSep_ = sep; }
  char decimalSeparator() const { return decimalSep_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // User changes, recorded as one undo step each call.
  void applyUserEntries(std::vector<Entry> entries, const QString& description);
  // Clears the values of the inclusive area (one undo step; nothing when no value is there).
  void clearUserArea(int row0, int col0, int row1, int col1);

  // Lets the view run further than the data (at least the given counts).
  void growTo(int rows, int cols);
  // After the program changed the workbook behind the model's back.
  void resetFromWorkbook();
  // After cells changed in place (size grows to the used range when needed).
  void cellsChanged(int row0, int col0, int row1, int col1);

 private:
  sheet::Workbook* workbook_;
  QUndoStack* undo_;
  char decimalSep_ = '.';
  int rows_ = kMinRows;
  int cols_ = kMinCols;
};
