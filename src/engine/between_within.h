// Between/within capability of subgroup data: when the subgroup means wander more than
// the within variation explains, the spread between subgroups is added to it.
//   sigma between^2 = max(0, (MR-bar / d2(2))^2 - sigma within^2 / n), MR-bar the mean
//                     moving range of consecutive subgroup means;
//   sigma B/W       = sqrt(sigma between^2 + sigma within^2);
//   Cp  = (USL - LSL) / (6 sigma B/W),  Cpk = min(USL - mean, mean - LSL) / (3 sigma B/W).
// d2(2) is the program's table entry 1.128, as for the individuals' within sigma.
// Qt-free.
#pragma once

#include <cstddef>

#include "engine/capability.h"

struct TBetweenWithin {
  bool Computed = false;  // subgroups of 2 or more, at least two of them, a within sigma
  double SigmaBetween = NAValue;
  double SigmaBW = NAValue;
  TCapabilityRec Indices;  // P = Cp, K = Cpk, U = CPU, L = CPL (NAValue without the limits)
};

// From the values in subgroup order (Count of them, complete subgroups of SubgroupSize; a
// left-over part takes no part), the report's within sigma, mean and limits (NAValue: none).
TBetweenWithin calcBetweenWithin(const double* Values, std::size_t Count, int SubgroupSize, double SigmaWithin,
                                 const TExactMean& Mean, double LSL, double USL);
