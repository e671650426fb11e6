// Reader of delimited text (.csv, .txt) into one sheet. Qt-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/import_common.h"

namespace sheet {
class Workbook;
}

namespace exchange {

// The field separator among ',' ';' and '\t' whose count per line is the most consistent
// over the first lines (quoted parts ignored; ties go to tab, then ';'); ',' when none occurs.
char DetectCsvSeparator(std::string_view text);

// Reads delimited text: UTF-8 (with or without BOM), UTF-16 with BOM, else the locale's
// 8-bit encoding (Latin-1 when that is UTF-8). Quoted fields may hold separators, doubled
// quotes and line breaks. Every field is entered as if typed (numbers with decimalSep).
// The sheet is named sheetName.
bool ReadCsvBytes(const std::uint8_t* data, std::size_t size, sheet::Workbook& out,
                  std::string& reason, const ImportProgress& progress = {},
                  char decimalSep = '.', const std::string& sheetName = "Sheet1");

}  // namespace exchange
