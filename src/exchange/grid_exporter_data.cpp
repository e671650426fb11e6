// The data copy of the export: the spreadsheet's used range as displayed, in a plain grid.
#include "exchange/grid_exporter.h"
#include "sheet/workbook.h"

TGridSnapshot DataSheetSnapshot(const sheet::Sheet& sh, char decimalSep) {
  TGridSnapshot g;
  g.Resize(sh.ColCount(), sh.RowCount(), 64, 22);
  for (int c = 0; c < g.ColCount; ++c)
    for (int r = 0; r < g.RowCount; ++r) g.SetText(c, r, sh.DisplayText(r, c, decimalSep));
  g.FontColor = 0x000000;  // window text
  g.Color = 0xFFFFFF;      // window
  g.FontSize = 9;
  g.GridLineColor = 0xC0C0C0;
  return g;
}
