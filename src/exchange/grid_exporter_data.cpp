// The data copy of the export: the spreadsheet's used range as displayed, in a plain grid
// built from the cells the sheet stores.
#include <algorithm>

#include "exchange/grid_exporter.h"
#include "sheet/workbook.h"

TGridSnapshot dataSheetSnapshot(const sheet::Sheet& sh, char decimalSep) {
  TGridSnapshot g;
  g.resizeSparse(sh.ColCount(), sh.RowCount(), 64, 22);
  // Stored cells come column by column; the grid wants them row by row.
  sh.forEachStoredCell(0, 0, g.RowCount - 1, g.ColCount - 1, [&](int r, int c) {
    g.Present.push_back({r, c, sh.DisplayText(r, c, decimalSep)});
  });
  std::sort(g.Present.begin(), g.Present.end(),
            [](const TGridCell& a, const TGridCell& b) { return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col; });
  g.FontColor = 0x000000;  // window text
  g.Color = 0xFFFFFF;      // window
  g.FontSize = 9;
  g.GridLineColor = 0xC0C0C0;
  return g;
}
