#include "charts/histogram_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/chart_colors.h"
#include "engine/sample_stats.h"

std::int32_t CalcHistogramBinCount(std::int64_t ValueCount, const TSChartDataRec& ChartData) {
  const TIntegerEnabled& GroupCount = ChartData.Options.GeneralInfoViewerConfig.CPK.GroupCount;
  // A set count below one (possible only from a hand-made document) means automatic;
  // above the options' largest count it is held there.
  if (GroupCount.Enabled && GroupCount.Value >= 1) return std::min(GroupCount.Value, MaxHistogramBinCount);
  if (ValueCount < 1) return 1;
  auto t = static_cast<std::int32_t>(3.31 * std::log10(static_cast<double>(ValueCount)) + 1 + 0.5);
  return (t % 2 == 1) ? t : t + 1;
}

TArrHistogramRangeRec_CPK BuildHistogramBins(double Min, double Max, std::int32_t BinCount) {
  TArrHistogramRangeRec_CPK Bins(static_cast<std::size_t>(std::max(BinCount, 1)));
  const double w = (Max - Min) / static_cast<double>(Bins.size());
  double Low = Min;
  for (auto& Bin : Bins) {
    Bin.Low = Low;
    Bin.High = Low + w;
    Bin.Center = Low + w / 2;
    Low = Bin.High;
  }
  Bins.back().High = Max;
  return Bins;
}

void CountHistogramValues(TArrHistogramRangeRec_CPK& Bins, const std::vector<double>& Values) {
  if (Bins.empty()) return;
  const auto k = static_cast<std::ptrdiff_t>(Bins.size());
  const double Min = Bins.front().Low;
  const double Max = Bins.back().High;
  const double w = (Max - Min) / static_cast<double>(k);
  // The bins tile [Min, Max] with non-decreasing upper bounds, so "the first bin with
  // Low <= v <= High" is the first bin whose High >= v. The bin index from the width
  // is right or one off; a binary search settles anything else.
  auto IsAnswer = [&](std::ptrdiff_t i, double v) {
    return i >= 0 && i < k && v <= Bins[i].High && (i == 0 || Bins[i - 1].High < v);
  };
  for (double v : Values) {
    if (!(v >= Min && v <= Max)) continue;  // outside every bin, or NaN
    std::ptrdiff_t g = w > 0 ? static_cast<std::ptrdiff_t>(std::min((v - Min) / w, static_cast<double>(k - 1))) : 0;
    std::ptrdiff_t i;
    if (IsAnswer(g, v))
      i = g;
    else if (IsAnswer(g - 1, v))
      i = g - 1;
    else if (IsAnswer(g + 1, v))
      i = g + 1;
    else
      i = std::lower_bound(Bins.begin(), Bins.end(), v,
                           [](const THistogramRangeRec_CPK& B, double x) { return B.High < x; }) -
          Bins.begin();
    if (i < k) ++Bins[i].NumInRange;
  }
}

bool HistogramDensity(double x, double Mean, double Sigma, double& y) {
  const double e = std::exp((x - Mean) * (x - Mean) / (2 * Sigma * Sigma));
  double d = Sigma * std::sqrt(6.2831852) * e;
  if (!std::isfinite(e) || std::isnan(d) || std::isinf(d)) return false;
  if (d == 0) d = 1E-6;
  y = 1 / d;
  return std::isfinite(y);
}

THistogramModel BuildHistogramModel(const TSChartDataRec& ChartData) {
  std::vector<double> Values =
      GetSampleValues(ChartData.Data.Items, ChartData.MTSIItem.Config.Analysis.A_SkipOutOfSpecData);
  const auto& CPK = ChartData.Options.GeneralInfoViewerConfig.CPK;
  if (Values.empty() || static_cast<std::int64_t>(Values.size()) < CPK.SampleSize) return {};
  auto [MinIt, MaxIt] = std::minmax_element(Values.begin(), Values.end());
  if (Values.size() <= 1 || *MaxIt - *MinIt == 0) return {};
  return BuildHistogramModel(ChartData, Values, CalcOverallStdev(Values), EstimateWithinStdev(ChartData));
}

THistogramModel BuildHistogramModel(const TSChartDataRec& ChartData, const std::vector<double>& Values,
                                    double SigmaOverall, double SigmaWithin) {
  THistogramModel M;
  const auto& CPK = ChartData.Options.GeneralInfoViewerConfig.CPK;
  const std::int64_t n = static_cast<std::int64_t>(Values.size());
  if (n == 0 || n < CPK.SampleSize) return M;
  const std::int32_t k = CalcHistogramBinCount(n, ChartData);
  auto [MinIt, MaxIt] = std::minmax_element(Values.begin(), Values.end());
  const double Min = *MinIt, Max = *MaxIt;
  // A range that is not a finite positive number gives no bins either.
  if (n <= 1 || !(Max - Min > 0) || !std::isfinite(Max - Min)) return M;

  M.Min = Min;
  M.Max = Max;
  M.BinWidth = (Max - Min) / k;
  M.Bins = BuildHistogramBins(Min, Max, k);
  CountHistogramValues(M.Bins, Values);
  for (const auto& Bin : M.Bins) M.MaxCount = std::max(M.MaxCount, Bin.NumInRange);
  const double m = M.MaxCount;
  const double h = m / 10;

  const TSpecGroupItemRec& Spec = ChartData.Spec_Ctrl.Spec;
  double LeftMax = m;
  if (ChartData.Options.ChartPageConfig.SpecLinesVisible) {
    const TLinePropertyRec* SpecLines[3] = {&Spec.LSL, &Spec.SL, &Spec.USL};
    for (int i = 0; i < 3; ++i) {
      if (!SpecLines[i]->Enabled) continue;
      M.Lines[i] = {true, SpecLines[i]->Value, m + 2 * h, SpecLines[i]->Color, SpecLines[i]->nType};
      M.AnySpecLine = true;
      LeftMax = std::max(LeftMax, m + 2 * h);
    }
  }

  long double Sum = 0;
  for (double v : Values) Sum += v;
  const double Mu = static_cast<double>(Sum / n);
  const double So = SigmaOverall;
  const double Sw = SigmaWithin;
  M.Mean = Mu;
  M.SigmaOverall = So;
  M.SigmaWithin = Sw;

  const double CentreX[3] = {Mu - 3 * Sw, Mu, Mu + 3 * Sw};
  for (int i = 0; i < 3; ++i) M.Lines[3 + i] = {true, CentreX[i], m + h, clCentreRed, ltDot};
  LeftMax = std::max(LeftMax, m + h);
  M.LeftMax = LeftMax;

  double R = std::max(Max, Mu + 3 * Sw);
  double L = std::min(Min, Mu - 3 * Sw);
  if (Spec.USL.Enabled) R = std::max(R, Spec.USL.Value);
  if (Spec.LSL.Enabled) L = std::min(L, Spec.LSL.Value);
  M.BottomMin = L - M.BinWidth / 2;
  M.BottomMax = R + 1.4 * M.BinWidth;

  const double x0 = Mu - 4 * So;
  const double s = 8 * So / 100;
  if (So > 0) {
    M.OverallCurve.reserve(100);
    for (int i = 0; i < 100; ++i) {
      double x = x0 + i * s, y;
      if (HistogramDensity(x, Mu, So, y)) M.OverallCurve.push_back({x, y});
    }
  }
  if (Sw > 0) {
    M.WithinCurve.reserve(100);
    for (int i = 0; i < 100; ++i) {
      double x = x0 + i * s, y;
      if (!HistogramDensity(x, Mu, Sw, y)) y = 1E-7;
      M.WithinCurve.push_back({x, y});
    }
  }
  bool First = true;
  for (const auto* Curve : {&M.OverallCurve, &M.WithinCurve})
    for (const auto& P : *Curve) {
      if (First || P.Y < M.RightMin) M.RightMin = P.Y;
      if (First || P.Y > M.RightMax) M.RightMax = P.Y;
      First = false;
    }
  M.HasRight = !First;
  M.Drawn = true;
  return M;
}
