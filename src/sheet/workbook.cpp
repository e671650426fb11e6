/*
 * Stores each sheet's cells column by column, in vectors sorted by row, as 16-byte records that
 * refer to texts and format codes by index into per-sheet interning pools. Writers go through
 * Impl::Create, which inserts or returns a record and widens the used range; readers go through
 * Impl::Find. Display text comes from the General formatter or from a NumberFormat parsed once per
 * format index. displayNumber and forEachCaptureCell use that text to decide whether a cell reads
 * as a number. Workbook owns the sheets, tracks the active one and passes the 1904 date system on.
 */
#include "sheet/workbook.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "sheet/number_format.h"
#include "sheet/number_parse.h"

namespace sheet {

// Maps the byte kept in CellRec::small of an error cell to its text; codes not listed show as
// #N/A.
std::string ErrorText(std::uint8_t code) {
  switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#N/A";
  }
}

// Bijective base 26: one is taken off before each digit, so 0 gives A, 25 gives Z and 26 gives AA
// (n=27: r=0 'A', n=1: r=0 'A'). Negative columns give an empty name.
std::string columnName(int col) {
  if (col < 0) return {};
  std::string s;
  long n = static_cast<long>(col) + 1;
  while (n > 0) {
    const long r = (n - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + r));
    n = (n - 1) / 26;
  }
  return s;
}

namespace {

// Interned strings; indices stay valid until Clear().
class StringPool {
 public:
  StringPool() = default;
  // The index must be rebuilt, because copied views would still point into the source pool's
  // strings.
  StringPool(const StringPool& o) : items_(o.items_) { Reindex(); }
  StringPool& operator=(const StringPool& o) {
    if (this != &o) {
      items_ = o.items_;
      Reindex();
    }
    return *this;
  }
  StringPool(StringPool&&) noexcept = default;
  StringPool& operator=(StringPool&&) noexcept = default;

  // Equal text returns its existing id; new text gets the next id in order of first appearance.
  // The index key views the stored copy, not the argument, so it stays valid after s goes away.
  std::uint32_t intern(std::string_view s) {
    auto it = index_.find(s);
    if (it != index_.end()) return it->second;
    items_.emplace_back(s);
    const auto id = static_cast<std::uint32_t>(items_.size() - 1);
    index_.emplace(std::string_view(items_.back()), id);
    return id;
  }
  const std::string& At(std::uint32_t id) const { return items_[id]; }
  std::size_t Size() const { return items_.size(); }
  void Clear() {
    index_.clear();
    items_.clear();
  }
  // An estimate: a fixed 48 bytes per index entry, plus heap capacity only for strings longer than
  // 15 characters.
  std::size_t Bytes() const {
    std::size_t b = index_.size() * 48;
    for (const auto& s : items_) b += sizeof(std::string) + (s.size() > 15 ? s.capacity() : 0);
    return b;
  }

 private:
  void Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
      index_.emplace(std::string_view(items_[i]), static_cast<std::uint32_t>(i));
  }
  std::deque<std::string> items_;  // a deque keeps the views of the index valid
  std::unordered_map<std::string_view, std::uint32_t> index_;
};

}  // namespace

// One existing cell: 16 bytes.
struct CellRec {
  std::int32_t row;
  CellType type;
  std::uint8_t small;   // Boolean value or error code
  std::uint16_t fmt;    // index into the format pool (0 = General)
  // num holds a Number's value and 1 or 0 for a Boolean; text is an id in the sheet's text pool,
  // read only for Text cells.
  union {
    double num;
    std::uint32_t text;
  };
};
static_assert(sizeof(CellRec) == 16);

// CellRec::small of a text cell that holds a formula stored without its result.
constexpr std::uint8_t kFormulaWithoutResult = 1;

struct Sheet::Impl {
  std::string name;
  std::vector<std::vector<CellRec>> cols;  // each sorted by row
  StringPool texts;
  StringPool formats;                       // 0 is "General"
  // Not copied by the Impl copy constructor, so a copied sheet rebuilds its parsed formats on
  // first use.
  mutable std::vector<std::unique_ptr<NumberFormat>> parsed;  // by format index, built on demand
  std::map<std::pair<int, int>, std::string> comments;
  // -1 until a cell is created or an area touched; clearing cells never lowers these.
  int maxRow = -1, maxCol = -1;
  int areaRows = 0, areaCols = 0;  // every cell of A1:(areaRows, areaCols) exists
  bool date1904 = false;

  // Interning General first fixes it at index 0, the value every new or cleared record's fmt uses.
  Impl() { formats.intern("General"); }
  Impl(const Impl& o)
      : name(o.name), cols(o.cols), texts(o.texts), formats(o.formats), comments(o.comments),
        maxRow(o.maxRow), maxCol(o.maxCol), areaRows(o.areaRows), areaCols(o.areaCols),
        date1904(o.date1904) {}

  // The last record is checked first, so lookups at the bottom of a column filled in row order
  // skip the binary search.
  const CellRec* Find(int row, int col) const {
    if (row < 0 || col < 0 || col >= static_cast<int>(cols.size())) return nullptr;
    const auto& v = cols[static_cast<std::size_t>(col)];
    if (v.empty() || row > v.back().row) return nullptr;
    if (v.back().row == row) return &v.back();
    auto it = std::lower_bound(v.begin(), v.end(), row,
                               [](const CellRec& c, int r) { return c.row < r; });
    return it != v.end() && it->row == row ? &*it : nullptr;
  }

  // An existing record is returned unchanged; otherwise an Empty one is appended or inserted at
  // its sorted place. Inserting can move the column's records, so a reference from an earlier call
  // on that column must not be kept across this one.
  CellRec& Create(int row, int col) {
    if (row < 0 || col < 0) throw std::out_of_range("negative cell index");
    if (col >= static_cast<int>(cols.size())) cols.resize(static_cast<std::size_t>(col) + 1);
    auto& v = cols[static_cast<std::size_t>(col)];
    maxRow = std::max(maxRow, row);
    maxCol = std::max(maxCol, col);
    CellRec blank;
    blank.row = row;
    blank.type = CellType::Empty;
    blank.small = 0;
    blank.fmt = 0;
    blank.num = 0;
    if (v.empty() || v.back().row < row) {
      v.push_back(blank);
      return v.back();
    }
    auto it = std::lower_bound(v.begin(), v.end(), row,
                               [](const CellRec& c, int r) { return c.row < r; });
    if (it != v.end() && it->row == row) return *it;
    return *v.insert(it, blank);
  }

  // Builds the NumberFormat for an index on first use and caches it; the unique_ptr keeps returned
  // references valid when the vector grows.
  const NumberFormat& Parsed(std::uint16_t fmt) const {
    if (parsed.size() <= fmt) parsed.resize(static_cast<std::size_t>(fmt) + 1);
    auto& p = parsed[fmt];
    if (!p) p = std::make_unique<NumberFormat>(formats.At(fmt));
    return *p;
  }

  // General in any spelling maps to 0 without interning; a pool id above 0xFFFF does not fit in
  // CellRec::fmt and yields 0 (General).
  std::uint16_t FormatIndex(std::string_view code) {
    if (isGeneralFormat(code)) return 0;
    const std::uint32_t id = formats.intern(code);
    return id > 0xFFFF ? 0 : static_cast<std::uint16_t>(id);
  }

  // Empty cells and formulas without a result show nothing; a text shows as stored under General
  // and through the format's text section otherwise.
  std::string Display(const CellRec& c, char sep) const {
    switch (c.type) {
      case CellType::Empty:
      case CellType::FormulaNoResult: return {};
      case CellType::Text:
        return c.fmt == 0 ? texts.At(c.text) : Parsed(c.fmt).formatText(texts.At(c.text));
      case CellType::Boolean: return c.small ? "TRUE" : "FALSE";
      case CellType::Error: return ErrorText(c.small);
      case CellType::Number:
        if (c.fmt == 0) return formatGeneral(c.num, sep);
        return Parsed(c.fmt).Format(c.num, sep, date1904);
    }
    return {};
  }

  // The value the display text of a cell reads back as.
  bool displayNumber(const CellRec& c, char sep, double& out) const {
    if (c.type == CellType::Empty || c.type == CellType::Boolean || c.type == CellType::Error ||
        c.type == CellType::FormulaNoResult)
      return false;
    if (c.type == CellType::Number && (c.fmt == 0 || Parsed(c.fmt).isGeneral()) &&
        generalIsExact(c.num)) {
      // General shows the shortest exact form: it reads back as the number itself
      // unless the number is outside the accepted range.
      if (!(std::fabs(c.num) <= 1.7E308)) return false;
      // c.num == 0 also holds for -0.0, so either zero comes back as +0.0.
      out = c.num == 0 ? 0.0 : c.num;
      return true;
    }
    // Unformatted text is parsed as typed, so a text cell holding "12" reads as 12.
    if (c.type == CellType::Text && c.fmt == 0) return tryParseCaptureNumber(texts.At(c.text), sep, out);
    // Otherwise the formatted text is parsed: 0.5 under 0% shows 50%, which the capture grammar
    // rejects, so the result is false.
    return tryParseCaptureNumber(Display(c, sep), sep, out);
  }
};

Sheet::Sheet(std::string name) : d(std::make_unique<Impl>()) { d->name = std::move(name); }
Sheet::~Sheet() = default;
// Deep copy of the other sheet's data; the two sheets then change independently.
Sheet::Sheet(const Sheet& o) : d(std::make_unique<Impl>(*o.d)) {}
Sheet& Sheet::operator=(const Sheet& o) {
  if (this != &o) d = std::make_unique<Impl>(*o.d);
  return *this;
}
Sheet::Sheet(Sheet&&) noexcept = default;
Sheet& Sheet::operator=(Sheet&&) noexcept = default;

const std::string& Sheet::Name() const { return d->name; }
void Sheet::SetName(std::string name) { d->name = std::move(name); }

bool Sheet::DateSystem1904() const { return d->date1904; }
void Sheet::setDateSystem1904(bool on) { d->date1904 = on; }

// Cells inside the touched area exist even without a record.
bool Sheet::Exists(int row, int col) const {
  if (row < 0 || col < 0) return false;
  if (row < d->areaRows && col < d->areaCols) return true;
  return d->Find(row, col) != nullptr;
}

// Inside the touched area no record is needed; elsewhere Create throws std::out_of_range on a
// negative index.
void Sheet::Touch(int row, int col) {
  if (row < d->areaRows && col < d->areaCols && row >= 0 && col >= 0) return;
  d->Create(row, col);
}

// Only grows the area and the used range and creates no records, so CellCount is unchanged.
void Sheet::touchArea(int rows, int cols) {
  if (rows <= 0 || cols <= 0) return;
  d->areaRows = std::max(d->areaRows, rows);
  d->areaCols = std::max(d->areaCols, cols);
  d->maxRow = std::max(d->maxRow, rows - 1);
  d->maxCol = std::max(d->maxCol, cols - 1);
}

// On an empty sheet RowCount and ColCount are 1, so this makes A1 exist.
void Sheet::touchUsedRange() { touchArea(RowCount(), ColCount()); }

// An empty sheet still reports one row and one column.
int Sheet::RowCount() const { return d->maxRow < 0 ? 1 : d->maxRow + 1; }
int Sheet::ColCount() const { return d->maxCol < 0 ? 1 : d->maxCol + 1; }
bool Sheet::IsEmpty() const { return d->maxRow < 0; }

void Sheet::setNumber(int row, int col, double v) {
  CellRec& c = d->Create(row, col);
  c.type = CellType::Number;
  c.num = v;
}

void Sheet::SetText(int row, int col, std::string_view text) {
  CellRec& c = d->Create(row, col);
  const std::uint32_t id = d->texts.intern(text);
  c.type = CellType::Text;
  c.small = 0;
  c.text = id;
}

void Sheet::setFormulaWithoutResult(int row, int col, std::string_view formula) {
  SetText(row, col, formula);
  // SetText has just reset small to 0, so the flag is set afterwards; Create here only finds the
  // existing record.
  d->Create(row, col).small = kFormulaWithoutResult;
}

// A formula without a result has two forms: the FormulaNoResult type, or a Text cell flagged in
// small that keeps the formula text.
bool Sheet::isFormulaWithoutResult(int row, int col) const {
  const CellRec* c = d->Find(row, col);
  return c && (c->type == CellType::FormulaNoResult ||
               (c->type == CellType::Text && c->small == kFormulaWithoutResult));
}

void Sheet::setBoolean(int row, int col, bool v) {
  CellRec& c = d->Create(row, col);
  c.type = CellType::Boolean;
  c.small = v ? 1 : 0;
  // num also holds 1 or 0, so Number() returns a Boolean as a number.
  c.num = v ? 1 : 0;
}

void Sheet::SetError(int row, int col, std::uint8_t code) {
  CellRec& c = d->Create(row, col);
  c.type = CellType::Error;
  c.small = code;
  c.num = 0;
}

void Sheet::setFormulaNoResult(int row, int col) {
  CellRec& c = d->Create(row, col);
  c.type = CellType::FormulaNoResult;
  c.small = 0;
  c.num = 0;
}

// An empty entry clears the value but keeps the format. Text the capture grammar accepts, such as
// " 1,5 " with ',' as the separator, is stored as 1.5; anything else is stored as text.
void Sheet::setEntry(int row, int col, std::string_view entry, char decimalSep) {
  if (entry.empty()) {
    clearValue(row, col);
    return;
  }
  double v = 0;
  if (tryParseCaptureNumber(entry, decimalSep, v)) setNumber(row, col, v);
  else SetText(row, col, entry);
}

// Creates the record if needed, so clearing a cell that had none makes it exist and may widen the
// used range; the format is kept.
void Sheet::clearValue(int row, int col) {
  CellRec& c = d->Create(row, col);
  c.type = CellType::Empty;
  c.small = 0;
  c.num = 0;
}

// Only the format changes; the value and type stay as they were.
void Sheet::SetFormat(int row, int col, std::string_view format) {
  const std::uint16_t f = d->FormatIndex(format);
  d->Create(row, col).fmt = f;
}

std::string Sheet::Format(int row, int col) const {
  const CellRec* c = d->Find(row, col);
  return d->formats.At(c ? c->fmt : 0);
}

CellType Sheet::Type(int row, int col) const {
  const CellRec* c = d->Find(row, col);
  return c ? c->type : CellType::Empty;
}

// Text, error and empty cells read as 0.
double Sheet::Number(int row, int col) const {
  const CellRec* c = d->Find(row, col);
  return c && (c->type == CellType::Number || c->type == CellType::Boolean) ? c->num : 0.0;
}

CellValue Sheet::Get(int row, int col) const {
  CellValue v;
  const CellRec* c = d->Find(row, col);
  v.format = d->formats.At(c ? c->fmt : 0);
  if (!c) return v;
  v.type = c->type;
  switch (c->type) {
    case CellType::Number:
    case CellType::Boolean: v.number = c->num; break;
    case CellType::Text: v.text = d->texts.At(c->text); break;
    case CellType::Error: v.error = c->small; break;
    case CellType::Empty:
    case CellType::FormulaNoResult: break;
  }
  return v;
}

std::string Sheet::DisplayText(int row, int col, char decimalSep) const {
  const CellRec* c = d->Find(row, col);
  return c ? d->Display(*c, decimalSep) : std::string();
}

bool Sheet::displayNumber(int row, int col, char decimalSep, double& out) const {
  const CellRec* c = d->Find(row, col);
  return c && d->displayNumber(*c, decimalSep, out);
}

void Sheet::forEachCaptureCell(int rows, int cols, char decimalSep, const std::function<void(double)>& number,
                               const std::function<void(int row, int col)>& other) const {
  forEachCaptureCell(rows, cols, decimalSep, false, number, other, {});
}

// Calls number for each stored cell in the area that counts as a number and other for each that
// shows something else, in row-major order. Empty records and texts that show nothing are skipped.
// With storedNumbers the stored double is passed even when the format shows it otherwise; changed
// receives numbers whose shown value differs or is hidden.
void Sheet::forEachCaptureCell(int rows, int cols, char decimalSep, bool storedNumbers,
                               const std::function<void(double)>& number,
                               const std::function<void(int row, int col)>& other,
                               const std::function<void(int, int, double, const double*)>& changed) const {
  if (rows <= 0 || cols <= 0) return;
  // Columns past the stored ones hold no records, so the range is clipped to them.
  const int ncols = std::min<int>(cols, static_cast<int>(d->cols.size()));
  // The columns holding cells inside the area, each with a cursor; the next cell in
  // row order is the smallest (row, column) at the cursors. Only stored cells are visited.
  struct Cursor {
    const CellRec* at;
    const CellRec* end;
    int col;
  };
  std::vector<Cursor> heap;
  for (int c = 0; c < ncols; ++c) {
    const auto& v = d->cols[static_cast<std::size_t>(c)];
    if (!v.empty() && v.front().row < rows) heap.push_back({v.data(), v.data() + v.size(), c});
  }
  // Comparing as "later" turns the std heap functions into a min-heap on (row, column), so (0,1)
  // pops before (1,0).
  const auto later = [](const Cursor& a, const Cursor& b) {
    return a.at->row != b.at->row ? a.at->row > b.at->row : a.col > b.col;
  };
  const auto visit = [&](const CellRec& cell, int col) {
    if (cell.type == CellType::Empty) return;
    if (cell.type == CellType::FormulaNoResult) {  // shows nothing, but a value was meant to be there
      if (other) other(cell.row, col);
      return;
    }
    double x;
    if (cell.type == CellType::Number) {
      const bool shownIsNumber = d->displayNumber(cell, decimalSep, x);
      // The shown text must read back as the stored value: 1.26 under 0.0 shows 1.3, which
      // differs, so it goes the changed route.
      if (shownIsNumber && x == cell.num) {
        number(x);
        return;
      }
      // The format rounded the number, shows it as something else, or hides it.
      const bool hidden = !shownIsNumber && d->Display(cell, decimalSep).empty();
      if (changed && (shownIsNumber || hidden)) changed(cell.row, col, cell.num, shownIsNumber ? &x : nullptr);
      // Stored values beyond ±1.7E308, or NaN, fail this test and are never passed as stored
      // numbers.
      if (storedNumbers && std::fabs(cell.num) <= 1.7E308)
        number(cell.num);
      else if (shownIsNumber)
        number(x);
      else if (other && !hidden)
        other(cell.row, col);
      return;
    }
    // A formula kept as text is never taken as a number, even if its text would parse.
    if (!(cell.type == CellType::Text && cell.small == kFormulaWithoutResult) &&
        d->displayNumber(cell, decimalSep, x))
      number(x);
    else if (other && !d->Display(cell, decimalSep).empty())
      other(cell.row, col);  // a text that shows nothing (an entered "") is an empty cell
  };
  // A single column is already in row order, so no merging is needed.
  if (heap.size() == 1) {  // one column: straight down
    for (const CellRec* p = heap[0].at; p != heap[0].end && p->row < rows; ++p) visit(*p, heap[0].col);
    return;
  }
  std::make_heap(heap.begin(), heap.end(), later);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    Cursor& cur = heap.back();
    visit(*cur.at, cur.col);
    // The column leaves the heap once its records run out or pass the last row of the area.
    if (++cur.at != cur.end && cur.at->row < rows)
      std::push_heap(heap.begin(), heap.end(), later);
    else
      heap.pop_back();
  }
}

void Sheet::forEachDisplayNumber(int rows, int cols, char decimalSep,
                                 const std::function<void(double)>& take) const {
  forEachCaptureCell(rows, cols, decimalSep, take, {});
}

void Sheet::forEachStoredCell(int row0, int col0, int row1, int col1,
                              const std::function<void(int, int)>& fn) const {
  // Corners may come in either order. Rows are not clamped, because lower_bound on a negative row0
  // starts at the first record. Every record is visited, cleared ones included.
  if (row0 > row1) std::swap(row0, row1);
  if (col0 > col1) std::swap(col0, col1);
  col0 = std::max(col0, 0);
  const int last = std::min<int>(col1, static_cast<int>(d->cols.size()) - 1);
  for (int c = col0; c <= last; ++c) {
    const auto& v = d->cols[static_cast<std::size_t>(c)];
    auto it = std::lower_bound(v.begin(), v.end(), row0,
                               [](const CellRec& x, int r) { return x.row < r; });
    for (; it != v.end() && it->row <= row1; ++it) fn(it->row, c);
  }
}

void Sheet::SetComment(int row, int col, std::string_view text) {
  d->Create(row, col);
  d->comments[{row, col}] = std::string(text);
}

std::string Sheet::Comment(int row, int col) const {
  auto it = d->comments.find({row, col});
  return it == d->comments.end() ? std::string() : it->second;
}

// Existing records are reset to Empty with General format but kept, so Exists stays true and
// neither CellCount nor the used range shrinks. Comments stay.
void Sheet::clearArea(int row0, int col0, int row1, int col1) {
  if (row0 > row1) std::swap(row0, row1);
  if (col0 > col1) std::swap(col0, col1);
  row0 = std::max(row0, 0);
  col0 = std::max(col0, 0);
  const int last = std::min<int>(col1, static_cast<int>(d->cols.size()) - 1);
  for (int c = col0; c <= last; ++c) {
    auto& v = d->cols[static_cast<std::size_t>(c)];
    auto it = std::lower_bound(v.begin(), v.end(), row0,
                               [](const CellRec& x, int r) { return x.row < r; });
    for (; it != v.end() && it->row <= row1; ++it) {
      it->type = CellType::Empty;
      it->small = 0;
      it->fmt = 0;
      it->num = 0;
    }
  }
}

// Only the name and the date system survive; the new Impl drops cells, pools, comments, the
// touched area and the used range.
void Sheet::Reset() {
  auto name = std::move(d->name);
  const bool date1904 = d->date1904;
  d = std::make_unique<Impl>();
  d->name = std::move(name);
  d->date1904 = date1904;
}

// An estimate from capacities plus fixed guesses, such as 64 bytes per comment.
std::size_t Sheet::memoryUsage() const {
  std::size_t b = sizeof(Impl) + d->cols.capacity() * sizeof(std::vector<CellRec>);
  for (const auto& v : d->cols) b += v.capacity() * sizeof(CellRec);
  b += d->texts.Bytes() + d->formats.Bytes();
  for (const auto& [k, s] : d->comments) b += 64 + s.capacity();
  return b;
}

// Counts records, cleared ones included; cells that exist only through the touched area are not
// counted.
std::size_t Sheet::CellCount() const {
  std::size_t n = 0;
  for (const auto& v : d->cols) n += v.size();
  return n;
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook() { sheets_.emplace_back("Sheet1"); }

int Workbook::sheetCount() const { return static_cast<int>(sheets_.size()); }
Sheet& Workbook::At(int index) { return sheets_.at(static_cast<std::size_t>(index)); }
const Sheet& Workbook::At(int index) const { return sheets_.at(static_cast<std::size_t>(index)); }

// New sheets take the workbook's date system; a sheet made by the constructor or by Active() keeps
// the sheet default.
Sheet& Workbook::addSheet(std::string name) {
  sheets_.emplace_back(std::move(name));
  sheets_.back().setDateSystem1904(DateSystem1904 != 0);
  return sheets_.back();
}

// With no sheets left, non-const Active() adds a Sheet1 and const Active() returns an empty shared
// sheet.
void Workbook::removeAllSheets() {
  sheets_.clear();
  active_ = 0;
}

int Workbook::activeIndex() const { return active_; }
// Out-of-range indices are ignored.
void Workbook::setActiveIndex(int index) {
  if (index >= 0 && index < sheetCount()) active_ = index;
}

Sheet& Workbook::Active() {
  if (sheets_.empty()) sheets_.emplace_back("Sheet1");
  // active_ is clamped, so an index left too large after sheets were removed still selects the
  // last sheet.
  return sheets_.at(static_cast<std::size_t>(std::clamp(active_, 0, sheetCount() - 1)));
}
const Sheet& Workbook::Active() const {
  static const Sheet kNone;
  if (sheets_.empty()) return kNone;
  return sheets_.at(static_cast<std::size_t>(std::clamp(active_, 0, sheetCount() - 1)));
}

// Applies to existing sheets; addSheet passes it on to sheets added later.
void Workbook::setDateSystem1904(bool on) {
  DateSystem1904 = on ? 1 : 0;
  for (auto& s : sheets_) s.setDateSystem1904(on);
}

}  // namespace sheet
