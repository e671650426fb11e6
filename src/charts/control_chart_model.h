// The numbers of the control charts: the x-bar chart with its R or S chart, or the
// individuals chart with its moving-range chart; their centre lines and limits, the run
// rules (Western Electric 1-4 or Nelson 1-8), axis ranges and the texts of the painted lines.
// Qt-free; the chart in gui/ only shows them. The subgroup statistics and the within
// sigma come in from the engine; nothing here recomputes them from raw values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/capability.h"
#include "model/records.h"

enum TControlChartKind : std::uint8_t { cckXBar, cckIndividuals, cckRange, cckStdev, cckMovingRange };

// The chart's key in the JSON report: "xbar", "x", "r", "s", "mr".
const char* controlChartKey(TControlChartKind Kind);

// Limits kept from an earlier study, for each chart kind (indexed by TControlChartKind).
struct TStoredControlLimits {
  struct Chart {
    bool Given = false;
    double Center = 0, LCL = 0, UCL = 0;
  };
  Chart Charts[5];
  bool any() const {
    for (const Chart& c : Charts)
      if (c.Given) return true;
    return false;
  }
};

// What the engine knows about the subgroups of one analysis.
struct TControlChartInput {
  int SubgroupSize = 1;            // n; below 1 is taken as 1
  TGsCPKStdType Method = gtRange;  // n >= 2: gtRange gives the R chart, gtStd and gtMergeStd the S chart
  double SigmaWithin = 0;          // the within sigma by that method (NAValue or <= 0: no limits)
  double GrandMean = 0;            // centre of the x-bar / individuals chart
  // n >= 2, one entry per complete subgroup (left-over values take no part).
  std::vector<double> SubgroupMeans;
  std::vector<double> SubgroupRanges;  // needed for the R chart
  std::vector<double> SubgroupStdevs;  // needed for the S chart
  double RBar = NAValue;               // centre of the R chart; NAValue: d2 * SigmaWithin
  // n = 1.
  std::vector<double> Individuals;   // the values in order
  std::vector<double> MovingRanges;  // |x_i - x_(i-1)| for i = 2 .. N: N - 1 entries
  double MRBar = 0;                  // mean of the N - 1 moving ranges
  // The run rules checked on the x-bar / individuals chart (rule 1 alone on the other).
  TControlRuleSet Rules = crsWestern;
  std::uint8_t RuleMask = 0xFF;  // bit r - 1: rule r of the set checked
  // Phase I / Phase II. Phase1 > 0: the centre lines and limits come from the first Phase1
  // subgroups (values for n = 1) alone, by the same method (R-bar / d2, S-bar / c4, the
  // pooled sigma, MR-bar / d2(2)), and the later points are judged against them.
  // Stored: limits kept from an earlier study, applied to every point (the zones of the
  // run rules from the centre and (UCL - LCL) / 6). A stored chart wins over Phase1.
  std::int64_t Phase1 = 0;
  TStoredControlLimits Stored;
  // The +-1 and +-2 sigma lines of the zones (C, B, A) the run rules count in, drawn on
  // the x-bar / individuals chart where it has limits.
  bool Zones = false;
};

struct TControlViolation {
  TControlChartKind Chart = cckXBar;
  int Rule = 1;            // 1 .. 4 (Western Electric) or 1 .. 8 (Nelson)
  std::int64_t Point = 1;  // the point's number on its chart, counted from 1
  bool operator==(const TControlViolation&) const = default;
};

enum TControlLineKind : std::uint8_t { clkUCL, clkCenter, clkLCL };

// A horizontal line of a chart with the text painted beside it at the right edge.
struct TControlLine {
  TControlLineKind Kind = clkCenter;
  double Value = 0;
  std::string Text;  // "UCL=74.0143", "CL=74.00118", "LCL=73.988"
};

// A zone line of the x-bar / individuals chart: Center + Multiple * Sigma, drawn from
// x = XFrom to x = XTo (the span of the points whose limits it belongs to; the segment
// reaching the first or last point reaches the plot's edge).
struct TControlZoneLine {
  int Multiple = 1;  // -2, -1, +1, +2
  double Value = 0;
  double XFrom = 0, XTo = 0;
  std::string Text;  // "+2σ=74.0099", "−1σ=73.99681" (U+2212 for minus)
};

// A point that breaks one or more rules: drawn red with Text ("1", "2,4") beside it.
struct TControlPointMark {
  std::size_t Index = 0;  // into TControlChart::Points
  std::uint8_t Rules = 0;  // bit r - 1 set for each rule r broken
  std::string Text;
};

struct TControlChart {
  TControlChartKind Kind = cckXBar;
  std::vector<double> Points;     // point i has the number FirstNumber + i and stands at x = that number
  std::int64_t FirstNumber = 1;   // 2 for the moving ranges (the range of values 1 and 2 is point 2)
  bool HasLimits = false;         // false without a positive within sigma: centre line only
  double Center = 0, LCL = 0, UCL = 0;
  double Sigma = 0;               // sigma of the plotted statistic (the zones of rules 2 and 3)
  std::vector<TControlLine> Lines;         // UCL, centre, LCL (the centre alone without limits)
  // Asked for (TControlChartInput::Zones), on the x-bar / individuals chart with limits:
  // +2, +1, -1, -2 sigma of each segment of points that shares one centre and sigma.
  std::vector<TControlZoneLine> Zones;
  std::vector<TControlPointMark> Marks;    // in point order
  // Points to draw when there are too many to draw each: per slice of the series its
  // first, last, lowest and highest point, and every marked point. Empty: draw all.
  std::vector<std::size_t> DrawIndices;
  bool Thinned = false;
  bool HasRange = false;
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;  // points and lines, before the painter's pixel room
  // Phase II starts after the first Phase1 points: a vertical line at x = PhaseLineX.
  bool HasPhaseLine = false;
  double PhaseLineX = 0;
  bool StoredLimits = false;  // the centre and limits are the stored ones
};

enum TControlChartStatus : std::uint8_t {
  ccsDrawn,      // charts with points
  ccsNoPoints,   // no complete subgroup (n >= 2) or fewer than two values (n = 1)
  ccsBadInput    // the input's lists disagree (a fault of the caller); Problem says how
};

struct TControlChartModel {
  TControlChartStatus Status = ccsNoPoints;
  std::string Problem;
  int SubgroupSize = 1;
  std::int64_t Phase1 = 0;             // limits from the first Phase1 subgroups (0: from all)
  bool StoredLimits = false;           // a chart's limits were given (TControlChartInput::Stored)
  TControlRuleSet Rules = crsWestern;  // the set the violations' numbers belong to
  std::uint8_t RuleMask = 0xFF;        // the rules of the set that were checked
  bool Zones = false;                  // the sigma zones were asked for
  TControlChart Primary;     // x-bar (n >= 2) or individuals (n = 1)
  TControlChart Dispersion;  // R, S or moving range
  // Every rule broken: primary chart first, then by point, then by rule.
  std::vector<TControlViolation> Violations;
};

// Above this many points a chart is drawn from its thinned indices.
inline constexpr std::size_t ControlDrawAllLimit = 16384;
// Slices of a thinned series (at most four points each, plus the marked ones).
inline constexpr std::size_t ControlDrawSlices = 4096;

TControlChartModel buildControlChartModel(const TControlChartInput& Input, char DecimalSeparator = '.');
// The same, taking over the input's lists instead of copying them (a million values are
// 8 MB per list).
TControlChartModel buildControlChartModel(TControlChartInput&& Input, char DecimalSeparator = '.');

// Western Electric rules on one series with centre c and the statistic's sigma s, each
// violation reported at the point that completes it (and is itself beyond the zone):
//   1 a point beyond c +- 3s;  2 two of three in a row beyond 2s on one side;
//   3 four of five in a row beyond 1s on one side;  4 eight in a row on one side of c.
// Rules 1-3 need s > 0; OnlyRule1 checks rule 1 alone. Points are numbered from FirstNumber.
std::vector<TControlViolation> checkRunRules(const std::vector<double>& Points, double Center, double Sigma,
                                             TControlChartKind Chart, std::int64_t FirstNumber = 1,
                                             bool OnlyRule1 = false);

// Nelson's eight tests (J. Quality Technology 16, 1984), numbered as he numbered them, on
// one series with centre c and the statistic's sigma s; each violation is reported at the
// point that completes the pattern, and at every later point while the pattern goes on:
//   1 a point beyond c +- 3s;  2 nine in a row on one side of c;
//   3 six in a row steadily increasing or decreasing (five rises or five falls);
//   4 fourteen in a row alternating up and down (thirteen differences of alternating sign);
//   5 two of three in a row beyond 2s on one side (the point itself beyond);
//   6 four of five in a row beyond 1s on one side (the point itself beyond);
//   7 fifteen in a row within 1s of c (c - s <= x <= c + s);
//   8 eight in a row beyond 1s, on either side.
// A point on c breaks a run of rule 2, an unchanged value one of rules 3 and 4. Rules 1, 5,
// 6, 7 and 8 need s > 0. Only the rules whose bit is set in Mask are checked.
std::vector<TControlViolation> checkNelsonRules(const std::vector<double>& Points, double Center, double Sigma,
                                                TControlChartKind Chart, std::int64_t FirstNumber = 1,
                                                std::uint8_t Mask = 0xFF);

// The rules of Set whose bits are in Mask (bit r - 1 for rule r).
std::vector<TControlViolation> checkRuleSet(TControlRuleSet Set, std::uint8_t Mask, const std::vector<double>& Points,
                                            double Center, double Sigma, TControlChartKind Chart,
                                            std::int64_t FirstNumber = 1);

// Rule 1 against explicit limits (a point strictly above UCL or strictly below LCL).
std::vector<TControlViolation> checkLimits(const std::vector<double>& Points, double LCL, double UCL,
                                           TControlChartKind Chart, std::int64_t FirstNumber = 1);

// Indices of Y to draw: per slice its first, last, lowest and highest point, plus every
// index of Keep (sorted); in increasing order without repeats.
std::vector<std::size_t> thinForDrawing(const std::vector<double>& Y, std::size_t Slices,
                                        const std::vector<std::size_t>& Keep);
