#include "engine/cpk_report.h"

#include <cmath>

#include "engine/sample_stats.h"

namespace {

int AtLeastOne(std::int32_t v) { return v < 1 ? 1 : v; }

double LimitValue(const TLinePropertyRec& line) { return line.Enabled ? line.Value : NAValue; }

TCPKReportRec Settings(const TSChartDataRec& ChartData, std::size_t N) {
  const TCPKConfig& cfg = ChartData.Options.GeneralInfoViewerConfig.CPK;
  const TSpecGroupItemRec& spec = ChartData.Spec_Ctrl.Spec;
  TCPKReportRec r;
  r.N = N;
  r.SubGroupSize = AtLeastOne(cfg.SubGroupSize);
  r.SampleSize = AtLeastOne(cfg.SampleSize);
  r.DecimalPlaces = ChartData.Options.ChartPageConfig.DeciPlaces;
  r.USLEnabled = spec.USL.Enabled;
  r.TargetEnabled = spec.SL.Enabled;
  r.LSLEnabled = spec.LSL.Enabled;
  r.USL = LimitValue(spec.USL);
  r.Target = LimitValue(spec.SL);
  r.LSL = LimitValue(spec.LSL);
  r.Computed = r.N > 0 && r.N >= static_cast<std::size_t>(r.SampleSize);
  return r;
}

// The figures from the statistics; the second pass over the values gives the overall
// sigma and the counts outside the limits together.
// ForEachValue(f) calls f(v) for every sample value in order.
template <class ForEachValue>
void Complete(const TSChartDataRec& ChartData, ForEachValue&& forEachValue, long double Sum,
              double Max, double Min, double SigmaWithin, TCPKReportRec& r) {
  const TSpecGroupItemRec& spec = ChartData.Spec_Ctrl.Spec;
  const long double mean = Sum / static_cast<long double>(r.N);
  r.Mean = static_cast<double>(mean);
  r.Max = Max;
  r.Min = Min;
  r.SigmaWithin = SigmaWithin;

  r.PlusSigma3 = static_cast<double>(static_cast<long double>(r.Mean) + 3.0L * r.SigmaWithin);
  r.MinusSigma3 = static_cast<double>(static_cast<long double>(r.Mean) - 3.0L * r.SigmaWithin);

  // The values outside the enabled limits, counted once for the observed PPM and the count lines.
  const double usl = spec.USL.Value, lsl = spec.LSL.Value;
  const bool hasU = spec.USL.Enabled, hasL = spec.LSL.Enabled;
  std::size_t above = 0, below = 0;
  long double ssd = 0;
  const bool spread = r.N >= 2 && Max - Min != 0;
  forEachValue([&](double v) {
    const long double dev = v - mean;
    ssd += dev * dev;
    above += hasU && v > usl;
    below += hasL && v < lsl;
  });
  r.SigmaOverall = 1E-6;
  if (spread) {
    const double sd = std::sqrt(static_cast<double>(ssd / static_cast<long double>(r.N - 1)));
    if (sd > 0) r.SigmaOverall = sd;
  }
  r.CountAbove = above;
  r.CountBelow = below;

  r.AnyLimit = hasU || hasL;
  if (r.AnyLimit) {
    r.Within = CalcCapability(r.Mean, r.SigmaWithin, r.LSL, r.USL);
    r.Overall = CalcCapability(r.Mean, r.SigmaOverall, r.LSL, r.USL);
    r.CA = CalcCA(r.Mean, r.LSL, r.USL);
    r.Observed = ObservedPPMFromCounts(below, above, r.N, r.LSL, r.USL);
    r.ExpectedWithin = CalcExpectedPPM(r.SigmaWithin, r.Mean, r.LSL, r.USL);
    r.ExpectedOverall = CalcExpectedPPM(r.SigmaOverall, r.Mean, r.LSL, r.USL);
  }
}

}  // namespace

TCPKReportRec CalcCPKReport(const TSChartDataRec& ChartData) {
  // Two walks over the items and no copy of the values: the first gives the count, sum,
  // extremes and within sigma, the second the deviations from the mean and the counts.
  const bool skip = ChartData.MTSIItem.Config.Analysis.A_SkipOutOfSpecData;
  const TSampleScan scan = ScanSamples(ChartData, skip);
  TCPKReportRec r = Settings(ChartData, scan.N);
  if (!r.Computed) return r;
  const auto forEachValue = [&](auto&& f) {
    for (const auto& item : ChartData.Data.Items)
      if (!item.TempDeleted && !(skip && item.OutOfSpec)) f(item.Value);
  };
  Complete(ChartData, forEachValue, scan.Sum, scan.Max, scan.Min, scan.WithinStdev, r);
  return r;
}

TCPKReportRec CalcCPKReport(const TSChartDataRec& ChartData, const std::vector<double>& Values) {
  TCPKReportRec r = Settings(ChartData, Values.size());
  if (!r.Computed) return r;
  long double sum = 0;
  double mx = Values.front(), mn = Values.front();
  for (double v : Values) {
    sum += v;
    mx = v > mx ? v : mx;
    mn = v < mn ? v : mn;
  }
  const auto forEachValue = [&](auto&& f) {
    for (double v : Values) f(v);
  };
  Complete(ChartData, forEachValue, sum, mx, mn, EstimateWithinStdev(ChartData), r);
  return r;
}
