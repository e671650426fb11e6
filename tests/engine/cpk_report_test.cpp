#include "engine/cpk_report.h"

#include <gtest/gtest.h>

#include "engine/analysis.h"
#include "engine_fixture.h"

// Flagged values: a deleted value takes part in nothing; with skipping on, values flagged
// out of spec still form subgroups but leave the sample. The worked example with value 2
// deleted and values 5 and 8 flagged, subgroups of 5, USL 10.6, LSL 9.8; exact figures from
// reference/flagged_values_report.py (fractions).
TEST(CPKReport, FlaggedValuesAgainstExactFigures) {
  const struct {
    bool skip;
    std::size_t n;
    double mean, sigmaOverall, below, above;
  } cases[] = {{false, 10, 10.225, 0.3425800798515744, 200000, 100000},
               {true, 8, 10.125, 0.29880715233359839, 250000, 0}};
  const struct {
    TGsCPKStdType method;
    double sigma;
  } methods[] = {{gtStd, 0.38364086584105311}, {gtRange, 0.3761822871883061}, {gtMergeStd, 0.36228441865473598}};
  for (const auto& c : cases)
    for (const auto& m : methods) {
      SCOPED_TRACE(testing::Message() << "skip=" << c.skip << " method=" << int(m.method));
      TSChartDataRec rec = MakeRecord({.Values = kWorkedExample, .Method = m.method, .USL = 10.6, .LSL = 9.8});
      FlagValue(rec, 1, svDeleted);
      FlagValue(rec, 4, svOutOfSpec);
      FlagValue(rec, 7, svOutOfSpec);
      rec.MTSIItem.Config.Analysis.A_SkipOutOfSpecData = c.skip;
      const TCPKReportRec r = calcCPKReport(rec);
      EXPECT_EQ(r.N, c.n);
      EXPECT_NEAR(r.Mean, c.mean, 1e-15 * c.mean);
      EXPECT_NEAR(r.SigmaOverall, c.sigmaOverall, 1e-14 * c.sigmaOverall);
      EXPECT_NEAR(r.SigmaWithin, m.sigma, 1e-14 * m.sigma);
      EXPECT_EQ(r.Observed.Below, c.below);
      EXPECT_EQ(r.Observed.Above, c.above);
      EXPECT_EQ(r.Max, c.skip ? 10.5 : 10.75);
      EXPECT_EQ(r.Min, 9.75);
    }
}

// The one value filter: the subgroup list keeps out-of-spec values, the sample drops them
// when asked; nothing is copied when nothing is flagged.
TEST(CPKReport, OneValueFilter) {
  std::vector<double> groups, sample;
  const TSampleValues flagged{{1, 2, 3, 4}, {0, svDeleted, svOutOfSpec, 0}};
  ASSERT_TRUE(selectAnalysisValues(flagged, false, false, groups, sample));
  EXPECT_EQ(groups, (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(sample, (std::vector<double>{1, 3, 4}));
  ASSERT_TRUE(selectAnalysisValues(flagged, true, false, groups, sample));
  EXPECT_EQ(groups, (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(sample, (std::vector<double>{1, 4}));
  const TSampleValues plain{{1, 2, 3}, {}};
  EXPECT_FALSE(selectAnalysisValues(plain, true, false, groups, sample));
  EXPECT_TRUE(groups.empty() && sample.empty());
  const TSampleValues withNaN{{1, std::nan(""), 3}, {}};
  ASSERT_TRUE(selectAnalysisValues(withNaN, false, true, groups, sample));
  EXPECT_EQ(sample, (std::vector<double>{1, 3}));
}
