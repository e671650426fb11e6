#include "charts/control_chart_model.h"

#include <algorithm>
#include <cmath>

#include "charts/chart_value_format.h"
#include "engine/spc_factors.h"

namespace {

bool positiveSigma(double s) { return std::isfinite(s) && s > 0 && IsAvailable(s); }

std::string lineText(TControlLineKind Kind, double Value, char Sep) {
  const char* Name = Kind == clkUCL ? "UCL=" : Kind == clkLCL ? "LCL=" : "CL=";
  return Name + FormatChartValue(Value, Sep);
}

// Lines, marks, thinning and axis ranges of a chart whose points, centre and limits are set.
void finishChart(TControlChart& C, const std::vector<TControlViolation>& Violations, char Sep) {
  C.Lines.clear();
  if (C.HasLimits) C.Lines.push_back({clkUCL, C.UCL, lineText(clkUCL, C.UCL, Sep)});
  C.Lines.push_back({clkCenter, C.Center, lineText(clkCenter, C.Center, Sep)});
  if (C.HasLimits) C.Lines.push_back({clkLCL, C.LCL, lineText(clkLCL, C.LCL, Sep)});

  // Violations arrive ordered by point, then rule.
  C.Marks.clear();
  for (const TControlViolation& V : Violations) {
    if (V.Chart != C.Kind) continue;
    const auto Index = static_cast<std::size_t>(V.Point - C.FirstNumber);
    if (C.Marks.empty() || C.Marks.back().Index != Index) C.Marks.push_back({Index, 0, std::string()});
    TControlPointMark& M = C.Marks.back();
    M.Rules = static_cast<std::uint8_t>(M.Rules | (1u << (V.Rule - 1)));
    if (!M.Text.empty()) M.Text += ',';
    M.Text += static_cast<char>('0' + V.Rule);
  }

  C.Thinned = C.Points.size() > ControlDrawAllLimit;
  C.DrawIndices.clear();
  if (C.Thinned) {
    std::vector<std::size_t> Keep;
    Keep.reserve(C.Marks.size());
    for (const auto& M : C.Marks) Keep.push_back(M.Index);
    C.DrawIndices = thinForDrawing(C.Points, ControlDrawSlices, Keep);
  }

  C.HasRange = !C.Points.empty();
  if (!C.HasRange) return;
  const auto [Lo, Hi] = std::minmax_element(C.Points.begin(), C.Points.end());
  C.YMin = *Lo;
  C.YMax = *Hi;
  for (const auto& L : C.Lines) {
    C.YMin = std::min(C.YMin, L.Value);
    C.YMax = std::max(C.YMax, L.Value);
  }
  C.XMin = static_cast<double>(C.FirstNumber);
  C.XMax = static_cast<double>(C.FirstNumber + static_cast<std::int64_t>(C.Points.size()) - 1);
}

// The zone lines of a chart with limits, one set per segment of points sharing a centre
// and sigma. The limits of Phase I (or stored ones) apply to every point, so there is one
// segment, from the first point to the last.
void addZones(TControlChart& C, char Sep) {
  C.Zones.clear();
  if (!C.HasLimits || !C.HasRange || !positiveSigma(C.Sigma) || !std::isfinite(C.Center)) return;
  for (int k : {2, 1, -1, -2}) {
    const double Value = C.Center + k * C.Sigma;
    std::string Text = k > 0 ? "+" : "\u2212";
    Text += static_cast<char>('0' + (k > 0 ? k : -k));
    Text += "\u03c3=" + FormatChartValue(Value, Sep);
    C.Zones.push_back({k, Value, C.XMin, C.XMax, std::move(Text)});
  }
}

// Phase I: the input's centre and within sigma (and R-bar, MR-bar) from its first Count
// subgroups (values for n = 1) alone. False when they are too few to give a sigma.
bool usePhaseOne(TControlChartInput& In, std::size_t Count) {
  const int n = std::max(1, In.SubgroupSize);
  auto MeanOf = [](const std::vector<double>& v, std::size_t From, std::size_t To) {
    long double Sum = 0;
    for (std::size_t i = From; i < To; ++i) Sum += static_cast<long double>(v[i]) - v[From];
    return static_cast<double>(v[From] + Sum / static_cast<long double>(To - From));
  };
  if (n == 1) {
    if (Count < 2 || In.Individuals.size() < Count || In.MovingRanges.size() < Count - 1) return false;
    In.GrandMean = MeanOf(In.Individuals, 0, Count);
    In.MRBar = MeanOf(In.MovingRanges, 0, Count - 1);
    In.SigmaWithin = In.MRBar / GetSPCFactor("d2x", 2);
    return true;
  }
  if (Count < 1 || In.SubgroupMeans.size() < Count) return false;
  In.GrandMean = MeanOf(In.SubgroupMeans, 0, Count);
  if (In.Method == gtRange) {
    if (In.SubgroupRanges.size() < Count) return false;
    In.RBar = MeanOf(In.SubgroupRanges, 0, Count);
    In.SigmaWithin = In.RBar / GetSPCFactor("d2x", n);
  } else if (In.Method == gtStd) {
    if (In.SubgroupStdevs.size() < Count) return false;
    In.SigmaWithin = MeanOf(In.SubgroupStdevs, 0, Count) / GetSPCFactor("C4", n);
  } else {
    if (In.SubgroupStdevs.size() < Count) return false;
    long double Sq = 0;
    for (std::size_t i = 0; i < Count; ++i) Sq += static_cast<long double>(In.SubgroupStdevs[i]) * In.SubgroupStdevs[i];
    In.SigmaWithin = static_cast<double>(std::sqrt(Sq / static_cast<long double>(Count)));
  }
  return true;
}

// Stored limits in place of the computed ones.
void useStored(TControlChart& C, const TStoredControlLimits& S) {
  const TStoredControlLimits::Chart& L = S.Charts[C.Kind];
  if (!L.Given) return;
  C.Center = L.Center;
  C.LCL = L.LCL;
  C.UCL = L.UCL;
  C.Sigma = (L.UCL - L.LCL) / 6;
  C.HasLimits = true;
  C.StoredLimits = true;
}

void Fail(TControlChartModel& M, std::string Problem) {
  M.Status = ccsBadInput;
  M.Problem = std::move(Problem);
  M.Primary.Points.clear();
  M.Dispersion.Points.clear();
}

// The zone lines at 1, 2 and 3 sigma from the center and the running counts of points beyond
// them on each side over the last 3 (2 sigma) and last 5 (1 sigma) points.
struct TZoneWindows {
  const double Up3, Lo3, Up2, Lo2, Up1, Lo1;
  int Above2 = 0, Below2 = 0, Above1 = 0, Below1 = 0;

  TZoneWindows(double Center, double Sigma)
      : Up3(Center + 3 * Sigma), Lo3(Center - 3 * Sigma), Up2(Center + 2 * Sigma), Lo2(Center - 2 * Sigma),
        Up1(Center + Sigma), Lo1(Center - Sigma) {}

  // Point i enters the windows (the points before it entered in order).
  void add(const std::vector<double>& Points, std::size_t i) {
    const double x = Points[i];
    Above2 += x > Up2;
    Below2 += x < Lo2;
    Above1 += x > Up1;
    Below1 += x < Lo1;
    if (i >= 3) {
      Above2 -= Points[i - 3] > Up2;
      Below2 -= Points[i - 3] < Lo2;
    }
    if (i >= 5) {
      Above1 -= Points[i - 5] > Up1;
      Below1 -= Points[i - 5] < Lo1;
    }
  }
  bool beyond3(double x) const { return x > Up3 || x < Lo3; }
  // Point i, beyond 2 sigma, is the second of the last 3 beyond it on its side.
  bool twoOfThree(std::size_t i, double x) const {
    return i >= 2 && ((x > Up2 && Above2 >= 2) || (x < Lo2 && Below2 >= 2));
  }
  // Point i, beyond 1 sigma, is the fourth of the last 5 beyond it on its side.
  bool fourOfFive(std::size_t i, double x) const {
    return i >= 4 && ((x > Up1 && Above1 >= 4) || (x < Lo1 && Below1 >= 4));
  }
};

}  // namespace

const char* controlChartKey(TControlChartKind Kind) {
  switch (Kind) {
    case cckXBar: return "xbar";
    case cckIndividuals: return "x";
    case cckRange: return "r";
    case cckStdev: return "s";
    case cckMovingRange: return "mr";
  }
  return "";
}

std::vector<TControlViolation> checkLimits(const std::vector<double>& Points, double LCL, double UCL,
                                           TControlChartKind Chart, std::int64_t FirstNumber) {
  std::vector<TControlViolation> Out;
  for (std::size_t i = 0; i < Points.size(); ++i)
    if (Points[i] > UCL || Points[i] < LCL)
      Out.push_back({Chart, 1, FirstNumber + static_cast<std::int64_t>(i)});
  return Out;
}

std::vector<TControlViolation> checkRunRules(const std::vector<double>& Points, double Center, double Sigma,
                                             TControlChartKind Chart, std::int64_t FirstNumber, bool OnlyRule1) {
  std::vector<TControlViolation> Out;
  const bool Zones = positiveSigma(Sigma);
  TZoneWindows Z(Center, Sigma);
  const std::size_t N = Points.size();
  std::int64_t RunAbove = 0, RunBelow = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const double x = Points[i];
    const std::int64_t Number = FirstNumber + static_cast<std::int64_t>(i);
    if (Zones && Z.beyond3(x)) Out.push_back({Chart, 1, Number});
    if (OnlyRule1) continue;
    if (Zones) {
      Z.add(Points, i);
      if (Z.twoOfThree(i, x)) Out.push_back({Chart, 2, Number});
      if (Z.fourOfFive(i, x)) Out.push_back({Chart, 3, Number});
    }
    RunAbove = x > Center ? RunAbove + 1 : 0;
    RunBelow = x < Center ? RunBelow + 1 : 0;
    if (RunAbove >= 8 || RunBelow >= 8) Out.push_back({Chart, 4, Number});
  }
  return Out;
}

std::vector<TControlViolation> checkNelsonRules(const std::vector<double>& Points, double Center, double Sigma,
                                                TControlChartKind Chart, std::int64_t FirstNumber, std::uint8_t Mask) {
  std::vector<TControlViolation> Out;
  const bool Zones = positiveSigma(Sigma);
  const auto On = [Mask](int Rule) { return (Mask >> (Rule - 1)) & 1u; };
  TZoneWindows Z(Center, Sigma);
  const std::size_t N = Points.size();
  std::int64_t RunAbove = 0, RunBelow = 0;             // rule 2
  std::int64_t Rises = 0, Falls = 0;                   // rule 3: differences in a row
  std::int64_t Alternating = 0;                        // rule 4: differences of alternating sign
  std::int64_t Inside = 0, Outside = 0;                // rules 7 and 8
  int LastSign = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const double x = Points[i];
    const std::int64_t Number = FirstNumber + static_cast<std::int64_t>(i);
    const auto Add = [&](int Rule) { Out.push_back({Chart, Rule, Number}); };
    RunAbove = x > Center ? RunAbove + 1 : 0;
    RunBelow = x < Center ? RunBelow + 1 : 0;
    if (i > 0) {
      const double Prev = Points[i - 1];
      const int Sign = x > Prev ? 1 : x < Prev ? -1 : 0;
      Rises = Sign > 0 ? Rises + 1 : 0;
      Falls = Sign < 0 ? Falls + 1 : 0;
      Alternating = Sign == 0 ? 0 : (LastSign != 0 && Sign != LastSign ? Alternating + 1 : 1);
      LastSign = Sign;
    }
    if (Zones) {
      Z.add(Points, i);
      const bool Beyond1 = x > Z.Up1 || x < Z.Lo1;
      Inside = Beyond1 ? 0 : Inside + 1;
      Outside = Beyond1 ? Outside + 1 : 0;
    }
    if (On(1) && Zones && Z.beyond3(x)) Add(1);
    if (On(2) && (RunAbove >= 9 || RunBelow >= 9)) Add(2);
    if (On(3) && (Rises >= 5 || Falls >= 5)) Add(3);
    if (On(4) && Alternating >= 13) Add(4);
    if (!Zones) continue;
    if (On(5) && Z.twoOfThree(i, x)) Add(5);
    if (On(6) && Z.fourOfFive(i, x)) Add(6);
    if (On(7) && Inside >= 15) Add(7);
    if (On(8) && Outside >= 8) Add(8);
  }
  return Out;
}

std::vector<TControlViolation> checkRuleSet(TControlRuleSet Set, std::uint8_t Mask, const std::vector<double>& Points,
                                            double Center, double Sigma, TControlChartKind Chart,
                                            std::int64_t FirstNumber) {
  if (Set == crsNelson) return checkNelsonRules(Points, Center, Sigma, Chart, FirstNumber, Mask);
  std::vector<TControlViolation> Out = checkRunRules(Points, Center, Sigma, Chart, FirstNumber, (Mask & 0x0E) == 0);
  std::erase_if(Out, [Mask](const TControlViolation& V) { return !((Mask >> (V.Rule - 1)) & 1u); });
  return Out;
}

std::vector<std::size_t> thinForDrawing(const std::vector<double>& Y, std::size_t Slices,
                                        const std::vector<std::size_t>& Keep) {
  std::vector<std::size_t> Out;
  const std::size_t N = Y.size();
  if (N == 0) return Out;
  Slices = std::max<std::size_t>(1, std::min(Slices, N));
  Out.reserve(Slices * 4 + Keep.size());
  std::size_t k = 0;  // next of Keep
  auto TakeKeepBelow = [&](std::size_t Limit) {
    while (k < Keep.size() && Keep[k] < Limit) {
      if (Keep[k] < N && (Out.empty() || Out.back() < Keep[k])) Out.push_back(Keep[k]);
      ++k;
    }
  };
  for (std::size_t s = 0; s < Slices; ++s) {
    const std::size_t Begin = N * s / Slices, End = N * (s + 1) / Slices;
    if (Begin >= End) continue;
    std::size_t Lo = Begin, Hi = Begin;
    for (std::size_t i = Begin + 1; i < End; ++i) {
      if (Y[i] < Y[Lo]) Lo = i;
      if (Y[i] > Y[Hi]) Hi = i;
    }
    std::size_t Pick[4] = {Begin, std::min(Lo, Hi), std::max(Lo, Hi), End - 1};
    for (std::size_t p : Pick) {
      TakeKeepBelow(p);
      if (Out.empty() || Out.back() < p) Out.push_back(p);
    }
  }
  TakeKeepBelow(N);
  return Out;
}

TControlChartModel buildControlChartModel(const TControlChartInput& Input, char Sep) {
  return buildControlChartModel(TControlChartInput(Input), Sep);
}

TControlChartModel buildControlChartModel(TControlChartInput&& Input, char Sep) {
  TControlChartModel M;
  const int n = std::max(1, Input.SubgroupSize);
  M.SubgroupSize = n;
  const std::size_t PointCount = n == 1 ? Input.Individuals.size() : Input.SubgroupMeans.size();
  if (Input.Phase1 > 0) {
    M.Phase1 = Input.Phase1;
    const auto Count = static_cast<std::size_t>(Input.Phase1);
    if (Count < PointCount && !usePhaseOne(Input, Count)) {
      Fail(M, n == 1 ? "Phase I needs at least two values" : "Phase I needs at least one complete subgroup");
      return M;
    }
  }
  const bool Limits = positiveSigma(Input.SigmaWithin);
  const double SigmaW = Limits ? Input.SigmaWithin : 0;
  TControlChart& P = M.Primary;
  TControlChart& D = M.Dispersion;

  if (n == 1) {
    P.Kind = cckIndividuals;
    D.Kind = cckMovingRange;
    if (Input.Individuals.size() >= 2 && Input.MovingRanges.size() != Input.Individuals.size() - 1) {
      Fail(M, "the moving ranges must number one less than the individual values");
      return M;
    }
    P.Points = std::move(Input.Individuals);
    P.Center = Input.GrandMean;
    P.Sigma = SigmaW;
    if (P.Points.size() >= 2) D.Points = std::move(Input.MovingRanges);
    D.FirstNumber = 2;
    D.Center = Input.MRBar;
    if (Limits) {
      // D4 for ranges of two values: the moving range's upper limit is 3.267 MR-bar.
      D.UCL = GetSPCFactor("D4", 2) * Input.MRBar;
      D.LCL = 0;
      D.HasLimits = D.UCL > 0;
    }
  } else {
    P.Kind = cckXBar;
    const std::size_t K = Input.SubgroupMeans.size();
    const bool RChart = Input.Method == gtRange;
    D.Kind = RChart ? cckRange : cckStdev;
    std::vector<double>& Spread = RChart ? Input.SubgroupRanges : Input.SubgroupStdevs;
    if (Spread.size() != K) {
      Fail(M, RChart ? "there must be one subgroup range per subgroup mean"
                     : "there must be one subgroup standard deviation per subgroup mean");
      return M;
    }
    P.Points = std::move(Input.SubgroupMeans);
    P.Center = Input.GrandMean;
    P.Sigma = SigmaW / std::sqrt(static_cast<double>(n));
    D.Points = std::move(Spread);
    if (RChart) {
      const double d2 = GetSPCFactor("d2x", n), d3 = GetSPCFactor("d3x", n);
      D.Center = IsAvailable(Input.RBar) && std::isfinite(Input.RBar) ? Input.RBar : d2 * SigmaW;
      if (Limits) {
        D.UCL = D.Center + 3 * d3 * SigmaW;
        D.LCL = std::max(0.0, D.Center - 3 * d3 * SigmaW);
        D.HasLimits = true;
      }
    } else {
      const double c4 = GetSPCFactor("C4", n);
      D.Center = c4 * SigmaW;
      if (Limits) {
        const double Half = 3 * SigmaW * std::sqrt(std::max(0.0, 1 - c4 * c4));
        D.UCL = D.Center + Half;
        D.LCL = std::max(0.0, D.Center - Half);
        D.HasLimits = true;
      }
    }
  }
  P.HasLimits = Limits;
  if (Limits) {
    P.UCL = P.Center + 3 * P.Sigma;
    P.LCL = P.Center - 3 * P.Sigma;
  }
  M.Status = (n == 1 ? P.Points.size() >= 2 : !P.Points.empty()) ? ccsDrawn : ccsNoPoints;
  if (M.Status != ccsDrawn) {
    P.Points.clear();
    D.Points.clear();
  }

  useStored(P, Input.Stored);
  useStored(D, Input.Stored);
  M.StoredLimits = P.StoredLimits || D.StoredLimits;
  if (M.Phase1 > 0 && static_cast<std::size_t>(M.Phase1) < P.Points.size() && !M.StoredLimits) {
    // Between the last Phase I point and the first Phase II one, on both charts.
    P.HasPhaseLine = D.HasPhaseLine = true;
    P.PhaseLineX = D.PhaseLineX = static_cast<double>(P.FirstNumber + M.Phase1) - 0.5;
  }
  M.Rules = Input.Rules;
  M.RuleMask = static_cast<std::uint8_t>(Input.RuleMask & ((1u << controlRuleCount(Input.Rules)) - 1));
  M.Violations = checkRuleSet(M.Rules, M.RuleMask, P.Points, P.Center, P.Sigma, P.Kind, P.FirstNumber);
  std::vector<TControlViolation> DV;
  if (D.HasLimits && (M.RuleMask & 1u)) DV = checkLimits(D.Points, D.LCL, D.UCL, D.Kind, D.FirstNumber);
  finishChart(P, M.Violations, Sep);
  finishChart(D, DV, Sep);
  M.Zones = Input.Zones;
  if (M.Zones) addZones(P, Sep);
  // The moving ranges start at value 2; both charts span the same numbers so that a
  // value and its moving range stand one above the other.
  if (n == 1 && D.HasRange) D.XMin = P.XMin;
  M.Violations.insert(M.Violations.end(), DV.begin(), DV.end());
  return M;
}
