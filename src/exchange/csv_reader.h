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
char detectCsvSeparator(std::string_view text);

// The decimal separator of a delimited text's numbers, decided from its fields: ',' when
// numbers with a decimal comma occur and none with a decimal point, '.' the other way
// round, `fallback` when neither occurs or both do (then `undecidable` is set).
char detectCsvDecimal(std::string_view text, char sep, char fallback, bool& undecidable);

// Whether the text is one column of numbers written with a decimal comma ("1,5" a line,
// whole numbers and a heading line without separators allowed): what a comma-decimal
// locale writes for a single column, which the separator detection takes for two columns.
bool isOneColumnOfDecimalCommas(std::string_view text);

// Reads delimited text: UTF-8 (with or without BOM), UTF-16 with BOM, else GB18030 when
// the bytes are valid in it, else the locale's 8-bit encoding (Latin-1 when that is UTF-8).
// Quoted fields may hold separators, doubled quotes and line breaks. Every field is entered
// as if typed, numbers with the file's own decimal separator (DetectCsvDecimal; decimalSep
// when the file does not tell). The sheet is named sheetName. What could not be decided
// goes into `warnings`.
bool readCsvBytes(const std::uint8_t* data, std::size_t size, sheet::Workbook& out,
                  std::string& reason, const ImportProgress& progress = {},
                  char decimalSep = '.', const std::string& sheetName = "Sheet1",
                  ImportWarnings* warnings = nullptr);
// The same with the reason and the warnings as data.
bool readCsvBytes(const std::uint8_t* data, std::size_t size, sheet::Workbook& out,
                  reason::Reason& reason, const ImportProgress& progress = {},
                  char decimalSep = '.', const std::string& sheetName = "Sheet1",
                  ImportNotes* warnings = nullptr);

}  // namespace exchange
