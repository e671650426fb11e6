// The export workbook as an Office Open XML workbook (.xlsx), through libxlsxwriter.
// Colours are written as RGB; the palette slots of the .xls writer play no part.
#pragma once

#include <string>

#include "exchange/biff8_writer.h"

namespace xls {

// Writes the workbook at path. False with a reason on failure.
bool saveWorkbookXlsx(const Workbook& wb, const std::string& path, reason::Reason* error);

}  // namespace xls
