// Data capture: the sample values of a calculation, read from the spreadsheet.
#pragma once

#include "model/records.h"
#include "sheet/workbook.h"

// Reads the sheet from A1 over its used range, row by row and left to right.
// Every position read is created (so the used range keeps what the reading
// saw); each cell whose display text converts under the capture grammar with
// the given decimal separator becomes one item with only Value set. Items is
// emptied first.
void CaptureSheetValues(sheet::Sheet& s, char decimalSep, TArrRealtimeDataItem& items);
