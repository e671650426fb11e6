#include "engine/cpk_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/sample_stats.h"
#include "engine_fixture.h"

// The report computes everything in one walk; its figures must be those of the separate functions.
TEST(CPKReport, SameFiguresAsTheSeparateFunctions) {
  std::vector<double> v(503);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = 1e6 + std::sin(i * 0.7) + (i % 11) * 0.01;
  for (int s : {1, 2, 5, 7}) {
    for (TGsCPKStdType m : {gtStd, gtRange, gtMergeStd}) {
      for (bool skip : {false, true}) {
        TSChartDataRec rec = MakeRecord({.Values = v, .SampleSize = s, .SubGroupSize = s, .Method = m,
                                         .USL = 1e6 + 0.9, .LSL = 1e6 - 0.9});
        FlagValue(rec, 0, svDeleted);
        FlagValue(rec, 40, svDeleted);
        for (std::size_t i = 60; i < 70; ++i) FlagValue(rec, i, svOutOfSpec);
        rec.MTSIItem.Config.Analysis.A_SkipOutOfSpecData = skip;
        const std::vector<double> values = GetSampleValues(rec.Data.Values, skip);
        const TCPKReportRec r = calcCPKReport(rec);
        SCOPED_TRACE(testing::Message() << "s=" << s << " method=" << int(m) << " skip=" << skip);
        EXPECT_EQ(r.N, values.size());
        EXPECT_NEAR(r.SigmaOverall, CalcOverallStdev(values), 1e-15 * r.SigmaOverall);
        EXPECT_EQ(r.SigmaWithin, EstimateWithinStdev(rec));
        EXPECT_EQ(r.Max, *std::max_element(values.begin(), values.end()));
        EXPECT_EQ(r.Min, *std::min_element(values.begin(), values.end()));
        const TPPMRec observed = calcObservedPPM(values, r.LSL, r.USL);
        EXPECT_EQ(r.Observed.Below, observed.Below);
        EXPECT_EQ(r.Observed.Above, observed.Above);
        const TCPKReportRec again = calcCPKReport(rec, values);
        EXPECT_EQ(again.Mean, r.Mean);
        // unflagged values form their subgroups from the sample itself
        if (!skip) {
          EXPECT_EQ(again.SigmaWithin, r.SigmaWithin);
        }
      }
    }
  }
}
