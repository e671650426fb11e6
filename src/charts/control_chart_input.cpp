#include "charts/control_chart_input.h"

#include <algorithm>
#include <utility>

#include "charts/histogram_model.h"
#include "engine/normality.h"
#include "engine/spc_factors.h"

namespace {

// The mean of the subgroup means (compensated: a million means far from zero keep their digits).
double meanOfMeans(const std::vector<double>& Means) {
  double Sum = 0, Carry = 0;
  for (double m : Means) {
    const double y = m - Means.front() - Carry;
    const double t = Sum + y;
    Carry = (t - Sum) - y;
    Sum = t;
  }
  return Means.front() + Sum / static_cast<double>(Means.size());
}

template <class Result>
TControlChartInput mapAnalysis(Result&& R, TGsCPKStdType Method) {
  TControlChartInput In;
  const TCPKReportRec& Rep = R.Report;
  In.SubgroupSize = R.Subgroups.Size < 1 ? 1 : R.Subgroups.Size;
  In.Method = Method;
  In.SigmaWithin = Rep.Computed ? Rep.SigmaWithin : 0;
  // The report's grand mean when the subgroups hold exactly the sample; with left-over
  // values at the end (or out-of-spec values left out of the sample) the centre is the
  // mean of the plotted subgroups' means, which take no part of those.
  const std::vector<double>& Means = R.Subgroups.Mean;
  const std::size_t Grouped = Means.size() * static_cast<std::size_t>(In.SubgroupSize);
  In.GrandMean = Grouped == Rep.N || Means.empty() ? Rep.Mean : meanOfMeans(Means);
  if (In.SubgroupSize >= 2) {
    In.SubgroupMeans = std::forward<Result>(R).Subgroups.Mean;
    In.SubgroupRanges = std::forward<Result>(R).Subgroups.Range;
    In.SubgroupStdevs = std::forward<Result>(R).Subgroups.Stdev;
    In.RBar = NAValue;  // d2 * sigma within: the R-bar the range method's sigma came from
  } else {
    In.Individuals = std::forward<Result>(R).Subgroups.Mean;
    In.MovingRanges = std::forward<Result>(R).Subgroups.MovingRange;
    // The individuals' within sigma is MR-bar / d2(2); its MR-bar comes back exactly enough.
    In.MRBar = In.SigmaWithin > 0 ? In.SigmaWithin * GetSPCFactor("d2x", 2) : 0;
  }
  return In;
}

}  // namespace

TControlChartInput controlChartInputFromAnalysis(const TAnalysisResult& Result, TGsCPKStdType Method) {
  return mapAnalysis(Result, Method);
}

TControlChartInput controlChartInputFromAnalysis(TAnalysisResult&& Result, TGsCPKStdType Method) {
  return mapAnalysis(std::move(Result), Method);
}

TControlChartInput controlChartInputFor(const TSChartDataRec& ChartData, const TAnalysisResult& Result) {
  return controlChartInputFromAnalysis(Result, ChartData.Options.GeneralInfoViewerConfig.CPK.GsCPKStdType);
}

TSixpackInput sixpackInputFor(const TSChartDataRec& ChartData, const TAnalysisResult& Result,
                              const TProbabilityPlotLabels& probabilityLabels, char DecimalSeparator) {
  TSixpackInput In;
  In.Control = controlChartInputFor(ChartData, Result);
  // The subgroups are formed of the values not deleted, as the engine forms them.
  const TSampleValues& V = ChartData.Data.Values;
  // The sample of the report leaves out-of-spec values out too when they are skipped.
  const bool SkipOut = ChartData.MTSIItem.Config.Analysis.A_SkipOutOfSpecData;
  std::vector<double> Kept, Sample;
  Kept.reserve(V.Values.size());
  Sample.reserve(V.Values.size());
  for (std::size_t i = 0; i < V.Values.size(); ++i) {
    const std::uint8_t f = i < V.Flags.size() ? V.Flags[i] : 0;
    if (f & svDeleted) continue;
    Kept.push_back(V.Values[i]);
    if (!(SkipOut && (f & svOutOfSpec))) Sample.push_back(V.Values[i]);
  }
  TLastSubgroupSelection Last = selectLastSubgroups(Kept, In.Control.SubgroupSize);
  In.LastSubgroupValues = std::move(Last.Values);
  In.FirstLastSubgroup = Last.FirstNumber;
  const TCPKReportRec& Rep = Result.Report;
  In.Mean = Rep.Mean;
  In.SigmaWithin = Rep.Computed ? Rep.SigmaWithin : NAValue;
  In.SigmaOverall = Rep.Computed ? Rep.SigmaOverall : NAValue;
  In.LSL = {Rep.LSLEnabled ? Rep.LSL : 0, Rep.LSLEnabled};
  In.Target = {Rep.TargetEnabled ? Rep.Target : 0, Rep.TargetEnabled};
  In.USL = {Rep.USLEnabled ? Rep.USL : 0, Rep.USLEnabled};
  if (Rep.Computed && Rep.AnyLimit) {
    In.Cp = Rep.Within.P;
    In.Cpk = Rep.Within.K;
    In.Pp = Rep.Overall.P;
    In.Ppk = Rep.Overall.K;
  }
  In.Decimals = Rep.DecimalPlaces;
  In.Histogram = buildHistogramModel(ChartData, Result);
  // The normal probability plot of the sample with the report's mean and overall sigma.
  if (Rep.Computed && Sample.size() >= 2 && Rep.SigmaOverall > 0) {
    std::sort(Sample.begin(), Sample.end());
    const TNormalityRec Normality = calcNormalitySorted(Sample, Rep.Mean, Rep.SigmaOverall);
    In.Probability = buildProbabilityPlotModel(Sample, Rep.Mean, Rep.SigmaOverall, Normality, probabilityLabels,
                                               DecimalSeparator);
    In.HasProbability = true;
  }
  return In;
}
