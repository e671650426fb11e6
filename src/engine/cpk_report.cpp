#include "engine/cpk_report.h"

#include "engine/sample_stats.h"

namespace {

int AtLeastOne(std::int32_t v) { return v < 1 ? 1 : v; }

double LimitValue(const TLinePropertyRec& line) { return line.Enabled ? line.Value : NAValue; }

}  // namespace

TCPKReportRec CalcCPKReport(const TSChartDataRec& ChartData) {
  const bool skip = ChartData.MTSIItem.Config.Analysis.A_SkipOutOfSpecData;
  return CalcCPKReport(ChartData, GetSampleValues(ChartData.Data.Items, skip));
}

TCPKReportRec CalcCPKReport(const TSChartDataRec& ChartData, const std::vector<double>& Values) {
  const TCPKConfig& cfg = ChartData.Options.GeneralInfoViewerConfig.CPK;
  const TSpecGroupItemRec& spec = ChartData.Spec_Ctrl.Spec;
  TCPKReportRec r;
  r.N = Values.size();
  r.SubGroupSize = AtLeastOne(cfg.SubGroupSize);
  r.SampleSize = AtLeastOne(cfg.SampleSize);
  r.DecimalPlaces = ChartData.Options.ChartPageConfig.DeciPlaces;
  r.USLEnabled = spec.USL.Enabled;
  r.TargetEnabled = spec.SL.Enabled;
  r.LSLEnabled = spec.LSL.Enabled;
  r.USL = LimitValue(spec.USL);
  r.Target = LimitValue(spec.SL);
  r.LSL = LimitValue(spec.LSL);
  if (r.N == 0 || r.N < static_cast<std::size_t>(r.SampleSize)) return r;
  r.Computed = true;

  const TValueStats stats = CalcValueStats(Values.data(), Values.size());
  r.SigmaOverall = stats.Stdev;
  const auto& items = ChartData.Data.Items;
  const bool skip = ChartData.MTSIItem.Config.Analysis.A_SkipOutOfSpecData;
  // Without skipping, the values are the non-deleted items: no second walk over the items.
  r.SigmaWithin = skip ? EstimateWithinStdev(ChartData)
                       : EstimateWithinStdevOfValues(Values, items.size(),
                                                     items.empty() ? 0.0 : items.front().Value, cfg);
  r.Mean = stats.Mean;
  r.Max = stats.Max;
  r.Min = stats.Min;

  r.PlusSigma3 = static_cast<double>(static_cast<long double>(r.Mean) + 3.0L * r.SigmaWithin);
  r.MinusSigma3 = static_cast<double>(static_cast<long double>(r.Mean) - 3.0L * r.SigmaWithin);

  // The values outside the enabled limits, counted once for the observed PPM and the count lines.
  const double usl = spec.USL.Value, lsl = spec.LSL.Value;
  const bool hasU = spec.USL.Enabled, hasL = spec.LSL.Enabled;
  std::size_t above = 0, below = 0;
  if (hasU || hasL)
    for (double v : Values) {
      above += hasU && v > usl;
      below += hasL && v < lsl;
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
  return r;
}
