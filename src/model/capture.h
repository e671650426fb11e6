// Data capture: the sample values of a calculation, read from the spreadsheet.
#pragma once

#include <cstddef>
#include <string>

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
