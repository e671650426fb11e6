// Walking tab-separated clipboard text field by field, without building a table
// of strings first: a paste of millions of cells then costs little beyond the text.
// The fields are those sheet::ParseTabSeparated gives (quoting, CRLF/LF/CR rows,
// a final line break starts no row).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sheet {

// Calls field(row, col, text) for every field in order. The view is valid only
// during the call. progress(bytesRead) is called about every 64 KiB when given.
void forEachTabField(std::string_view text, const std::function<void(int row, int col, std::string_view field)>& field,
                     const std::function<void(std::size_t bytesRead)>& progress = {});

// The shape of a block: number of rows, the widest row's field count, and how many
// non-empty fields lie at or beyond maxRows / maxCols when the block starts at
// (row0, col0).
struct TabBlockShape {
  int rows = 0;
  int cols = 0;
  long long cellsBeyond = 0;
};
TabBlockShape measureTabBlock(std::string_view text, int row0, int col0, int maxRows, int maxCols,
                              const std::function<void(std::size_t bytesRead)>& progress = {});

}  // namespace sheet
