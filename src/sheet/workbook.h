// The spreadsheet's data: a workbook of sheets of sparse cells. Qt-free.
//
// A sheet stores its cells column by column; a cell "exists" once it has been
// created, whether or not it holds a value (clearing keeps it). The used range
// runs from A1 to the largest row and column of any existing cell; an empty
// sheet reports A1:A1 (RowCount() == ColCount() == 1).
//
// Rows and columns are 0-based here (row 0 is spreadsheet row 1, column 0 is A).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// FormulaNoResult: a formula cell whose file stored no result (files written by
// generators that leave the calculation to Excel). It shows nothing and is no number;
// the data capture counts it among the skipped cells with its own reason.
enum class CellType : std::uint8_t { Empty, Number, Text, Boolean, Error, FormulaNoResult };

// Excel error codes as stored in workbooks (#NULL! 0x00, #DIV/0! 0x07, #VALUE! 0x0F,
// #REF! 0x17, #NAME? 0x1D, #NUM! 0x24, #N/A 0x2A).
std::string ErrorText(std::uint8_t code);

// What a caller reads about one cell.
struct CellValue {
  CellType type = CellType::Empty;
  double number = 0;       // Number; Boolean as 0/1
  std::string text;        // Text
  std::uint8_t error = 0;  // Error code
  std::string format;      // number format ("General" when none was set)
};

class Sheet {
 public:
  explicit Sheet(std::string name = "Sheet1");
  ~Sheet();
  Sheet(const Sheet&);
  Sheet& operator=(const Sheet&);
  Sheet(Sheet&&) noexcept;
  Sheet& operator=(Sheet&&) noexcept;

  const std::string& Name() const;
  void SetName(std::string name);

  // ---- existence and used range ----
  bool Exists(int row, int col) const;
  void Touch(int row, int col);      // creates an empty cell if none exists
  int RowCount() const;              // bottom - top + 1 of the used range (>= 1)
  int ColCount() const;              // right - left + 1 of the used range (>= 1)
  bool IsEmpty() const;              // no cell exists at all
  // Creates every cell of A1:(rows-1, cols-1) at once (kept as one block, no
  // per-cell storage), as reading a whole area cell by cell would.
  void touchArea(int rows, int cols);
  void touchUsedRange();             // touchArea(RowCount(), ColCount())
  std::size_t CellCount() const;     // stored cells (the touched block not counted)

  // Date system of the numbers under date formats: false = 1900 (day 60 is
  // 1900-02-29, day 1 is 1900-01-01), true = 1904 (day 0 is 1904-01-01).
  bool DateSystem1904() const;
  void setDateSystem1904(bool on);

  // ---- values (each creates the cell) ----
  void setNumber(int row, int col, double v);
  void SetText(int row, int col, std::string_view text);
  void setBoolean(int row, int col, bool v);
  void SetError(int row, int col, std::uint8_t code);
  // A formula cell without a stored result (CellType::FormulaNoResult).
  void setFormulaNoResult(int row, int col);
  // Typed or pasted text: a number when it converts under the capture grammar
  // (with the given decimal separator), otherwise text; an empty entry clears the value.
  void setEntry(int row, int col, std::string_view entry, char decimalSep = '.');
  void clearValue(int row, int col);  // the cell stays
  // A formula stored without its result (as some generators write workbooks): a text cell
  // showing the formula, which the capture counts as skipped with that reason.
  void setFormulaWithoutResult(int row, int col, std::string_view formula);
  bool isFormulaWithoutResult(int row, int col) const;

  // Number format of a cell ("General", "0.00", "yyyy-mm-dd", ...). Creates the cell.
  void SetFormat(int row, int col, std::string_view format);
  std::string Format(int row, int col) const;  // "General" when none was set

  CellType Type(int row, int col) const;
  double Number(int row, int col) const;
  CellValue Get(int row, int col) const;

  // The text the cell shows under its number format ("" for an empty or missing cell).
  std::string DisplayText(int row, int col, char decimalSep = '.') const;

  // The number the cell's display text reads as under the capture grammar
  // (TryParseCaptureNumber); false when it does not convert. Exact without
  // building the text for numbers under General.
  bool displayNumber(int row, int col, char decimalSep, double& out) const;
  // DisplayNumber over A1:(rows-1, cols-1) row by row, left to right: take()
  // gets each value that converts. Visits only the cells present (linear in their
  // number, not in rows x columns).
  void forEachDisplayNumber(int rows, int cols, char decimalSep,
                            const std::function<void(double)>& take) const;
  // The same walk, and other(row, col) for each non-empty cell that gives no number
  // (text, booleans, errors, numbers shown as something else, formulas without a result).
  void forEachCaptureCell(int rows, int cols, char decimalSep, const std::function<void(double)>& number,
                          const std::function<void(int row, int col)>& other) const;
  // The same walk with the stored numbers in view. For each Number cell whose shown text
  // does not read back as its stored number, changed(row, col, stored, shown) is called:
  // shown points at the number the text reads as (a value rounded by its format), or is
  // null when the format shows nothing (a hidden value). With storedNumbers every Number
  // cell gives its stored number; otherwise such cells go as in forEachCaptureCell.
  void forEachCaptureCell(int rows, int cols, char decimalSep, bool storedNumbers,
                          const std::function<void(double)>& number, const std::function<void(int row, int col)>& other,
                          const std::function<void(int row, int col, double stored, const double* shown)>& changed) const;

  // Calls fn(row, col) for each stored cell inside the inclusive area, column by
  // column (cells of the touched block that hold nothing are not visited).
  void forEachStoredCell(int row0, int col0, int row1, int col1,
                         const std::function<void(int row, int col)>& fn) const;

  // ---- comments (kept by ClearArea) ----
  void SetComment(int row, int col, std::string_view text);
  std::string Comment(int row, int col) const;

  // Clears values (and hyperlinks) and formatting over the inclusive area; the cells
  // and their comments stay, so the used range does not shrink.
  void clearArea(int row0, int col0, int row1, int col1);

  // Removes everything, including the cells themselves.
  void Reset();

  // Approximate bytes held by the cells (for tests of the memory budget).
  std::size_t memoryUsage() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};

class Workbook {
 public:
  Workbook();  // one empty sheet "Sheet1"
  int sheetCount() const;
  Sheet& At(int index);
  const Sheet& At(int index) const;
  Sheet& addSheet(std::string name);
  void removeAllSheets();
  int activeIndex() const;
  void setActiveIndex(int index);
  Sheet& Active();
  const Sheet& Active() const;
  std::uint16_t DateSystem1904 = 0;  // set by readers of 1904-based workbooks
  // Sets DateSystem1904 and the date system of every sheet (sheets added later
  // take DateSystem1904 too). Readers should call this rather than set the field.
  void setDateSystem1904(bool on);

 private:
  std::vector<Sheet> sheets_;
  int active_ = 0;
};

// Column letters of a 0-based column index: 0 -> "A", 25 -> "Z", 26 -> "AA".
std::string columnName(int col);

}  // namespace sheet
