#include "engine/sample_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/capability.h"
#include "engine_fixture.h"

TEST(SampleValues, LeaveOutDeletedAndOnRequestOutOfSpec) {
  TArrRealtimeDataItem items(4);
  for (int i = 0; i < 4; ++i) items[i].Value = i + 1;
  items[1].TempDeleted = true;
  items[2].OutOfSpec = true;
  EXPECT_EQ(GetSampleValues(items, false), (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(GetSampleValues(items, true), (std::vector<double>{1, 4}));
}

TEST(OverallStdev, DegenerateListsGiveTheFloor) {
  EXPECT_EQ(CalcOverallStdev({}), 1E-6);
  EXPECT_EQ(CalcOverallStdev({3.5}), 1E-6);
  EXPECT_EQ(CalcOverallStdev({2, 2, 2, 2}), 1E-6);
  EXPECT_TRUE(HasDigits(CalcOverallStdev(kWorkedExample), "0.325087"));
}

TEST(OverallStdev, StableOnLargeOffsets) {
  // 1e9 + small deviations: the sum-of-squares formula loses every digit here.
  std::vector<double> values, deviations;
  for (int i = 0; i < 1000; ++i) {
    const double v = 1e9 + (i % 7) * 0.001;
    values.push_back(v);
    deviations.push_back(v - 1e9);  // exact
  }
  const double expected = CalcOverallStdev(deviations);
  EXPECT_GT(expected, 0.001);
  EXPECT_NEAR(CalcOverallStdev(values), expected, expected * 1e-9);
}

TEST(Subgroups, TwentyThreeValuesOfSizeFiveMakeFourGroups) {
  std::vector<double> v(23);
  std::iota(v.begin(), v.end(), 1.0);
  TSChartDataRec rec = MakeRecord({.Values = v});
  rec.Data.Items[4].TestTime = 44000.5;
  rec.Data.Items[4].LevelValues = "L5";
  const TArrMRS groups = BuildSubgroups(rec);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].Mean, 3);
  EXPECT_EQ(groups[0].Range, 4);
  EXPECT_EQ(groups[0].Min, 1);
  EXPECT_EQ(groups[3].Max, 20);
  EXPECT_NEAR(groups[2].Stdev, std::sqrt(2.5), 1e-15);
  EXPECT_EQ(groups[0].TestTime, 44000.5);
  EXPECT_EQ(groups[0].LevelValues, "L5");
  for (const auto& g : groups) EXPECT_TRUE(g.Full);
  // the three values left over change the overall sigma but not the within sigma
  TSChartDataRec first20 = MakeRecord({.Values = {v.begin(), v.begin() + 20}});
  EXPECT_EQ(EstimateWithinStdev(rec), EstimateWithinStdev(first20));
  EXPECT_NE(CalcOverallStdev(v), CalcOverallStdev({v.begin(), v.begin() + 20}));
}

TEST(Subgroups, DeletedItemsAreSkippedButCountForTheMinimum) {
  TSChartDataRec rec = MakeRecord({.Values = {5, 1, 2, 9}, .SampleSize = 2, .SubGroupSize = 2});
  rec.Data.Items[1].TempDeleted = true;
  const TArrMRS groups = BuildSubgroups(rec);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Min, 2);
  EXPECT_EQ(groups[0].Max, 5);
}

TEST(Subgroups, SizeOneGivesMovingRanges) {
  for (TGsCPKStdType method : {gtStd, gtRange, gtMergeStd}) {
    const TSChartDataRec rec = MakeRecord({.Values = {1, 3, 2}, .SampleSize = 1, .SubGroupSize = 1, .Method = method});
    const TArrMRS groups = BuildSubgroups(rec);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].Range, 0);
    EXPECT_EQ(groups[1].Range, 2);
    EXPECT_EQ(groups[2].Range, 1);
    EXPECT_EQ(groups[1].Stdev, 0);
    EXPECT_DOUBLE_EQ(EstimateWithinStdev(rec), 1 / 1.128) << int(method);
  }
  // one value: the only range is 0
  EXPECT_EQ(EstimateWithinStdev(MakeRecord({.Values = {4}, .SampleSize = 1, .SubGroupSize = 1})), 0);
}

TEST(Subgroups, SizesBelowOneAreTakenAsOne) {
  const TSChartDataRec rec = MakeRecord({.Values = {1, 3, 2}, .SampleSize = 0, .SubGroupSize = -3});
  EXPECT_EQ(BuildSubgroups(rec).size(), 3u);
  EXPECT_DOUBLE_EQ(EstimateWithinStdev(rec), 1 / 1.128);
}

TEST(WithinStdev, AllEqualValues) {
  const std::vector<double> same(10, 7.25);
  const auto within = [&](TGsCPKStdType m) { return EstimateWithinStdev(MakeRecord({.Values = same, .Method = m})); };
  EXPECT_DOUBLE_EQ(within(gtStd), 1E-6 / 0.94);
  EXPECT_DOUBLE_EQ(within(gtMergeStd), 1E-6);
  EXPECT_EQ(within(gtRange), 0);
  for (const auto& g : BuildSubgroups(MakeRecord({.Values = same}))) {
    EXPECT_EQ(g.Stdev, 1E-6);
    EXPECT_EQ(g.Range, 0);
  }
}

TEST(WithinStdev, WorkedExampleByEachMethod) {
  const struct {
    TGsCPKStdType Method;
    const char* Expected;
  } cases[] = {{gtStd, "0.370622"}, {gtRange, "0.376182"}, {gtMergeStd, "0.349106"}};
  const TArrMRS groups = BuildSubgroups(MakeRecord({.Values = kWorkedExample}));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(HasDigits(groups[0].Stdev, "0.325960"));
  EXPECT_NEAR(groups[1].Stdev, 0.370810, 5e-7);  // 0.3708099...
  EXPECT_EQ(groups[0].Range, 0.75);
  EXPECT_EQ(groups[1].Range, 1.0);
  for (const auto& c : cases) {
    const TSChartDataRec rec = MakeRecord({.Values = kWorkedExample, .Method = c.Method});
    EXPECT_TRUE(HasDigits(EstimateWithinStdev(rec), c.Expected)) << int(c.Method);
  }
}

TEST(WithinStdev, NoSubgroupsOrUnknownMethodGiveZero) {
  EXPECT_EQ(EstimateWithinStdev(MakeRecord({.Values = {}})), 0);
  EXPECT_EQ(EstimateWithinStdev(MakeRecord({.Values = {1, 2, 3, 4}})), 0);
  EXPECT_EQ(EstimateWithinStdev(MakeRecord({.Values = kWorkedExample, .Method = TGsCPKStdType(7)})), 0);
}

TEST(WithinStdev, LargeSubgroupsUseTheFactorFormulas) {
  std::vector<double> v(60);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::sin(double(i));
  const TArrMRS groups = BuildSubgroups(MakeRecord({.Values = v, .SampleSize = 30, .SubGroupSize = 30}));
  ASSERT_EQ(groups.size(), 2u);
  const double sbar = (groups[0].Stdev + groups[1].Stdev) / 2, rbar = (groups[0].Range + groups[1].Range) / 2;
  EXPECT_NEAR(EstimateWithinStdev(MakeRecord({.Values = v, .SampleSize = 30, .SubGroupSize = 30})),
              sbar / (116.0 / 117.0), 1e-14);
  EXPECT_NEAR(EstimateWithinStdev(MakeRecord({.Values = v, .SampleSize = 30, .SubGroupSize = 30, .Method = gtRange})),
              rbar / 3.931, 1e-14);
}

TEST(FactorDivision, KindsAndPooling) {
  EXPECT_DOUBLE_EQ(StdevByFactor(1, 5, 2.326), 1.0);
  EXPECT_DOUBLE_EQ(StdevByFactor(2, 5, 0.94), 1.0);
  EXPECT_DOUBLE_EQ(StdevByFactor(2, 1, 1.128), 1.0);  // n = 1 always uses d2
  EXPECT_EQ(StdevByFactor(3, 5, 1.0), NAValue);
  EXPECT_DOUBLE_EQ(PooledStdev({3, 4}, 5), std::sqrt(12.5));
  EXPECT_EQ(PooledStdev({}, 5), 0);
  EXPECT_EQ(PooledStdev({1, 2}, 1), 0);
}
