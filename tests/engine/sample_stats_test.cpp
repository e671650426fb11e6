#include "engine/sample_stats.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include <cmath>
#include <numeric>

#include "engine/analysis.h"
#include "engine/capability.h"
#include "engine/cpk_report.h"
#include "engine_fixture.h"

namespace {
// The report's overall and within sigma of these values (individuals unless said).
double overallSigma(const std::vector<double>& v) {
  return calcCPKReport(MakeRecord({.Values = v, .SampleSize = 1, .SubGroupSize = 1})).SigmaOverall;
}
double withinSigma(const TSChartDataRec& rec) { return calcCPKReport(rec).SigmaWithin; }
}  // namespace

// No spread, no sigma: 0 (the report then shows the overall indices as N/A), not a floor.
TEST(OverallStdev, DegenerateListsGiveZero) {
  EXPECT_EQ(overallSigma({}), 0);
  EXPECT_EQ(overallSigma({3.5}), 0);
  EXPECT_EQ(overallSigma({2, 2, 2, 2}), 0);
  EXPECT_TRUE(HasDigits(overallSigma(kWorkedExample), "0.325087"));
}

TEST(OverallStdev, StableOnLargeOffsets) {
  // 1e9 + small deviations: the sum-of-squares formula loses every digit here.
  std::vector<double> values, deviations;
  for (int i = 0; i < 1000; ++i) {
    const double v = 1e9 + (i % 7) * 0.001;
    values.push_back(v);
    deviations.push_back(v - 1e9);  // exact
  }
  const double expected = overallSigma(deviations);
  EXPECT_GT(expected, 0.001);
  EXPECT_NEAR(overallSigma(values), expected, expected * 1e-9);
}

TEST(Subgroups, TwentyThreeValuesOfSizeFiveMakeFourGroups) {
  std::vector<double> v(23);
  std::iota(v.begin(), v.end(), 1.0);
  TSChartDataRec rec = MakeRecord({.Values = v});
  const TSubgroupStats groups = calcAnalysis(rec).Subgroups;
  ASSERT_EQ(groups.Mean.size(), 4u);
  ASSERT_EQ(groups.Range.size(), 4u);
  ASSERT_EQ(groups.Stdev.size(), 4u);
  EXPECT_EQ(groups.Size, 5);
  EXPECT_EQ(groups.Mean[0], 3);
  EXPECT_EQ(groups.Mean[3], 18);
  EXPECT_EQ(groups.Range[0], 4);
  EXPECT_EQ(groups.Range[3], 4);
  EXPECT_NEAR(groups.Stdev[2], std::sqrt(2.5), 1e-15);
  EXPECT_TRUE(groups.MovingRange.empty());
  // the three values left over change the overall sigma but not the within sigma
  TSChartDataRec first20 = MakeRecord({.Values = {v.begin(), v.begin() + 20}});
  EXPECT_EQ(withinSigma(rec), withinSigma(first20));
  EXPECT_NE(overallSigma(v), overallSigma({v.begin(), v.begin() + 20}));
}

TEST(Subgroups, DeletedValuesAreSkipped) {
  TSChartDataRec rec = MakeRecord({.Values = {5, 1, 2, 9}, .SampleSize = 2, .SubGroupSize = 2});
  FlagValue(rec, 1, svDeleted);
  const TSubgroupStats groups = calcAnalysis(rec).Subgroups;
  ASSERT_EQ(groups.Mean.size(), 1u);
  EXPECT_EQ(groups.Mean[0], 3.5);  // 5 and 2
  EXPECT_EQ(groups.Range[0], 3);
}

// Individuals: the mean moving range is over the N - 1 neighbouring pairs.
TEST(Subgroups, SizeOneGivesMovingRanges) {
  for (TGsCPKStdType method : {gtStd, gtRange, gtMergeStd}) {
    const TSChartDataRec rec = MakeRecord({.Values = {1, 3, 2}, .SampleSize = 1, .SubGroupSize = 1, .Method = method});
    const TSubgroupStats groups = calcAnalysis(rec).Subgroups;
    EXPECT_EQ(groups.Mean, (std::vector<double>{1, 3, 2}));
    EXPECT_EQ(groups.MovingRange, (std::vector<double>{2, 1}));
    EXPECT_TRUE(groups.Stdev.empty());
    EXPECT_DOUBLE_EQ(withinSigma(rec), 1.5 / 1.128) << int(method);
  }
  // one value: no moving range, no within sigma
  EXPECT_EQ(withinSigma(MakeRecord({.Values = {4}, .SampleSize = 1, .SubGroupSize = 1})), 0);
  // two values: MR-bar is their distance (before: half of it)
  EXPECT_DOUBLE_EQ(withinSigma(MakeRecord({.Values = {4, 6}, .SampleSize = 1, .SubGroupSize = 1})),
                   2 / 1.128);
}

TEST(Subgroups, SizesBelowOneAreTakenAsOne) {
  const TSChartDataRec rec = MakeRecord({.Values = {1, 3, 2}, .SampleSize = 0, .SubGroupSize = -3});
  EXPECT_EQ(calcAnalysis(rec).Subgroups.MovingRange.size(), 2u);
  EXPECT_DOUBLE_EQ(withinSigma(rec), 1.5 / 1.128);
}

// Equal values have no spread: every within method gives 0 (no floor), so the within
// indices are N/A rather than huge.
TEST(WithinStdev, AllEqualValues) {
  const std::vector<double> same(10, 7.25);
  const auto within = [&](TGsCPKStdType m) { return withinSigma(MakeRecord({.Values = same, .Method = m})); };
  EXPECT_EQ(within(gtStd), 0);
  EXPECT_EQ(within(gtMergeStd), 0);
  EXPECT_EQ(within(gtRange), 0);
  const TSubgroupStats groups = calcAnalysis(MakeRecord({.Values = same})).Subgroups;
  EXPECT_EQ(groups.Stdev, (std::vector<double>{0, 0}));
  EXPECT_EQ(groups.Range, (std::vector<double>{0, 0}));
}

TEST(WithinStdev, WorkedExampleByEachMethod) {
  const struct {
    TGsCPKStdType Method;
    const char* Expected;
  } cases[] = {{gtStd, "0.370622"}, {gtRange, "0.376182"}, {gtMergeStd, "0.349106"}};
  const TSubgroupStats groups = calcAnalysis(MakeRecord({.Values = kWorkedExample})).Subgroups;
  ASSERT_EQ(groups.Stdev.size(), 2u);
  EXPECT_TRUE(HasDigits(groups.Stdev[0], "0.325960"));
  EXPECT_NEAR(groups.Stdev[1], 0.370810, 5e-7);  // 0.3708099...
  EXPECT_EQ(groups.Range[0], 0.75);
  EXPECT_EQ(groups.Range[1], 1.0);
  for (const auto& c : cases) {
    const TSChartDataRec rec = MakeRecord({.Values = kWorkedExample, .Method = c.Method});
    EXPECT_TRUE(HasDigits(withinSigma(rec), c.Expected)) << int(c.Method);
  }
}

TEST(WithinStdev, NoSubgroupsOrUnknownMethodGiveZero) {
  EXPECT_EQ(withinSigma(MakeRecord({.Values = {}})), 0);
  EXPECT_EQ(withinSigma(MakeRecord({.Values = {1, 2, 3, 4}})), 0);
  EXPECT_EQ(withinSigma(MakeRecord({.Values = kWorkedExample, .Method = TGsCPKStdType(7)})), 0);
}

// Beyond the published tables c4 and d2 are computed (c4 from factorials, d2 by scipy quad).
TEST(WithinStdev, LargeSubgroupsUseComputedFactors) {
  std::vector<double> v(60);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::sin(double(i));
  const TSubgroupStats groups = calcAnalysis(MakeRecord({.Values = v, .SampleSize = 30, .SubGroupSize = 30})).Subgroups;
  ASSERT_EQ(groups.Stdev.size(), 2u);
  const double sbar = (groups.Stdev[0] + groups.Stdev[1]) / 2, rbar = (groups.Range[0] + groups.Range[1]) / 2;
  EXPECT_NEAR(withinSigma(MakeRecord({.Values = v, .SampleSize = 30, .SubGroupSize = 30})),
              sbar / 0.9914180532926729188, 1e-12);
  EXPECT_NEAR(withinSigma(MakeRecord({.Values = v, .SampleSize = 30, .SubGroupSize = 30, .Method = gtRange})),
              rbar / 4.085521688343027, 1e-6);
}

TEST(FactorDivision, Kinds) {
  EXPECT_DOUBLE_EQ(stdevByFactor(1, 5, 2.326), 1.0);
  EXPECT_DOUBLE_EQ(stdevByFactor(2, 5, 0.94), 1.0);
  EXPECT_DOUBLE_EQ(stdevByFactor(2, 1, 1.128), 1.0);  // n = 1 always uses d2
  EXPECT_EQ(stdevByFactor(3, 5, 1.0), NAValue);
}
