#include "model/capture.h"

#include <algorithm>
#include <vector>

void CaptureSheetValues(sheet::Sheet& s, char decimalSep, TArrRealtimeDataItem& items) {
  items.clear();
  const int rows = s.RowCount();
  const int cols = s.ColCount();
  s.TouchArea(rows, cols);  // reading creates every cell of the range

  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(std::min<long long>(static_cast<long long>(rows) * cols, 1 << 24)));
  s.ForEachDisplayNumber(rows, cols, decimalSep, [&values](double v) { values.push_back(v); });

  items.resize(values.size());  // the caller's capacity is reused from one capture to the next
  for (std::size_t i = 0; i < values.size(); ++i) items[i].Value = values[i];
}
