// Placing the value labels of a chart's vertical lines in rows above the plot so that no
// two labels overlap: each label is centred on its line where it can be, kept inside the
// plot's width, and goes into the lowest row where it clears the labels already there.
// Qt-free: widths and positions are in the caller's units (pixels).
#pragma once

#include <vector>

struct TLabelSpan {
  double Centre = 0;  // the x of the line the label names
  double Width = 0;   // the label's width
};

struct TPlacedLabel {
  double Left = 0;  // the label's left edge after keeping it inside [Lo, Hi]
  int Row = 0;      // 0 next to the plot, then outwards
};

// Greedy: labels in order of their centres; each takes the lowest row whose last label
// ends at least Gap before its left edge. Results in the order of Labels.
std::vector<TPlacedLabel> stackLabels(const std::vector<TLabelSpan>& Labels, double Lo, double Hi, double Gap);

// The number of rows a placement uses (0 for none).
int labelRows(const std::vector<TPlacedLabel>& Placed);

// The tops of labels of one Height beside a chart's horizontal lines, at their lines'
// heights Centres (pixels, downwards; any order), so that no two overlap: in order from
// the top each is centred on its line or pushed just below the one above it; then the
// lowest is kept from reaching below Bottom and those above it move up as far as needed.
// Results in the order of Centres.
std::vector<double> spreadLabels(const std::vector<double>& Centres, double Height, double Bottom);
