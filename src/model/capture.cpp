#include "model/capture.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "sheet/number_parse.h"
#include "util/huge_pages.h"

std::string cellName(int row, int col) {
  std::string letters;
  for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

namespace {

// The first skipped cell's text, quoted briefly: a long text with its length.
void nameSkippedText(TCaptureInfo& info, std::string shown) {
  if (shown.size() > 40) {
    std::size_t cut = 40;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    shown = shown.substr(0, cut) + "\xE2\x80\xA6 (" + std::to_string(shown.size()) + " bytes)";
  }
  info.FirstSkippedShown = shown;
  info.FirstSkipped = cellName(info.FirstSkippedRow, info.FirstSkippedCol) + ": \"" + shown + "\"";
}

constexpr int kReserveFromRows = 65536;

}  // namespace

namespace {
// The shortest text that reads back as the number.
std::string exactText(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

reason::Reason captureFormatNote(const TCaptureInfo& info) {
  reason::Reason note;
  if (info.Rounded > 0)
    note = reason::Reason(info.StoredNumbers ? reason::Id::CaptureRoundedTakenStored : reason::Id::CaptureRoundedTakenShown,
                          {reason::Count(static_cast<long long>(info.Rounded)), reason::Data(info.FirstRoundedCell),
                           reason::Data(info.FirstRoundedStored), reason::Data(info.FirstRoundedShown)});
  if (info.Hidden > 0) {
    reason::Reason hidden(info.StoredNumbers ? reason::Id::CaptureHiddenTakenStored : reason::Id::CaptureHiddenLeftOut,
                          {reason::Count(static_cast<long long>(info.Hidden)), reason::Data(info.FirstHiddenCell),
                           reason::Data(info.FirstHiddenStored)});
    note = note.empty() ? std::move(hidden) : reason::Reason(reason::Id::Joined, {note, std::move(hidden)});
  }
  return note;
}

TCaptureInfo captureSheetValues(sheet::Sheet& s, char decimalSep, TSampleValues& Values, TValueSource source) {
  const int rows = s.RowCount();
  const int cols = s.ColCount();
  s.touchArea(rows, cols);  // reading creates every cell of the range (one block, no storage)

  Values.Values.clear();
  Values.Flags.clear();
  TCaptureInfo info;
  std::vector<double>& out = Values.Values;
  memory::reserveOnHugePages(out, s.CellCount());
  info.StoredNumbers = source == TValueSource::Stored;
  // The walk goes row by row, so the first of each kind is the first in reading order.
  s.forEachCaptureCell(
      rows, cols, decimalSep, info.StoredNumbers, [&out](double v) { out.push_back(v); },
      [&info](int row, int col) {
        if (info.Skipped++ != 0) return;
        info.FirstSkippedRow = row;
        info.FirstSkippedCol = col;
      },
      [&info, &s, decimalSep](int row, int col, double stored, const double* shown) {
        if (shown) {
          if (info.Rounded++ == 0) {
            info.FirstRoundedCell = cellName(row, col);
            info.FirstRoundedStored = exactText(stored);
            info.FirstRoundedShown = s.DisplayText(row, col, decimalSep);
          }
        } else if (info.Hidden++ == 0) {
          info.FirstHiddenCell = cellName(row, col);
          info.FirstHiddenStored = exactText(stored);
        }
      });
  info.Values = out.size();
  if (info.Skipped) {
    const int r = info.FirstSkippedRow, c = info.FirstSkippedCol;
    info.FirstSkippedIsFormula = s.isFormulaWithoutResult(r, c);
    if (info.FirstSkippedIsFormula) {
      info.FirstSkipped = cellName(r, c) + ": formula without a stored result";
    } else {
      nameSkippedText(info, s.DisplayText(r, c, decimalSep));
    }
  }
  return info;
}

void TTextCapture::Begin(int cols, int rows) {
  rows_ = std::max(rows, 0);
  columns_.clear();
  columns_.resize(static_cast<std::size_t>(std::max(cols, 0)));
  // Room for a long column at once: address space only (a block this size is mapped on its
  // own), the pages are touched as numbers come. Short columns grow as they fill.
  if (rows_ >= kReserveFromRows)
    for (Column& c : columns_) memory::reserveOnHugePages(c.numbers, static_cast<std::size_t>(rows_));
  skipped_ = 0;
  firstRow_ = firstCol_ = -1;
  firstText_.clear();
}

void TTextCapture::Cell(int col, int row, std::string_view text) {
  if (col < 0 || col >= static_cast<int>(columns_.size()) || row < 0 || row >= rows_) return;
  Column& c = columns_[static_cast<std::size_t>(col)];
  if (row <= c.last) throw std::logic_error("TTextCapture: the rows of a column must come in ascending order");
  c.last = row;
  if (text.empty()) return;
  double x;
  if (sheet::tryParseCaptureNumber(text, '.', x)) {
    if (c.at.empty() && static_cast<std::size_t>(row) != c.numbers.size()) {
      // The first gap: from here on each number keeps its row.
      if (rows_ >= kReserveFromRows) memory::reserveOnHugePages(c.at, static_cast<std::size_t>(rows_));
      for (std::size_t r = 0; r < c.numbers.size(); ++r) c.at.push_back(static_cast<std::int32_t>(r));
    }
    if (!c.at.empty() || static_cast<std::size_t>(row) != c.numbers.size()) c.at.push_back(row);
    c.numbers.push_back(x);
    return;
  }
  ++skipped_;
  if (firstRow_ < 0 || row < firstRow_ || (row == firstRow_ && col < firstCol_)) {
    firstRow_ = row;
    firstCol_ = col;
    firstText_.assign(text);
  }
}

TCaptureInfo TTextCapture::Finish(TSampleValues& Values) {
  Values.Flags.clear();
  std::vector<double>& out = Values.Values;
  if (columns_.size() == 1 && columns_[0].at.empty()) {
    out = std::move(columns_[0].numbers);  // one column without gaps: already in row order
  } else {
    // Row by row, left to right: a merge of the columns' row-ordered lists.
    std::size_t total = 0;
    for (const Column& c : columns_) total += c.numbers.size();
    out.clear();
    memory::reserveOnHugePages(out, total);
    std::vector<std::size_t> next(columns_.size(), 0);
    auto rowOf = [](const Column& c, std::size_t i) {
      return c.at.empty() ? static_cast<std::int32_t>(i) : c.at[i];
    };
    for (std::int32_t r = 0; r < rows_ && out.size() < total; ++r)
      for (std::size_t k = 0; k < columns_.size(); ++k) {
        const Column& c = columns_[k];
        std::size_t& i = next[k];
        if (i < c.numbers.size() && rowOf(c, i) == r) out.push_back(c.numbers[i++]);
      }
  }
  TCaptureInfo info;
  info.Values = out.size();
  info.Skipped = skipped_;
  if (skipped_) {
    info.FirstSkippedRow = firstRow_;
    info.FirstSkippedCol = firstCol_;
    nameSkippedText(info, std::move(firstText_));
  }
  columns_ = {};
  return info;
}
