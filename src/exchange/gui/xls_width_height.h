// Conversion between screen pixels and workbook column widths (characters of the default
// font's digit) and row heights (points), measured with Qt's font metrics.
#pragma once

#include <QString>

#include "exchange/grid_exporter.h"

class TXLSWidthHeight {
 public:
  TXLSWidthHeight();  // determines the digit width at once (measured only the first time)

  // Screen pixels per inch (the primary screen's logical DPI, 96 without a screen); cached.
  static int GetPixelsPerInch();
  // Width of one digit of Arial 10 pt in pixels (Liberation Sans on Linux); cached.
  int GetWidthA();
  // Single-line advance width of Value in the font, in pixels at GetPixelsPerInch, or -1
  // when it is 0 or less. WordBreak, Height and CurWidth play no part in the measurement.
  int GetTextWidth(const QString& Value, const QString& FontName, double FontSize, bool FontBold,
                   bool WordBreak, int Height, int CurWidth);

  double PixelsToExcelWidth(int PixelsWidth);
  double PixelsToExcelHeight(int PixelsHeight);
  int ExcelWidthToPixels(double Width);
  int ExcelHeightToPixels(double Height);

  TXLSMetrics Metrics();
};
