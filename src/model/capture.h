// Data capture: the sample values of a calculation, read from the spreadsheet.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "sheet/workbook.h"

// What a capture took and what it left out.
struct TCaptureInfo {
  std::size_t Values = 0;   // numbers taken
  std::size_t Skipped = 0;  // non-empty cells that were not numbers
  // The first of them, named with its reason: `B7: "1,5"` (the text it shows) or
  // `C3: formula without a stored result`. Empty when nothing was skipped.
  std::string FirstSkipped;
  int FirstSkippedRow = -1, FirstSkippedCol = -1;  // 0-based; -1 when nothing was skipped
  bool FirstSkippedIsFormula = false;
  std::string FirstSkippedShown;  // the text it shows, quoted briefly (40 characters, "…" and its length)
};

// "B7" for row 6, column 1 (0-based).
std::string CellName(int row, int col);

// Reads the sheet from A1 over its used range, row by row and left to right, walking only
// the cells present. Every position of the range is marked as existing (so the used range
// keeps what the reading saw); each cell whose display text converts under the capture
// grammar with the given decimal separator becomes one value. Values is replaced (its
// capacity reused; no flags).
TCaptureInfo CaptureSheetValues(sheet::Sheet& s, char decimalSep, TSampleValues& Values);

// The capture of cell texts handed column by column (as the .cpk reader gives them), without
// a sheet: the same values in the same order, the same skipped count and first skipped cell
// as CaptureSheetValues on a sheet holding each text as a text cell. Begin, then Cell for
// each position, then Finish.
class TTextCapture {
 public:
  void Begin(int cols, int rows);
  void Cell(int col, int row, std::string_view text);
  TCaptureInfo Finish(TSampleValues& Values);

 private:
  int cols_ = 0, rows_ = 0;
  std::vector<double> numbers_;      // column by column, cols_ x rows_
  std::vector<unsigned char> kind_;  // 0 empty, 1 number, 2 not a number
  std::size_t skipped_ = 0;
  int firstRow_ = -1, firstCol_ = -1;  // the first skipped in row order
  std::string firstText_;
};
