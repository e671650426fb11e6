// Cpm and the confidence intervals of the capability indices. Qt-free.
#pragma once

#include <cstddef>

#include "engine/capability.h"
#include "util/reason.h"

// The confidence level the report uses unless told otherwise.
inline constexpr double DefaultConfidenceLevel = 0.95;

// A two-sided confidence interval, Lo <= Hi; both ends NAValue when it cannot be given,
// and then Why says why.
struct TConfidenceInterval {
  double Lo = NAValue, Hi = NAValue;
  reason::Reason Why;
};

// The accepted confidence levels lie strictly between these two. At 0.5 and below the
// one-sided bounds would stand on the wrong side of the index (and at 0.5 itself every
// interval has zero width); a level of 1 has no finite interval.
inline constexpr double MinConfidenceLevel = 0.5, MaxConfidenceLevel = 1.0;

// The one check of a confidence level, for every setting that takes one: true for
// MinConfidenceLevel < Level < MaxConfidenceLevel.
bool isValidConfidenceLevel(double Level);
// Why Level is not accepted (the level itself as data); empty when it is.
reason::Reason confidenceLevelReason(double Level);

// Taguchi's Cpm = Cp / sqrt(1 + ((Mean - T) / SigmaWithin)^2), T = Target when available,
// else the middle of the limits. NAValue without both limits, or when sigma is 0 or not
// available.
double calcCpm(const TExactMean& Mean, double SigmaWithin, double LSL, double USL, double Target);

// Cp and Pp: Index * sqrt(chi2(a/2; N-1) / (N-1)) ... Index * sqrt(chi2(1-a/2; N-1) / (N-1)),
// a = 1 - Level.
TConfidenceInterval chiSquareIndexInterval(double Index, std::size_t N, double Level);
// Cpk and Ppk (Bissell): Index * (1 -+ z(1-a/2) * sqrt(1/(9 N Index^2) + 1/(2 (N-1)))).
TConfidenceInterval bissellIndexInterval(double Index, std::size_t N, double Level);
// Cpl, Cpu, Ppl, Ppu: the same with z(Level), the one-sided bound at each end.
TConfidenceInterval oneSidedIndexInterval(double Index, std::size_t N, double Level);
// Cpm: Cpm * sqrt(chi2(a/2; v) / v) ... Cpm * sqrt(chi2(1-a/2; v) / v),
// v = N (1 + d^2) / (1 + 2 d^2), d = (Mean - T) / SigmaWithin (Boyles).
TConfidenceInterval cpmInterval(double Cpm, std::size_t N, const TExactMean& Mean, double SigmaWithin,
                                double LSL, double USL, double Target, double Level);
// Every interval above is NAValue, with its reason, when the index is, when N < 2, when the
// level is not accepted (isValidConfidenceLevel) or when an end is not a finite number.
// The ends are ordered: Lo <= Hi also for a negative index.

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
                                     std::size_t N, const TExactMean& Mean, double SigmaWithin, double LSL,
                                     double USL, double Target, double Level = DefaultConfidenceLevel);
