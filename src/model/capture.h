// Data capture: the sample values of a calculation, read from the spreadsheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "sheet/workbook.h"
#include "util/reason.h"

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
  // Numbers whose format changes them (capture from a sheet only): taken as shown although
  // the text is rounded ("9.8" for 9.8347), and hidden (the format shows nothing: ";;;", a
  // zero under "0.00;-0.00;"). With the stored numbers analysed, both are taken as stored.
  bool StoredNumbers = false;
  std::size_t Rounded = 0;
  std::string FirstRoundedCell, FirstRoundedStored, FirstRoundedShown;  // "B3", "9.8347", "9.8"
  std::size_t Hidden = 0;
  std::string FirstHiddenCell, FirstHiddenStored;  // "B5", "0"
};

// The note on numbers changed by their format ("37 values taken as shown, rounded by their
// format, first B3: 9.8347 shown 9.8"); empty when there is nothing to say.
reason::Reason captureFormatNote(const TCaptureInfo& info);

// "B7" for row 6, column 1 (0-based).
std::string cellName(int row, int col);

// Reads the sheet from A1 over its used range, row by row and left to right, walking only
// the cells present. Every position of the range is marked as existing (so the used range
// keeps what the reading saw); each cell whose display text converts under the capture
// grammar with the given decimal separator becomes one value. Values is replaced (its
// capacity reused; no flags).
// With TValueSource::Stored a number cell gives its stored number whatever its format shows.
TCaptureInfo captureSheetValues(sheet::Sheet& s, char decimalSep, TSampleValues& Values,
                                TValueSource source = TValueSource::Shown);

// The capture of cell texts handed column by column (as the .cpk reader gives them), without
// a sheet: the same values in the same order, the same skipped count and first skipped cell
// as CaptureSheetValues on a sheet holding each text as a text cell. Begin, then Cell for
// the positions of each column in ascending row order (std::logic_error otherwise), then
// Finish. Memory: the numbers once, plus their row numbers for a column with gaps; a
// single gap-free column becomes the value list without a copy.
class TTextCapture {
 public:
  void Begin(int cols, int rows);
  void Cell(int col, int row, std::string_view text);
  TCaptureInfo Finish(TSampleValues& Values);

 private:
  struct Column {
    std::vector<double> numbers;   // in row order
    std::vector<std::int32_t> at;  // their rows; empty while numbers[i] is row i
    std::int32_t last = -1;        // the last row handed
  };
  int rows_ = 0;
  std::vector<Column> columns_;
  std::size_t skipped_ = 0;
  int firstRow_ = -1, firstCol_ = -1;  // the first skipped in row order
  std::string firstText_;
};
