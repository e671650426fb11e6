#include <gtest/gtest.h>

#include <vector>

#include "model/capture.h"

namespace {

std::vector<double> Values(const TArrRealtimeDataItem& items) {
  std::vector<double> v;
  for (const auto& i : items) v.push_back(i.Value);
  return v;
}

TEST(CaptureSheetValues, RowByRowLeftToRight) {
  sheet::Sheet s;
  // A1:C2 filled column by column; capture reads row by row
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) s.SetNumber(r, c, 10 * (r + 1) + c);  // A1=10 B1=11 C1=12 A2=20 ...
  TArrRealtimeDataItem items(5);  // emptied first
  CaptureSheetValues(s, '.', items);
  EXPECT_EQ(Values(items), (std::vector<double>{10, 11, 12, 20, 21, 22}));
  EXPECT_EQ(items[0].ID, 0);
  EXPECT_TRUE(items[0].StrID.empty());
  // a second run gives the same list
  TArrRealtimeDataItem again;
  CaptureSheetValues(s, '.', again);
  EXPECT_EQ(again, items);
}

TEST(CaptureSheetValues, DataStartingAtC5CreatesTheCellsBefore) {
  sheet::Sheet s;
  s.SetEntry(4, 2, "1.5");
  s.SetEntry(5, 2, "2.5");
  s.SetEntry(5, 3, "n/a");
  TArrRealtimeDataItem items;
  CaptureSheetValues(s, '.', items);
  EXPECT_EQ(Values(items), (std::vector<double>{1.5, 2.5}));
  EXPECT_TRUE(s.Exists(0, 0));
  EXPECT_TRUE(s.Exists(5, 3));
  EXPECT_EQ(s.RowCount(), 6);
  EXPECT_EQ(s.ColCount(), 4);
}

TEST(CaptureSheetValues, EmptySheetCreatesA1) {
  sheet::Sheet s;
  TArrRealtimeDataItem items;
  CaptureSheetValues(s, '.', items);
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(s.Exists(0, 0));
  EXPECT_FALSE(s.IsEmpty());
}

TEST(CaptureSheetValues, TakesWhatTheCellShows) {
  sheet::Sheet s;
  s.SetNumber(0, 0, 1.0 / 3);
  s.SetFormat(0, 0, "0.00");          // 0.33
  s.SetText(1, 0, "1.5");             // text that reads as a number
  s.SetText(2, 0, "1,5");             // not on a '.' system
  s.SetNumber(3, 0, 0.5);
  s.SetFormat(3, 0, "0%");            // 50%
  s.SetNumber(4, 0, 45292);
  s.SetFormat(4, 0, "yyyy-mm-dd");    // a date
  s.SetNumber(5, 0, 1234.5);
  s.SetFormat(5, 0, "#,##0.0");       // 1,234.5
  s.SetNumber(6, 0, 1.7E308);
  s.SetText(7, 0, "2E308");
  s.SetBoolean(8, 0, true);
  s.SetNumber(9, 0, 1.0 / 3);         // General: 15 significant digits
  TArrRealtimeDataItem items;
  CaptureSheetValues(s, '.', items);
  EXPECT_EQ(Values(items), (std::vector<double>{0.33, 1.5, 1.7E308, 0.333333333333333}));
  CaptureSheetValues(s, ',', items);
  EXPECT_EQ(Values(items), (std::vector<double>{0.33, 1.5, 1.7E308, 0.333333333333333}));
}

}  // namespace
