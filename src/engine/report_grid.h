// The capability report as a grid of texts: 6 columns x 17 rows, label colours and
// two-column merges. Built by FillCPKInfoGrid without Qt; the window shows it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/records.h"

struct ReportMerge {
  int col = 0, row = 0, colSpan = 1, rowSpan = 1;
  bool operator==(const ReportMerge&) const = default;
};

struct ReportGrid {
  static constexpr int kCols = 6;
  static constexpr int kRows = 17;
  static constexpr TColor kLabelColor = 0x00A2501E;  // RGB 30, 80, 162

  std::array<std::array<std::string, kCols>, kRows> Cells{};  // [row][col]
  std::array<std::array<TColor, kCols>, kRows> FontColor{};    // 0 = default (black)
  std::array<std::array<bool, kCols>, kRows> IsLabel{};
  std::vector<ReportMerge> Merges;

  const std::string& Text(int col, int row) const { return Cells[row][col]; }
};

// Lays out and computes the whole report for the record (read by value: nothing written back).
// decimalSep is the user's decimal separator used by FormatValue.
void FillCPKInfoGrid(const TSChartDataRec& ChartData, ReportGrid& Grid, char decimalSep = '.');
// The same from figures already computed (CalcAnalysis); nothing is computed again.
struct TCPKReportRec;
void FillCPKInfoGrid(const TSChartDataRec& ChartData, const TCPKReportRec& Report, ReportGrid& Grid,
                     char decimalSep = '.');

// Number text of the report: rounded (18 significant digits, half away from zero) to d
// decimals (d <= 0: a whole number), trailing zeros and a bare separator removed.
std::string FormatValue(int d, double x, char decimalSep = '.');
