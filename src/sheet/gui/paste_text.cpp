#include "sheet/gui/paste_text.h"

#include <algorithm>

namespace sheet {

void forEachTabField(std::string_view text, const std::function<void(int, int, std::string_view)>& field,
                     const std::function<void(std::size_t)>& progress) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  std::size_t nextReport = 1u << 16;
  int row = 0, col = 0;
  std::string unquoted;  // a quoted field with "" inside
  while (i < n) {
    if (progress && i >= nextReport) {
      progress(i);
      nextReport = i + (1u << 16);
    }
    std::string_view value;
    std::size_t end;  // index of the separator after the field (or n)
    if (text[i] == '"') {
      // quoted field: up to the closing quote; "" is a quote
      std::size_t j = i + 1;
      unquoted.clear();
      bool closed = false;
      while (j < n) {
        const std::size_t q = text.find('"', j);
        if (q == std::string_view::npos) {
          j = n;
          break;
        }
        unquoted.append(text.substr(j, q - j));
        if (q + 1 < n && text[q + 1] == '"') {
          unquoted.push_back('"');
          j = q + 2;
          continue;
        }
        closed = true;
        j = q + 1;
        break;
      }
      if (closed && (j == n || text[j] == '\t' || text[j] == '\r' || text[j] == '\n')) {
        value = unquoted;
        end = j;
      } else {
        // not a well-formed quoted field: the text as it stands up to the next separator
        end = text.find_first_of("\t\r\n", i);
        if (end == std::string_view::npos) end = n;
        value = text.substr(i, end - i);
      }
    } else {
      end = text.find_first_of("\t\r\n", i);
      if (end == std::string_view::npos) end = n;
      value = text.substr(i, end - i);
    }
    field(row, col, value);
    if (end == n) return;
    if (text[end] == '\t') {
      ++col;
      i = end + 1;
      if (i == n) field(row, col, std::string_view());  // a trailing tab ends in an empty field
    } else {
      ++row;
      col = 0;
      i = end + ((text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ? 2 : 1);
    }
  }
}

TabBlockShape measureTabBlock(std::string_view text, int row0, int col0, int maxRows, int maxCols,
                              const std::function<void(std::size_t)>& progress) {
  TabBlockShape s;
  forEachTabField(text, [&](int r, int c, std::string_view f) {
    s.rows = std::max(s.rows, r + 1);
    s.cols = std::max(s.cols, c + 1);
    if (!f.empty() && (row0 + static_cast<long long>(r) >= maxRows || col0 + static_cast<long long>(c) >= maxCols))
      ++s.cellsBeyond;
  }, progress);
  return s;
}

}  // namespace sheet
