#include "engine/cpk_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/sample_stats.h"
#include "engine_fixture.h"

// The report walks the items once; its figures must be those of the separate functions.
TEST(CPKReport, SameFiguresAsTheSeparateFunctions) {
  std::vector<double> v(503);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = 1e6 + std::sin(i * 0.7) + (i % 11) * 0.01;
  for (int s : {1, 2, 5, 7}) {
    for (TGsCPKStdType m : {gtStd, gtRange, gtMergeStd}) {
      for (bool skip : {false, true}) {
        TSChartDataRec rec = MakeRecord({.Values = v, .SampleSize = s, .SubGroupSize = s, .Method = m,
                                         .USL = 1e6 + 0.9, .LSL = 1e6 - 0.9});
        rec.Data.Items[0].TempDeleted = true;  // item 0 still seeds the first moving range
        rec.Data.Items[40].TempDeleted = true;
        for (std::size_t i = 60; i < 70; ++i) rec.Data.Items[i].OutOfSpec = true;
        rec.MTSIItem.Config.Analysis.A_SkipOutOfSpecData = skip;
        const std::vector<double> values = GetSampleValues(rec.Data.Items, skip);
        const TCPKReportRec r = CalcCPKReport(rec);
        SCOPED_TRACE(testing::Message() << "s=" << s << " method=" << int(m) << " skip=" << skip);
        EXPECT_EQ(r.N, values.size());
        EXPECT_EQ(r.SigmaOverall, CalcOverallStdev(values));
        EXPECT_EQ(r.SigmaWithin, EstimateWithinStdev(rec));
        EXPECT_EQ(r.Max, *std::max_element(values.begin(), values.end()));
        EXPECT_EQ(r.Min, *std::min_element(values.begin(), values.end()));
        const TPPMRec observed = CalcObservedPPM(values, r.LSL, r.USL);
        EXPECT_EQ(r.Observed.Below, observed.Below);
        EXPECT_EQ(r.Observed.Above, observed.Above);
        const TCPKReportRec again = CalcCPKReport(rec, values);
        EXPECT_EQ(again.Mean, r.Mean);
        EXPECT_EQ(again.SigmaWithin, r.SigmaWithin);
      }
    }
  }
}
