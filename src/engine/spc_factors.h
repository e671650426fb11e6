// Control-chart factor tables (d2, c4 and the rest of the family) by subgroup size.
#pragma once

#include <string_view>

// The factor named Key ("A", "A2", "A3", "B3", "B4", "B5", "B6", "C4", "D1", "D2", "D3",
// "D4", "d2x", "d3x", "m3", "m3A2"; exact, case-sensitive) for subgroup size n.
// Sizes beyond a table are answered by the approximation formulas or the last entry;
// n below 1 is taken as 1. An unknown key gives 0.
double GetSPCFactor(std::string_view Key, int n);

// (4n - 4) / (4n - 3): the approximation of c4 for large subgroups.
double ApproxC4(int n);
