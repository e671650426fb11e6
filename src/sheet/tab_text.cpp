/*
 * Converts between tab-separated clipboard text and a block of rows of string fields. The parser
 * walks the text once, growing the current field, pushing it into the row at a tab and closing the
 * row at CR, LF or CRLF. The writer reverses this and quotes only fields holding a tab, line break
 * or quote.
 */
#include "sheet/tab_text.h"

namespace sheet {

TextBlock parseTabSeparated(std::string_view text) {
  TextBlock rows;
  if (text.empty()) return rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Set once any character is consumed after a line break, so a final break adds no empty row
  // while text without one still yields its last row.
  bool rowOpen = false;
  while (i < n) {
    rowOpen = true;
    // A quote opens a quoted field only at the start of a field; a quote after other text stays
    // literal.
    if (text[i] == '"' && field.empty()) {
      // quoted field: up to the closing quote; "" is a quote
      std::size_t j = i + 1;
      std::string q;
      bool closed = false;
      while (j < n) {
        if (text[j] == '"') {
          if (j + 1 < n && text[j + 1] == '"') {
            q.push_back('"');
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        q.push_back(text[j++]);
      }
      // The closing quote must be followed by a separator or the end; for "ab"c the quoted reading
      // is dropped and the field keeps the raw text, quotes included.
      if (closed && (j == n || text[j] == '\t' || text[j] == '\r' || text[j] == '\n')) {
        field = std::move(q);
        i = j;
        continue;
      }
      // not a well-formed quoted field: take the text as it stands
      const std::size_t end = text.find_first_of("\t\r\n", i);
      field.assign(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
      i = end == std::string_view::npos ? n : end;
      continue;
    }
    const char c = text[i];
    if (c == '\t') {
      row.push_back(std::move(field));
      field.clear();
      ++i;
    } else if (c == '\r' || c == '\n') {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      rowOpen = false;
      // CRLF counts as one break, so "a\r\n\r\nb" gives the rows [a], [""], [b].
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
    } else {
      const std::size_t end = text.find_first_of("\t\r\n", i);
      field.append(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
      i = end == std::string_view::npos ? n : end;
    }
  }
  if (rowOpen) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string toTabSeparated(const TextBlock& block) {
  std::string out;
  for (const auto& row : block) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) out.push_back('\t');
      const std::string& f = row[c];
      if (f.find_first_of("\t\r\n\"") == std::string::npos) {
        out += f;
      } else {
        out.push_back('"');
        for (char ch : f) {
          if (ch == '"') out.push_back('"');
          out.push_back(ch);
        }
        out.push_back('"');
      }
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace sheet
