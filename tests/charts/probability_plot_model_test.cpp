// The normal probability plot's model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "charts/probability_plot_model.h"
#include "common/value_stats.h"

namespace {

TEST(ProbabilityPlotModel, PointsAreValuesAgainstMedianRankQuantiles) {
  // norm.ppf((i - 0.3) / 5.4) by scipy.
  const double Z[] = {-1.1281436452787637, -0.48224821483792329, 0, 0.48224821483792302, 1.1281436452787637};
  const std::vector<double> Sorted{2.0, 3.5, 4.0, 4.5, 7.0};
  const TValueStats s = calcValueStats(Sorted.data(), Sorted.size());
  const TProbabilityPlotModel m = buildProbabilityPlotModel(Sorted, s.Mean, s.Stdev, calcNormality(Sorted, s.Mean, s.Stdev));
  ASSERT_TRUE(m.Drawn);
  ASSERT_EQ(m.Points.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.Points[i].X, Sorted[i]);
    EXPECT_NEAR(m.Points[i].Y, Z[i], 1e-14);
  }
  // The fitted line: value = mean + sigma z, across the whole probability axis, which holds
  // 1 % to 99 % at least (norm.ppf(0.01) = -2.3263478740408408).
  EXPECT_NEAR(m.LineFrom.X, s.Mean + s.Stdev * m.LineFrom.Y, 1e-12);
  EXPECT_NEAR(m.LineTo.X, s.Mean + s.Stdev * m.LineTo.Y, 1e-12);
  EXPECT_EQ(m.LineFrom.Y, m.ZMin);
  EXPECT_EQ(m.LineTo.Y, m.ZMax);
  EXPECT_LT(m.ZMin, -2.3263478740408408);
  EXPECT_GT(m.ZMax, 2.3263478740408408);
  EXPECT_LE(m.XMin, std::min(Sorted.front(), m.LineFrom.X));
  EXPECT_GE(m.XMax, std::max(Sorted.back(), m.LineTo.X));
  std::vector<std::string> Labels;
  for (const auto& t : m.Ticks) {
    EXPECT_GE(t.Z, m.ZMin);
    EXPECT_LE(t.Z, m.ZMax);
    Labels.push_back(t.Label);
  }
  for (const char* Want : {"1", "5", "50", "95", "99"})
    EXPECT_NE(std::find(Labels.begin(), Labels.end(), Want), Labels.end()) << Want;
  EXPECT_EQ(std::find(Labels.begin(), Labels.end(), "0.01"), Labels.end());  // outside the axis
}

TEST(ProbabilityPlotModel, CornerTexts) {
  struct Case {
    const char* Name;
    std::vector<double> Values;
    const char* ADText;
    const char* PText;
    const char* MeanText;
    const char* SdText;
    bool Marked;
  } Cases[] = {
      // A^2 and p: scipy.stats.anderson and the D'Agostino-Stephens formulas.
      // (A^2 0.34523780820985195, p 0.40586890182803614; mean 10.0395, sd 0.1851787424805197)
      {"p above 0.05", {10.178, 10.023, 10.094, 10.327, 10.137, 10.116, 9.807, 9.701, 10.099, 9.913},
       "0,345", "0,406", "10,0395", "0,185", false},
      {"few values", {1, 2, 4}, "N/A", "N/A", "2,333", "1,528", false},
  };
  for (auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::sort(c.Values.begin(), c.Values.end());
    const TValueStats s = calcValueStats(c.Values.data(), c.Values.size());
    const TNormalityRec Nr = calcNormalitySorted(c.Values, s.Mean, s.Stdev);
    const TProbabilityPlotModel m = buildProbabilityPlotModel(c.Values, s.Mean, s.Stdev, Nr, {}, ',');
    ASSERT_EQ(m.Corner.size(), 5u);
    EXPECT_EQ(m.Corner[0].Label, "N");
    EXPECT_EQ(m.Corner[0].Value, std::to_string(c.Values.size()));
    EXPECT_EQ(m.Corner[3].Label, "AD");
    EXPECT_EQ(m.Corner[4].Label, "P-Value");
    EXPECT_EQ(m.Corner[1].Value, c.MeanText);
    EXPECT_EQ(m.Corner[2].Value, c.SdText);
    EXPECT_EQ(m.Corner[3].Value, c.ADText);
    EXPECT_EQ(m.Corner[4].Value, c.PText);
    EXPECT_EQ(m.Corner[4].Marked, c.Marked);
  }
}

TEST(ProbabilityPlotModel, PValueTexts) {
  EXPECT_EQ(formatPValue(0.0755256), "0.076");
  EXPECT_EQ(formatPValue(0.0755256, "N/A", ','), "0,076");
  EXPECT_EQ(formatPValue(2.83e-7), "< 0.005");
  EXPECT_EQ(formatPValue(NAValue, "-"), "-");
  // Skewed data: p below 0.05 is marked (scipy: A^2 2.8289316781442153, p 2.83e-7).
  std::vector<double> B{1.211, 2.396, 1.451, 2.896, 4.385, 1.064, 1.011, 2.104, 3.222, 1.272, 2.71,  5.313,
                        2.205, 2.017, 1.863, 1.557, 2.872, 2.004, 9.495, 2.655, 6.151, 2.041, 8.54,  1.366,
                        2.292, 1.486, 5.285, 1.252, 1.486, 0.986, 0.514, 1.51,  1.131, 2.488, 6.144};
  std::sort(B.begin(), B.end());
  const TValueStats s = calcValueStats(B.data(), B.size());
  const TProbabilityPlotModel m = buildProbabilityPlotModel(B, s.Mean, s.Stdev, calcNormalitySorted(B, s.Mean, s.Stdev));
  EXPECT_EQ(m.Corner[3].Value, "2.829");
  EXPECT_EQ(m.Corner[4].Value, "< 0.005");
  EXPECT_TRUE(m.Corner[4].Marked);
}

TEST(ProbabilityPlotModel, NotDrawnWithoutSpread) {
  const std::vector<double> One{3.0}, Equal(10, 2.0);
  EXPECT_FALSE(buildProbabilityPlotModel(One, 3, 1, {}).Drawn);
  const TProbabilityPlotModel m = buildProbabilityPlotModel(Equal, 2, 0, {});
  EXPECT_FALSE(m.Drawn);
  EXPECT_EQ(m.Why.english(), "all values are equal");
  EXPECT_TRUE(m.Points.empty());
}

// A million values: few points are kept for drawing, yet every value lies within one step
// (1/2000 of each axis span) of the kept point before it, so the drawing is the same; the
// counts and the fit are of all values.
TEST(ProbabilityPlotModel, MillionValuesThinnedWithoutVisibleChange) {
  std::mt19937 Gen(7);
  std::gamma_distribution<double> G(2.0, 1.5);
  std::vector<double> v(1000000);
  for (auto& x : v) x = G(Gen);
  std::sort(v.begin(), v.end());
  const TValueStats s = calcValueStats(v.data(), v.size());
  const TProbabilityPlotModel m = buildProbabilityPlotModel(v, s.Mean, s.Stdev, {});
  ASSERT_TRUE(m.Drawn);
  EXPECT_EQ(m.N, v.size());
  EXPECT_EQ(m.Corner[0].Value, "1000000");
  EXPECT_LE(m.Points.size(), 2u * ProbabilityPlotResolution + 2);
  EXPECT_EQ(m.Points.front().X, v.front());
  EXPECT_EQ(m.Points.back().X, v.back());
  EXPECT_NEAR(m.LineTo.X, s.Mean + s.Stdev * m.ZMax, 1e-9);
  const double StepX = (m.XMax - m.XMin) / ProbabilityPlotResolution;
  const double StepZ = (m.ZMax - m.ZMin) / ProbabilityPlotResolution;
  std::size_t k = 0, Far = 0;
  for (std::size_t r = 1; r <= v.size(); ++r) {
    const double z = standardNormalQuantile(probabilityPlotPosition(r, v.size()));
    while (k + 1 < m.Points.size() && m.Points[k + 1].Y <= z) ++k;
    if (v[r - 1] - m.Points[k].X >= StepX * (1 + 1e-12) || z - m.Points[k].Y >= StepZ * (1 + 1e-12)) ++Far;
  }
  EXPECT_EQ(Far, 0u);
}

}  // namespace

namespace {

// The 95 % band of the fitted line: mu + z sigma +- 1.96 sigma sqrt(1/n + z^2/(2n)) at each
// height (narrowest at the mean, symmetric about the line); none on Weibull paper.
TEST(ProbabilityPlotModel, ConfidenceBandAroundTheFittedLine) {
  std::mt19937 Gen(5);
  std::normal_distribution<double> N(20, 3);
  std::vector<double> v(50);
  for (auto& x : v) x = N(Gen);
  std::sort(v.begin(), v.end());
  const TValueStats s = calcValueStats(v.data(), v.size());
  const TProbabilityPlotModel m = buildProbabilityPlotModel(v, s.Mean, s.Stdev, calcNormality(v, s.Mean, s.Stdev));
  ASSERT_TRUE(m.Drawn);
  ASSERT_EQ(m.BandLow.size(), m.BandHigh.size());
  ASSERT_GT(m.BandLow.size(), 10u);
  double Narrowest = 1e300, AtNarrowest = 0;
  for (std::size_t i = 0; i < m.BandLow.size(); ++i) {
    const double z = m.BandLow[i].Y, Line = s.Mean + s.Stdev * z;
    ASSERT_EQ(m.BandHigh[i].Y, z);
    const double Half = 1.959963984540054 * s.Stdev * std::sqrt(1.0 / 50 + z * z / 100);
    EXPECT_NEAR(m.BandHigh[i].X - Line, Half, 1e-9);
    EXPECT_NEAR(Line - m.BandLow[i].X, Half, 1e-9);
    if (Half < Narrowest) Narrowest = Half, AtNarrowest = z;
  }
  EXPECT_NEAR(AtNarrowest, 0, (m.ZMax - m.ZMin) / 64);
  EXPECT_EQ(m.BandLow.front().Y, m.ZMin);
  EXPECT_DOUBLE_EQ(m.BandLow.back().Y, m.ZMax);
}

}  // namespace

// Johnson: the transformed values on normal paper against the normal the capability uses,
// with the Johnson fit's AD and p in the corner (as the report gives them).
TEST(ProbabilityPlotModel, JohnsonTransformedValuesOnNormalPaper) {
  std::vector<double> Skewed;
  std::mt19937_64 Gen(5);
  std::lognormal_distribution<double> D(0, 0.5);
  for (int i = 0; i < 200; ++i) Skewed.push_back(1 + D(Gen));
  TSChartDataRec R;
  TFileConfig C = initialFileConfig();
  C.SubGroupSize = C.SampleSize = 1;
  C.Distribution = dmJohnson;
  copyConfigToChartData(C, R);
  R.Data.Values.Values = Skewed;
  const TAnalysisResult A = calcAnalysis(R, {.SortedValues = true});
  const TJohnsonEntry& J = A.Distribution.Report.Johnson;
  ASSERT_TRUE(J.Available) << J.Why.english();
  const TProbabilityPlotModel P = buildModelProbabilityPlot(A);
  ASSERT_TRUE(P.Drawn);
  EXPECT_EQ(P.Paper, dmJohnson);
  EXPECT_EQ(P.XTitle.rfind("Johnson S", 0), 0u) << P.XTitle;
  EXPECT_DOUBLE_EQ(P.Mean, J.Capability.Mean);
  EXPECT_DOUBLE_EQ(P.Sigma, J.Capability.SigmaOverall);
  EXPECT_FALSE(P.BandLow.empty());  // normal paper
  ASSERT_EQ(P.Points.size(), Skewed.size());
  std::sort(Skewed.begin(), Skewed.end());
  const double Slope = (P.LineTo.X - P.LineFrom.X) / (P.LineTo.Y - P.LineFrom.Y);
  for (std::size_t i = 0; i < Skewed.size(); ++i) {
    EXPECT_DOUBLE_EQ(P.Points[i].X, J.Capability.Fit.transform(Skewed[i]));
    // Transformed to normal: the middle points lie near the line.
    if (i > 20 && i < 180) {
      EXPECT_NEAR(P.Points[i].X, P.LineFrom.X + Slope * (P.Points[i].Y - P.LineFrom.Y), 0.35);
    }
  }
  bool Ad = false;
  for (const auto& Row : P.Corner)
    if (Row.Label == "AD") {
      Ad = true;
      EXPECT_NEAR(std::stod(Row.Value), J.AD, 5e-4);
    }
  EXPECT_TRUE(Ad);
}

// A fitted model is drawn on its own paper, titled with its name; exponential data on the
// exponential paper of the 2-parameter exponential lie on the fitted line.
TEST(ProbabilityPlotModel, NewModelsOnTheirPaper) {
  std::vector<double> Exponential, Skewed;  // quantiles at the plotting positions
  for (int i = 1; i <= 200; ++i) {
    const double p = (i - 0.3) / 200.4;
    Exponential.push_back(5 + 2 * -std::log(1 - p));
    Skewed.push_back(5 + 3 * std::pow(-std::log(1 - p), 1 / 1.8));  // Weibull shape 1.8, threshold 5
  }
  TSChartDataRec R;
  TFileConfig C = initialFileConfig();
  C.SubGroupSize = C.SampleSize = 1;
  copyConfigToChartData(C, R);
  for (TDistributionModel m : {dmExponential2, dmGamma3, dmWeibull3, dmSev, dmLev, dmLogistic, dmLoglogistic3}) {
    SCOPED_TRACE(distributionModelName(m));
    R.Data.Values.Values = m == dmExponential2 ? Exponential : Skewed;
    R.Options.GeneralInfoViewerConfig.CPK.Distribution = m;
    const TAnalysisResult A = calcAnalysis(R, {.SortedValues = true});
    const TDistributionFit* F = A.Distribution.Report.fit(m);
    ASSERT_TRUE(F && F->Available) << (F ? F->Why.english() : "");
    const TProbabilityPlotModel P = buildModelProbabilityPlot(A);
    ASSERT_TRUE(P.Drawn);
    EXPECT_EQ(P.Paper, m);
    EXPECT_NE(P.Title.find(distributionModelName(m)), std::string::npos) << P.Title;
    const double Slope = (P.LineTo.X - P.LineFrom.X) / (P.LineTo.Y - P.LineFrom.Y);
    EXPECT_GT(Slope, 0);
    EXPECT_TRUE(P.BandLow.empty() || F->Dist.Family == TFamily::Lognormal);  // a band on normal paper only
    // Exponential data on exponential paper: the points are on the line.
    if (m == dmExponential2) {
      for (const TChartPoint& p : P.Points)
        EXPECT_NEAR(p.X, P.LineFrom.X + Slope * (p.Y - P.LineFrom.Y), 0.05 * (P.XMax - P.XMin));
    }
  }
}
