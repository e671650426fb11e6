// Cpm and the confidence intervals of the capability indices. Qt-free.
#pragma once

#include <cstddef>

#include "engine/capability.h"

// The confidence level the report uses unless told otherwise.
inline constexpr double DefaultConfidenceLevel = 0.95;

// A two-sided confidence interval; both ends NAValue when it cannot be given.
struct TConfidenceInterval {
  double Lo = NAValue, Hi = NAValue;
};

// True for a level strictly between 0 and 1.
bool isValidConfidenceLevel(double Level);

// Taguchi's Cpm = Cp / sqrt(1 + ((Mean - T) / SigmaWithin)^2), T = Target when available,
// else the middle of the limits. NAValue without both limits, or when sigma is 0 or not
// available.
double calcCpm(double Mean, double SigmaWithin, double LSL, double USL, double Target);

// Cp and Pp: Index * sqrt(chi2(a/2; N-1) / (N-1)) ... Index * sqrt(chi2(1-a/2; N-1) / (N-1)),
// a = 1 - Level.
TConfidenceInterval chiSquareIndexInterval(double Index, std::size_t N, double Level);
// Cpk and Ppk (Bissell): Index * (1 -+ z(1-a/2) * sqrt(1/(9 N Index^2) + 1/(2 (N-1)))).
TConfidenceInterval bissellIndexInterval(double Index, std::size_t N, double Level);
// Cpl, Cpu, Ppl, Ppu: the same with z(Level), the one-sided bound at each end.
TConfidenceInterval oneSidedIndexInterval(double Index, std::size_t N, double Level);
// Cpm: Cpm * sqrt(chi2(a/2; v) / v) ... Cpm * sqrt(chi2(1-a/2; v) / v),
// v = N (1 + d^2) / (1 + 2 d^2), d = (Mean - T) / SigmaWithin (Boyles).
TConfidenceInterval cpmInterval(double Cpm, std::size_t N, double Mean, double SigmaWithin,
                                double LSL, double USL, double Target, double Level);
// Every interval above is NAValue when the index is, when N < 2 or the level is not in (0, 1).

// The intervals of one column of indices (Cpk/Cp/Cpu/Cpl within, Ppk/Pp/Ppu/Ppl overall);
// the members pair with those of TCapabilityRec.
struct TCapabilityIntervals {
  TConfidenceInterval K, P, U, L;
};
TCapabilityIntervals calcCapabilityIntervals(const TCapabilityRec& Indices, std::size_t N, double Level);

// Cpm and all intervals of a report.
struct TCpmAndIntervals {
  double Level = DefaultConfidenceLevel;
  double Cpm = NAValue;
  TConfidenceInterval CpmCI;
  TCapabilityIntervals Within, Overall;
};
TCpmAndIntervals calcCpmAndIntervals(const TCapabilityRec& Within, const TCapabilityRec& Overall,
                                     std::size_t N, double Mean, double SigmaWithin, double LSL,
                                     double USL, double Target, double Level = DefaultConfidenceLevel);
