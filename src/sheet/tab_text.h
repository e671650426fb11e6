// Tab-separated text as Excel and LibreOffice put it on the clipboard: rows end
// in CRLF (LF or CR alone are read too), fields are separated by tabs, and a
// field holding a tab, a line break or a quote is quoted with "" for a quote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sheet {

using TextBlock = std::vector<std::vector<std::string>>;

// Parses a clipboard block; a final line break does not start another row.
TextBlock parseTabSeparated(std::string_view text);

// Writes a block: rows end in CRLF, fields that need it are quoted.
std::string toTabSeparated(const TextBlock& block);

}  // namespace sheet
