#include "model/capture.h"

#include <vector>

void CaptureSheetValues(sheet::Sheet& s, char decimalSep, TArrRealtimeDataItem& items) {
  items.clear();
  const int rows = s.RowCount();
  const int cols = s.ColCount();
  s.TouchArea(rows, cols);  // reading creates every cell of the range

  std::vector<double> values;
  s.ForEachDisplayNumber(rows, cols, decimalSep, [&values](double v) { values.push_back(v); });

  items.resize(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) items[i].Value = values[i];
}
