#include "model/cpk_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <pugixml.hpp>

#include "util/file_io.h"

namespace cpkfile {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameName(const char* a, std::string_view b) {
  std::size_t i = 0;
  for (; a[i] != 0; ++i) {
    if (i >= b.size() || LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return i == b.size();
}

std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Visits the elements named `name` below `root` in document order (depth first, pre-order)
// until `visit` returns false.
template <class Visit>
void ForEachDescendant(pugi::xml_node root, std::string_view name, Visit visit) {
  pugi::xml_node n = root.first_child();
  while (n && n != root) {
    if (n.type() == pugi::node_element && SameName(n.name(), name) && !visit(n)) return;
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != root && !n.next_sibling()) n = n.parent();
    if (n == root) break;
    n = n.next_sibling();
  }
}

// The first element named `name` below `root`, in document order.
pugi::xml_node FindDescendant(pugi::xml_node root, std::string_view name) {
  pugi::xml_node found;
  ForEachDescendant(root, name, [&found](pugi::xml_node n) {
    found = n;
    return false;
  });
  return found;
}

pugi::xml_node FindChild(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && SameName(n.name(), name)) return n;
  return {};
}

void CollectDescendants(pugi::xml_node root, std::string_view name,
                        std::vector<pugi::xml_node>& out) {
  ForEachDescendant(root, name, [&out](pugi::xml_node n) {
    out.push_back(n);
    return true;
  });
}

pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (SameName(a.name(), name)) return a;
  return {};
}

void AppendEscaped(std::string& out, std::string_view s) {
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // Line breaks and tabs survive attribute-value normalisation only as references.
          char buf[8];
          int n = std::snprintf(buf, sizeof buf, "&#%d;", static_cast<unsigned char>(c));
          out.append(buf, static_cast<std::size_t>(n));
        } else {
          out += c;
        }
    }
  }
}

void AppendInt(std::string& out, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

const char* Bool(bool b) { return b ? "-1" : "0"; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Value encodings

std::string FormatFileFloat(double x) {
  if (x == 0 || !std::isfinite(x)) return x == 0 ? "0" : (std::isnan(x) ? "NAN" : (x < 0 ? "-INF" : "INF"));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", x);  // [-]d.dddddddddddddde[+-]XX
  const char* p = buf;
  std::string out;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  std::string digits;
  for (; *p && *p != 'e'; ++p)
    if (IsDigit(*p)) digits += *p;
  int exp10 = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (exp10 < -4 || exp10 >= 15) {
    // Scientific: 1E-5, 2.5E20
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    AppendInt(out, exp10);
    return out;
  }
  if (exp10 < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exp10 - 1), '0');
    out += digits;
  } else {
    const std::size_t intLen = static_cast<std::size_t>(exp10) + 1;
    if (digits.size() <= intLen) {
      out += digits;
      out.append(intLen - digits.size(), '0');
    } else {
      out.append(digits, 0, intLen);
      out += '.';
      out.append(digits, intLen);
    }
  }
  return out;
}

bool ParseFileFloat(std::string_view text, double& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool plus = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    plus = text[i] == '+';
    ++i;
  }
  std::size_t digits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  const char* first = text.data() + (plus ? 1 : 0);
  double v = 0;
  auto r = std::from_chars(first, text.data() + n, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // The largest doubles written with 15 digits round up past the largest double
    // (1.79769313486232E308); they read back as the largest double.
    long double lv = 0;
    auto lr = std::from_chars(first, text.data() + n, lv, std::chars_format::general);
    const long double kMaxWritten = 1.79769313486232E308L;
    if (lr.ec != std::errc() || std::fabs(lv) > kMaxWritten ||
        std::fabs(lv) <= std::numeric_limits<double>::max())
      return false;
    v = lv < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    r = {lr.ptr, std::errc()};
  }
  if (r.ec != std::errc() || r.ptr != text.data() + n || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseFileInteger(std::string_view text, std::int32_t& out) {
  if (text.empty()) return false;
  std::size_t start = 0;
  if (text[0] == '+') {
    start = 1;
    if (text.size() == 1 || text[1] == '-') return false;
  }
  std::int32_t v = 0;
  auto r = std::from_chars(text.data() + start, text.data() + text.size(), v, 10);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

bool ParseFileBoolean(std::string_view text, bool& out) {
  if (text.size() == 4 && SameName("true", text)) return out = true, true;
  if (text.size() == 5 && SameName("false", text)) return out = false, true;
  double v = 0;
  if (!ParseFileFloat(text, v)) return false;
  out = v != 0;
  return true;
}

// ---------------------------------------------------------------------------------------
// Reading

namespace {

bool ReadSettings(pugi::xml_node config, TFileConfig& c, std::string& error) {
  auto attr = [&](std::string_view name, pugi::xml_attribute& a) {
    a = FindAttribute(config, name);
    if (!a) error = "the setting " + std::string(name) + " is missing";
    return static_cast<bool>(a);
  };
  auto bad = [&](std::string_view name, const char* value) {
    error = "the setting " + std::string(name) + " has the unreadable value \"" +
            std::string(value) + "\"";
    return false;
  };
  pugi::xml_attribute a;
  struct DE { const char* e; const char* v; TDoubleEnabled* field; };
  const DE doubles[] = {{"USL_E", "USL_V", &c.USL},
                        {"Target_E", "Target_V", &c.Target},
                        {"LSL_E", "LSL_V", &c.LSL}};
  for (const DE& d : doubles) {
    if (!attr(d.e, a)) return false;
    if (!ParseFileBoolean(a.value(), d.field->Enabled)) return bad(d.e, a.value());
    if (!attr(d.v, a)) return false;
    if (!ParseFileFloat(a.value(), d.field->Value)) return bad(d.v, a.value());
  }
  struct IN { const char* name; std::int32_t* field; };
  const IN ints[] = {{"SubGroupSize", &c.SubGroupSize},
                     {"DataGroupSize", &c.DataGroupSize},
                     {"SampleSize", &c.SampleSize},
                     {"DecimalSize", &c.DecimalSize}};
  for (const IN& i : ints) {
    if (!attr(i.name, a)) return false;
    if (!ParseFileInteger(a.value(), *i.field)) return bad(i.name, a.value());
  }
  // Enumerations keep the low 8 bits of the number. An ordinal that names no member is
  // kept as it is: the options dialog leaves its buttons alone for it, and the engine's
  // within sigma is 0 for a method it does not know.
  std::int32_t v = 0;
  if (!attr("CalculateSTDKind", a)) return false;
  if (!ParseFileInteger(a.value(), v)) return bad("CalculateSTDKind", a.value());
  c.CalculateSTDKind = static_cast<TGsCPKStdType>(v & 0xFF);
  c.LngKind = lkCHS;
  if ((a = FindAttribute(config, "LngKind"))) {
    if (!ParseFileInteger(a.value(), v)) return bad("LngKind", a.value());
    c.LngKind = static_cast<TLngKind>(v & 0xFF);
  }
  return true;
}

bool ReadCount(pugi::xml_node cells, const char* name, std::int32_t& out, std::string& error) {
  pugi::xml_node n = FindChild(cells, name);
  if (!n) {
    error = std::string("the element ") + name + " is missing";
    return false;
  }
  std::string_view text = TrimBlanks(n.child_value());
  if (!ParseFileInteger(text, out)) {
    error = std::string("the element ") + name + " has the unreadable value \"" +
            std::string(text) + "\"";
    return false;
  }
  if (out < 0) {
    error = std::string("the element ") + name + " holds a negative count";
    return false;
  }
  return true;
}

bool ReadDocument(pugi::xml_document& doc, std::size_t fileBytes, TDataFileRec& rec,
                  std::string& error) {
  pugi::xml_node root = doc.document_element();
  if (!root) {
    error = "not an XML document";
    return false;
  }
  pugi::xml_node config = FindDescendant(root, "Config");
  if (!config) {
    error = "the settings element Config is missing";
    return false;
  }
  if (!ReadSettings(config, rec.Config, error)) return false;

  pugi::xml_node cells = FindDescendant(root, "Cells");
  if (!cells) {
    error = "the element Cells is missing";
    return false;
  }
  if (!ReadCount(cells, "ColCount", rec.ColCount, error)) return false;
  if (!ReadCount(cells, "RowCount", rec.RowCount, error)) return false;

  std::vector<pugi::xml_node> items;
  CollectDescendants(cells, "Item", items);
  if (items.size() < static_cast<std::size_t>(rec.ColCount)) {
    error = "the file has " + std::to_string(items.size()) + " Item elements for " +
            std::to_string(rec.ColCount) + " columns";
    return false;
  }
  const long long cellCount = static_cast<long long>(rec.ColCount) * rec.RowCount;
  const long long allowance =
      std::min(kMaxCells, std::max(kMinCellAllowance, static_cast<long long>(fileBytes)));
  if (cellCount > allowance) {
    error = "the counts (" + std::to_string(rec.ColCount) + " columns of " +
            std::to_string(rec.RowCount) + " rows) are more than the file can hold";
    return false;
  }

  rec.Cells.assign(static_cast<std::size_t>(rec.ColCount), {});
  for (std::int32_t c = 0; c < rec.ColCount; ++c) {
    TArrCellData& col = rec.Cells[static_cast<std::size_t>(c)];
    col.resize(static_cast<std::size_t>(rec.RowCount));
    std::int32_t r = 0;
    for (pugi::xml_attribute a = items[static_cast<std::size_t>(c)].first_attribute();
         a && r < rec.RowCount; a = a.next_attribute(), ++r)
      col[static_cast<std::size_t>(r)].Value = a.value();
  }
  return true;
}

}  // namespace

namespace {

// Parses `data` in place (pugixml keeps pointers into it while the document lives).
bool ReadMutableBuffer(char* data, std::size_t size, TDataFileRec& rec, std::string& error) {
  if (size > kMaxFileBytes) {
    error = "the file is too large (" + std::to_string(size >> 20) + " MiB)";
    return false;
  }
  pugi::xml_document doc;
  // Standard escapes only: pugixml never expands entities declared in a DTD and never
  // fetches anything. A syntax error leaves the tree parsed so far, which is read on.
  pugi::xml_parse_result parsed =
      doc.load_buffer_inplace(data, size, pugi::parse_default, pugi::encoding_auto);
  try {
    if (ReadDocument(doc, size, rec, error)) return true;
  } catch (const std::bad_alloc&) {
    error = "not enough memory for the document";
  }
  if (!parsed && parsed.status != pugi::status_no_document_element)
    error += " (the XML is broken at byte " + std::to_string(parsed.offset) + ": " +
             parsed.description() + ")";
  return false;
}

}  // namespace

bool ReadDataFileFromBuffer(const char* data, std::size_t size, TDataFileRec& out,
                            std::string& error) {
  if (size > kMaxFileBytes) {
    error = "the file is too large (" + std::to_string(size >> 20) + " MiB)";
    return false;
  }
  std::string copy(data, size);
  TDataFileRec rec;
  if (!ReadMutableBuffer(copy.data(), copy.size(), rec, error)) return false;
  out = std::move(rec);
  return true;
}

bool ReadDataFile(const std::string& path, TDataFileRec& out, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return false;
  };
  std::string buf, why;
  if (!fileio::readFile(path, kMaxFileBytes, buf, why)) return fail(why);
  TDataFileRec rec;
  if (!ReadMutableBuffer(buf.data(), buf.size(), rec, why)) return fail(why);
  rec.FileName = path;
  out = std::move(rec);
  return true;
}

// ---------------------------------------------------------------------------------------
// Writing

bool FormatDataFile(const TDataFileRec& rec, std::string& text, std::string& error) {
  const TFileConfig& c = rec.Config;
  for (double v : {c.USL.Value, c.Target.Value, c.LSL.Value}) {
    if (!std::isfinite(v)) {
      error = "a limit or the target is not a finite number";
      return false;
    }
  }
  if (rec.ColCount < 0 || rec.RowCount < 0 ||
      rec.Cells.size() != static_cast<std::size_t>(rec.ColCount)) {
    error = "the cell table does not match its counts";
    return false;
  }
  std::size_t bytes = 512;
  for (const TArrCellData& col : rec.Cells) {
    if (col.size() != static_cast<std::size_t>(rec.RowCount)) {
      error = "the cell table does not match its counts";
      return false;
    }
    for (const TCellDataRec& cell : col) bytes += cell.Value.size() + 12;
  }
  std::string out;
  out.reserve(bytes + bytes / 8);
  out += R"(<?xml version="1.0" encoding="utf-8"?><CapaviewFileData><Config USL_E=")";
  out += Bool(c.USL.Enabled);
  out += R"(" USL_V=")";
  out += FormatFileFloat(c.USL.Value);
  out += R"(" Target_E=")";
  out += Bool(c.Target.Enabled);
  out += R"(" Target_V=")";
  out += FormatFileFloat(c.Target.Value);
  out += R"(" LSL_E=")";
  out += Bool(c.LSL.Enabled);
  out += R"(" LSL_V=")";
  out += FormatFileFloat(c.LSL.Value);
  out += R"(" SubGroupSize=")";
  AppendInt(out, c.SubGroupSize);
  out += R"(" DataGroupSize=")";
  AppendInt(out, c.DataGroupSize);
  out += R"(" SampleSize=")";
  AppendInt(out, c.SampleSize);
  out += R"(" DecimalSize=")";
  AppendInt(out, c.DecimalSize);
  out += R"(" CalculateSTDKind=")";
  AppendInt(out, static_cast<int>(c.CalculateSTDKind));
  out += R"(" LngKind=")";
  AppendInt(out, static_cast<int>(c.LngKind));
  out += R"("/><Cells><ColCount>)";
  AppendInt(out, rec.ColCount);
  out += "</ColCount><RowCount>";
  AppendInt(out, rec.RowCount);
  out += "</RowCount>";
  for (std::int32_t col = 0; col < rec.ColCount; ++col) {
    out += "<Item";
    const TArrCellData& cells = rec.Cells[static_cast<std::size_t>(col)];
    for (std::int32_t r = 0; r < rec.RowCount; ++r) {
      out += " R";
      AppendInt(out, r);
      out += "=\"";
      AppendEscaped(out, cells[static_cast<std::size_t>(r)].Value);
      out += '"';
    }
    out += ">C";
    AppendInt(out, col);
    out += "</Item>";
  }
  out += "</Cells></CapaviewFileData>";
  text = std::move(out);
  return true;
}

bool WriteDataFile(const std::string& path, const TDataFileRec& rec, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return false;
  };
  std::string text;
  std::string why;
  if (!FormatDataFile(rec, text, why)) return fail(why);

  if (!fileio::saveAtomically(path, text, why)) return fail(why);
  return true;
}

}  // namespace cpkfile
