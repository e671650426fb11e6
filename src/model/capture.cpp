#include "model/capture.h"

#include <algorithm>

#include "sheet/number_parse.h"

std::string CellName(int row, int col) {
  std::string letters;
  for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

namespace {

// The first skipped cell's text, quoted briefly: a long text with its length.
void NameSkippedText(TCaptureInfo& info, std::string shown) {
  if (shown.size() > 40) {
    std::size_t cut = 40;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    shown = shown.substr(0, cut) + "\xE2\x80\xA6 (" + std::to_string(shown.size()) + " bytes)";
  }
  info.FirstSkippedShown = shown;
  info.FirstSkipped = CellName(info.FirstSkippedRow, info.FirstSkippedCol) + ": \"" + shown + "\"";
}

}  // namespace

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
      NameSkippedText(info, s.DisplayText(r, c, decimalSep));
    }
  }
  return info;
}

void TTextCapture::Begin(int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  const std::size_t n = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
  numbers_.assign(n, 0.0);
  kind_.assign(n, 0);
  skipped_ = 0;
  firstRow_ = firstCol_ = -1;
  firstText_.clear();
}

void TTextCapture::Cell(int col, int row, std::string_view text) {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_ || text.empty()) return;
  const std::size_t at = static_cast<std::size_t>(col) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row);
  double x;
  if (sheet::TryParseCaptureNumber(text, '.', x)) {
    numbers_[at] = x;
    kind_[at] = 1;
    return;
  }
  kind_[at] = 2;
  ++skipped_;
  if (firstRow_ < 0 || row < firstRow_ || (row == firstRow_ && col < firstCol_)) {
    firstRow_ = row;
    firstCol_ = col;
    firstText_.assign(text);
  }
}

TCaptureInfo TTextCapture::Finish(TSampleValues& Values) {
  Values.Values.clear();
  Values.Flags.clear();
  std::vector<double>& out = Values.Values;
  out.reserve(numbers_.size() - skipped_);
  const std::size_t rows = static_cast<std::size_t>(rows_);
  if (cols_ == 1) {
    for (std::size_t r = 0; r < rows; ++r)
      if (kind_[r] == 1) out.push_back(numbers_[r]);
  } else {
    for (std::size_t r = 0; r < rows; ++r)
      for (std::size_t c = 0, at = r; c < static_cast<std::size_t>(cols_); ++c, at += rows)
        if (kind_[at] == 1) out.push_back(numbers_[at]);
  }
  TCaptureInfo info;
  info.Values = out.size();
  info.Skipped = skipped_;
  if (skipped_) {
    info.FirstSkippedRow = firstRow_;
    info.FirstSkippedCol = firstCol_;
    NameSkippedText(info, std::move(firstText_));
  }
  numbers_ = {};
  kind_ = {};
  return info;
}
