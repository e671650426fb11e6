// The rows below the described report: Cpm, the confidence intervals of the indices and
// the Anderson-Darling normality test. Qt-free; appended to a ReportGrid snapshot, so the
// window, the command line and the exports show them as the other rows.
#pragma once

#include <array>
#include <string>

#include "engine/capability_intervals.h"
#include "engine/normality.h"
#include "report/report_grid.h"

// The labels of the added rows, fetched by the caller in the language to show
// (config/multi_lang.h). "uChart_CI1" is a format taking the level in percent.
struct IntervalLabels {
  static constexpr int kCount = 3;
  static constexpr std::array<const char*, kCount> kIds = {"uChart_CI1", "uChart_CI2", "uChart_CI3"};
  // 1: heading of the interval rows ("%g%% CI"), 2: the normality row ("Normality"),
  // 3: the p-value ("P-Value").
  std::array<std::string, kCount> texts{};
  const std::string& ci(int n) const { return texts[static_cast<std::size_t>(n - 1)]; }
};

// The p-value text is drawn in this colour below kNormalityAlpha (RGB 200, 0, 0).
inline constexpr TColor kIntervalAlarmColor = 0x000000C8;
inline constexpr double kNormalityAlpha = 0.05;

// The row numbers of the added rows, counted from the first row below the described ones.
enum TIntervalRow : int {
  irBlank = 0,     // separator
  irCpm = 1,       // CPM and its value in the within column
  irHeading = 2,   // "95% CI" | within | overall
  irCpk = 3,       // CPK/PPK, CP/PP, CPL/PPL, CPU/PPU, CPM intervals
  irCpmCI = 7,
  irNormality = 8, // Normality | AD | value | P-Value | value
  IntervalRowCount = 9
};

// The interval text "lo – hi" (an en dash between blanks), or "N/A".
std::string intervalText(const TConfidenceInterval& ci, int decimals, char decimalSep = '.');

// Appends the rows to a grid made by makeReportGrid (nothing for an empty report); the
// figures' decimal places are those of the report.
void appendIntervalRows(ReportGrid& Grid, const TCpmAndIntervals& Intervals, const TNormalityRec& Normality,
                        const IntervalLabels& Labels, char decimalSep = '.');
