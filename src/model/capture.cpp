#include "model/capture.h"

std::string CellName(int row, int col) {
  std::string letters;
  for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

TCaptureInfo CaptureSheetValues(sheet::Sheet& s, char decimalSep, TSampleValues& Values) {
  const int rows = s.RowCount();
  const int cols = s.ColCount();
  s.TouchArea(rows, cols);  // reading creates every cell of the range (one block, no storage)

  Values.Values.clear();
  Values.Flags.clear();
  TCaptureInfo info;
  std::vector<double>& out = Values.Values;
  out.reserve(s.CellCount());
  s.ForEachCaptureCell(
      rows, cols, decimalSep, [&out](double v) { out.push_back(v); },
      [&info](int row, int col) {
        if (info.Skipped++ != 0) return;
        info.FirstSkippedRow = row;
        info.FirstSkippedCol = col;
      });
  info.Values = out.size();
  if (info.Skipped) {
    const int r = info.FirstSkippedRow, c = info.FirstSkippedCol;
    info.FirstSkippedIsFormula = s.IsFormulaWithoutResult(r, c);
    if (info.FirstSkippedIsFormula) {
      info.FirstSkipped = CellName(r, c) + ": formula without a stored result";
    } else {
      std::string shown = s.DisplayText(r, c, decimalSep);
      if (shown.size() > 40) {  // a long text is quoted briefly, with its length
        std::size_t cut = 40;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
        shown = shown.substr(0, cut) + "\xE2\x80\xA6 (" + std::to_string(shown.size()) + " bytes)";
      }
      info.FirstSkippedShown = shown;
      info.FirstSkipped = CellName(r, c) + ": \"" + shown + "\"";
    }
  }
  return info;
}
