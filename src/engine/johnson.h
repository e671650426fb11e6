// The Johnson transformation to normality, chosen as Chou, Polansky & Mason (1998) choose it,
// and the capability computed on the transformed values and limits. Qt-free.
//
// The three families (z = Gamma + Eta * f((x - Epsilon) / Lambda), Eta > 0, Lambda > 0):
//   SB  f(u) = ln(u / (1 - u))   bounded:   Epsilon < x < Epsilon + Lambda
//   SL  f(u) = ln u              lognormal: Epsilon < x (Lambda is 1)
//   SU  f(u) = asinh u           unbounded: every x
//
// The choice: for z = 0.25, 0.26, ..., 1.25 the sample percentiles x(-3z), x(-z), x(z), x(3z)
// at the normal probabilities of -3z, -z, z, 3z (type 6: position P (N + 1), interpolated; a z
// whose percentiles would lie outside the data is passed over), m = x(3z) - x(z),
// n = x(-z) - x(-3z), p = x(z) - x(-z). The quantile ratio mn/p^2 makes SB the candidate when it
// is below 1 and SU when it is above 1, with the parameters of Slifker & Shapiro (1980) from
// the four percentiles. SL, the boundary between the two, is tried at every z where its
// parameters exist (m > p), as the SPC packages that sweep this grid do: a ratio of exactly 1
// never occurs in a sample. A candidate counts when its parameters are finite, Eta and Lambda
// are > 0 and every value lies inside its support. Each counted candidate's transformed values
// get the Anderson-Darling normality test (mean and n - 1 sigma of the transformed values,
// p-value by D'Agostino & Stephens, as normality.h); the largest p wins. Equal p (the p-value
// formula is flat beyond A* = 10, where large samples often are): the smaller A^2; then the
// first (z ascending, the SB/SU candidate of a z before its SL one).
#pragma once

#include <cstddef>
#include <span>

#include "engine/capability.h"
#include "util/reason.h"

enum class TJohnsonFamily { SB, SL, SU };

// The family's name: "SB", "SL", "SU".
const char* johnsonFamilyName(TJohnsonFamily Family);

// The grid of z: (25 + k) / 100 for k = 0 ... JohnsonGridCount - 1.
inline constexpr int JohnsonGridCount = 101;

struct TJohnsonFit {
  bool Available = false;
  reason::Reason Why;  // why it is N/A (English text: Why.english())
  TJohnsonFamily Family = TJohnsonFamily::SU;
  double Gamma = NAValue, Eta = NAValue, Epsilon = NAValue, Lambda = NAValue;  // Lambda = 1 for SL
  double Z = NAValue;                                                          // the grid's z that won
  double AD = NAValue, P = NAValue;                                            // normality of the transformed values
  // The transformed value of x; NAValue outside the family's support (the bounds themselves
  // included: they map to an infinite value) or when the fit is not available.
  double transform(double x) const;
  // The x whose transformed value is z (back to data units); NAValue when it overflows or
  // the fit is not available. An SB's far tails come back as its bounds.
  double inverse(double z) const;
  // dz/dx of the transformation at x (> 0 inside the support); NAValue outside it or when the
  // fit is not available. The density of x is the normal density of z times it.
  double slope(double x) const;
};

// The Johnson transformation of ascending values. N/A with fewer than MinNormalityCount (8)
// values (the p-value needs them), with values all equal, with a value that is not finite,
// or when no z of the grid gives a valid transformation.
TJohnsonFit fitJohnson(std::span<const double> Sorted);

// The normal capability of the transformed values against the transformed limits.
struct TJohnsonCapability {
  bool Available = false;
  reason::Reason Why;  // why it is N/A (English text: Why.english())
  TJohnsonFit Fit;
  // The transformed limits and target. A limit outside the support (or on its bound) cannot
  // be transformed: it is left out of the indices, and LimitWhy says so.
  double LSL = NAValue, USL = NAValue, Target = NAValue;
  reason::Reason LimitWhy;
  double Mean = NAValue, SigmaOverall = NAValue;  // of the transformed values (n - 1)
  TCapabilityRec Overall;                         // Pp, Ppk, Ppu, Ppl: the normal formulas
  // Expected PPM from the normal model of the transformed values. A limit beyond the support
  // counts as all or nothing: an LSL at or below an SB's or SL's lower bound has 0 below it,
  // one at or above an SB's upper bound 1,000,000; the same for the USL on the other side.
  TPPMRec Expected;
  // The 0.135 %, 50 % and 99.865 % points of that normal model, back in data units.
  double X00135 = NAValue, X50 = NAValue, X99865 = NAValue;
};
TJohnsonCapability calcJohnsonCapability(std::span<const double> Sorted, double LSL, double USL, double Target);
