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
  const TCPKConfig& Cpk = ChartData.Options.GeneralInfoViewerConfig.CPK;
  TControlChartInput In = controlChartInputFromAnalysis(Result, Cpk.GsCPKStdType);
  In.Rules = Cpk.RuleSet;
  In.RuleMask = Cpk.RuleMask;
  In.Phase1 = Cpk.Phase1 > 0 ? Cpk.Phase1 : 0;
  In.Zones = Cpk.ControlZones;
  return In;
}

TSixpackInput sixpackInputFor(const TSChartDataRec& ChartData, const TAnalysisResult& Result,
                              TProbabilityPlotModel Probability) {
  TSixpackInput In;
  In.Control = controlChartInputFor(ChartData, Result);
  // The last subgroups are formed of the values the engine forms its subgroups of.
  TLastSubgroupSelection Last = selectLastSubgroups(analysisGroupValues(ChartData.Data.Values), In.Control.SubgroupSize);
  In.LastSubgroupValues = std::move(Last.Values);
  In.FirstLastSubgroup = Last.FirstNumber;
  // The figures as the report shows them under the model in use.
  const TCPKReportRec& Rep = Result.Report;
  const TModelFigures& Fig = Result.Model;
  In.Mean = Rep.Mean;
  In.SigmaWithin = Rep.Computed ? Rep.SigmaWithin : NAValue;
  In.SigmaOverall = Rep.Computed ? Rep.SigmaOverall : NAValue;
  In.LSL = {Rep.LSLEnabled ? Rep.LSL : 0, Rep.LSLEnabled};
  In.Target = {Rep.TargetEnabled ? Rep.Target : 0, Rep.TargetEnabled};
  In.USL = {Rep.USLEnabled ? Rep.USL : 0, Rep.USLEnabled};
  if (Rep.Computed && Rep.AnyLimit) {
    In.Cp = Fig.Within.Indices.P;
    In.Cpk = Fig.Within.Indices.K;
    In.Pp = Fig.Overall.Indices.P;
    In.Ppk = Fig.Overall.Indices.K;
  }
  if (Rep.Computed && Fig.Percentile) {
    In.ModelSpread = true;
    In.WithinSpread = {Fig.Within.Low, Fig.Within.High};
    In.OverallSpread = {Fig.Overall.Low, Fig.Overall.High};
  }
  In.Decimals = Rep.DecimalPlaces;
  In.Histogram = buildHistogramModel(ChartData, Result);
  In.HasProbability = Probability.Drawn || !Probability.Why.empty();
  In.Probability = std::move(Probability);
  return In;
}
