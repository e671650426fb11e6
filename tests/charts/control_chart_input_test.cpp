#include <gtest/gtest.h>

#include <vector>

#include "charts/control_chart_input.h"
#include "engine/analysis.h"

namespace {

TSChartDataRec Record(const std::vector<double>& Values, int n, TGsCPKStdType Method) {
  TSChartDataRec R;
  R.Data.Values.Values = Values;
  auto& Cpk = R.Options.GeneralInfoViewerConfig.CPK;
  Cpk.SampleSize = n;
  Cpk.SubGroupSize = n;
  Cpk.GsCPKStdType = Method;
  return R;
}

// Three subgroups of 4: means 11.5, 11.5, 11.25; ranges 3, 5, 3 (R-bar 11/3).
const std::vector<double> kGroups = {10, 12, 11, 13, 9, 14, 12, 11, 10, 10, 13, 12};

}  // namespace

// The engine's subgroup lists and sigma go over as they are; the charts' limits then agree
// with an independent computation (numpy: grand mean 11.416667, sigma = R-bar / 2.059 =
// 1.7807997, x-bar limits 8.7454671 and 14.0878663).
TEST(controlChartInputFromAnalysis, RangeMethodTakesTheEngineFigures) {
  const TSChartDataRec R = Record(kGroups, 4, gtRange);
  const TAnalysisResult A = calcAnalysis(R);
  const TControlChartInput In = controlChartInputFor(R, A);
  EXPECT_EQ(In.SubgroupSize, 4);
  EXPECT_EQ(In.Method, gtRange);
  EXPECT_EQ(In.SubgroupMeans, A.Subgroups.Mean);
  EXPECT_EQ(In.SubgroupRanges, A.Subgroups.Range);
  EXPECT_EQ(In.SubgroupStdevs, A.Subgroups.Stdev);
  EXPECT_EQ(In.SigmaWithin, A.Report.SigmaWithin);
  EXPECT_EQ(In.GrandMean, A.Report.Mean);
  EXPECT_TRUE(In.Individuals.empty());

  const TControlChartModel M = buildControlChartModel(In);
  ASSERT_EQ(M.Status, ccsDrawn) << M.Problem;
  EXPECT_EQ(M.Primary.Kind, cckXBar);
  EXPECT_EQ(M.Dispersion.Kind, cckRange);
  EXPECT_NEAR(M.Primary.Center, 11.416666666666666, 1e-12);
  EXPECT_NEAR(M.Primary.UCL, 14.08786627812854, 1e-9);
  EXPECT_NEAR(M.Primary.LCL, 8.745467055204792, 1e-9);
  EXPECT_NEAR(M.Dispersion.Center, 11.0 / 3.0, 1e-12);  // R-bar back from d2 * sigma
  EXPECT_EQ(M.Primary.Points, (std::vector<double>{11.5, 11.5, 11.25}));
}

// Left-over values at the end take no part in the x-bar chart: its centre is the mean of
// the complete subgroups (11.416667), not the report's mean of all 14 values (12.714286).
// Moving the whole result in gives the same input.
TEST(controlChartInputFromAnalysis, LeftOverValuesLeaveTheCentreAlone) {
  std::vector<double> Values = kGroups;
  Values.push_back(20);
  Values.push_back(21);
  const TSChartDataRec R = Record(Values, 4, gtStd);
  TAnalysisResult A = calcAnalysis(R);
  EXPECT_NEAR(A.Report.Mean, 12.714285714285714, 1e-12);
  const TControlChartInput In = controlChartInputFor(R, A);
  EXPECT_EQ(In.Method, gtStd);
  EXPECT_NEAR(In.GrandMean, 11.416666666666666, 1e-12);
  EXPECT_EQ(In.SubgroupMeans.size(), 3u);
  const TControlChartInput Moved = controlChartInputFromAnalysis(std::move(A), gtStd);
  EXPECT_EQ(Moved.SubgroupMeans, In.SubgroupMeans);
  EXPECT_EQ(Moved.SubgroupStdevs, In.SubgroupStdevs);
  EXPECT_EQ(Moved.GrandMean, In.GrandMean);
  EXPECT_EQ(buildControlChartModel(In).Dispersion.Kind, cckStdev);
}

// Individuals: the values and their moving ranges from the engine; MR-bar (numpy: 1.75)
// comes back from sigma within = MR-bar / d2(2); the MR chart's upper limit 3.267 MR-bar.
TEST(controlChartInputFromAnalysis, IndividualsWithMovingRanges) {
  const TSChartDataRec R = Record({5, 7, 6, 9, 8}, 1, gtRange);
  const TAnalysisResult A = calcAnalysis(R);
  const TControlChartInput In = controlChartInputFor(R, A);
  EXPECT_EQ(In.SubgroupSize, 1);
  EXPECT_EQ(In.Individuals, (std::vector<double>{5, 7, 6, 9, 8}));
  EXPECT_EQ(In.MovingRanges, (std::vector<double>{2, 1, 3, 1}));
  EXPECT_NEAR(In.MRBar, 1.75, 1e-12);
  const TControlChartModel M = buildControlChartModel(In);
  ASSERT_EQ(M.Status, ccsDrawn) << M.Problem;
  EXPECT_EQ(M.Primary.Kind, cckIndividuals);
  EXPECT_EQ(M.Dispersion.Kind, cckMovingRange);
  EXPECT_NEAR(M.Dispersion.UCL, 5.71725, 1e-3);
  EXPECT_NEAR(M.Primary.UCL, 11.654255319148938, 1e-3);
}

// The sixpack's last subgroups are made of the values not deleted, as the engine's
// subgroups are; the capability figures are the report's.
TEST(sixpackInputFor, DeletedValuesTakeNoPartAndFiguresAreTheReports) {
  TSChartDataRec R = Record({10, 99, 12, 11, 13, 9, 14}, 2, gtRange);
  R.Data.Values.Flags = {0, svDeleted, 0, 0, 0, 0, 0};
  R.Spec_Ctrl.Spec.USL.Value = 20;
  R.Spec_Ctrl.Spec.USL.Enabled = true;
  R.Spec_Ctrl.Spec.LSL.Enabled = true;
  const TAnalysisResult A = calcAnalysis(R);
  const TSixpackInput In = sixpackInputFor(R, A, buildModelProbabilityPlot(A));
  EXPECT_EQ(In.LastSubgroupValues, (std::vector<double>{10, 12, 11, 13, 9, 14}));
  EXPECT_EQ(In.FirstLastSubgroup, 1);
  EXPECT_EQ(In.Cpk, A.Report.Within.K);
  EXPECT_EQ(In.Ppk, A.Report.Overall.K);
  EXPECT_TRUE(In.USL.Enabled);
  EXPECT_EQ(In.USL.Value, 20);
  EXPECT_FALSE(In.Target.Enabled);
  EXPECT_EQ(In.Control.SubgroupMeans, A.Subgroups.Mean);
}
