// Control-chart factor tables (d2, c4 and the rest of the family) by subgroup size.
#pragma once

#include <string_view>

// The factor named Key ("A", "A2", "A3", "B3", "B4", "B5", "B6", "C4", "D1", "D2", "D3",
// "D4", "d2x", "d3x", "m3", "m3A2"; exact, case-sensitive) for subgroup size n.
// Sizes beyond the published tables (25; 10 for the median factors) are computed: c4 from
// the gamma function, d2 and d3 by numerical integration over the range distribution of
// normal samples, and A2, A3, B3..B6, D1..D4 from those. n below 1 is taken as 1. An
// unknown key gives 0.
double GetSPCFactor(std::string_view Key, int n);

// (4n - 4) / (4n - 3): the classic approximation of c4 for large subgroups.
double approxC4(int n);
// sqrt(2 / (n - 1)) * Gamma(n / 2) / Gamma((n - 1) / 2); n below 2 is taken as 2.
double exactC4(int n);
