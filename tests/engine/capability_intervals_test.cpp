// Cpm and the confidence intervals of the indices.
#include <gtest/gtest.h>

#include "engine/capability_intervals.h"

#include <cmath>
#include <limits>

namespace {

// R qcc's published process-capability table for its piston-ring data (phase I, 25 subgroups
// of 5, N = 125, sigma = mean range / d2 = 0.009785039, mean 74.00118, LSL 73.95, USL 74.05),
// printed to three decimals.
constexpr double kMean = 74.00118, kSigma = 0.009785039, kLSL = 73.95, kUSL = 74.05;
constexpr std::size_t kN = 125;
constexpr double kPrinted = 0.0006;  // three printed decimals, and the mean given to five

TEST(CapabilityIntervals, PistonRingTableOfQcc) {
  const TCapabilityRec Within = calcCapability(kMean, kSigma, kLSL, kUSL);
  const TCapabilityIntervals CI = calcCapabilityIntervals(Within, kN, 0.95);
  struct Row {
    const char* Name;
    double Index;
    TConfidenceInterval Interval;
    double Published, Lo, Hi;
  } Rows[] = {
      {"Cp", Within.P, CI.P, 1.703, 1.491, 1.915},
      {"Cpl", Within.L, CI.L, 1.743, 1.555, 1.932},
      {"Cpu", Within.U, CI.U, 1.663, 1.483, 1.844},
      {"Cpk", Within.K, CI.K, 1.663, 1.448, 1.878},
  };
  for (const Row& r : Rows) {
    SCOPED_TRACE(r.Name);
    EXPECT_NEAR(r.Index, r.Published, kPrinted);
    EXPECT_NEAR(r.Interval.Lo, r.Lo, kPrinted);
    EXPECT_NEAR(r.Interval.Hi, r.Hi, kPrinted);
  }
}

TEST(CapabilityIntervals, PistonRingCpmWithTwoTargets) {
  struct Case {
    double Target, Cpm, Lo, Hi;       // qcc's printed figures
    double ExactCpm, ExactLo, ExactHi;  // scipy: chi2.ppf with Boyles' nu on the same inputs
  } Cases[] = {
      {74.0, 1.691, 1.480, 1.902, 1.6910290470562552, 1.4800315520611538, 1.9017031642506408},
      {74.02, 0.786, 0.656, 0.915, 0.78572711900085612, 0.65570435898650881, 0.9155097613325055},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Target);
    const double Cpm = calcCpm(kMean, kSigma, kLSL, kUSL, c.Target);
    const TConfidenceInterval CI = cpmInterval(Cpm, kN, kMean, kSigma, kLSL, kUSL, c.Target, 0.95);
    EXPECT_NEAR(Cpm, c.Cpm, kPrinted);
    EXPECT_NEAR(CI.Lo, c.Lo, kPrinted);
    EXPECT_NEAR(CI.Hi, c.Hi, kPrinted);
    EXPECT_NEAR(Cpm, c.ExactCpm, 1e-12);
    EXPECT_NEAR(CI.Lo, c.ExactLo, 1e-9);
    EXPECT_NEAR(CI.Hi, c.ExactHi, 1e-9);
  }
}

// Index 1.5, N = 30, level 0.90; references by scipy (chi2.ppf, norm.ppf) on the formulas.
TEST(CapabilityIntervals, FormulasAtAnotherLevel) {
  struct Case {
    const char* Name;
    TConfidenceInterval (*Interval)(double, std::size_t, double);
    double Lo, Hi;
  } Cases[] = {
      {"chi-square", chiSquareIndexInterval, 1.1721454527747519, 1.8170948541432126},
      {"Bissell z(1-a/2)", bissellIndexInterval, 1.160917475516662, 1.839082524483338},
      {"one-sided z(L)", oneSidedIndexInterval, 1.2358113007867919, 1.7641886992132081},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    const TConfidenceInterval CI = c.Interval(1.5, 30, 0.90);
    EXPECT_NEAR(CI.Lo, c.Lo, 1e-10);
    EXPECT_NEAR(CI.Hi, c.Hi, 1e-10);
  }
  // Cpm off centre with the target given: mean 10.2, sigma 0.3, limits 9 and 12, T 10.5, N 50.
  const double Cpm = calcCpm(10.2, 0.3, 9, 12, 10.5);
  EXPECT_NEAR(Cpm, 1.1785113019775779, 1e-12);
  const TConfidenceInterval CI = cpmInterval(Cpm, 50, 10.2, 0.3, 9, 12, 10.5, 0.90);
  EXPECT_NEAR(CI.Lo, 0.93835204081488188, 1e-10);
  EXPECT_NEAR(CI.Hi, 1.4112797621903561, 1e-10);
}

TEST(CapabilityIntervals, CpmTargetDefaultsToTheMiddle) {
  // Without a target the middle of the limits (10.5) is the target.
  EXPECT_DOUBLE_EQ(calcCpm(10.2, 0.3, 9, 12, NAValue), calcCpm(10.2, 0.3, 9, 12, 10.5));
  // Centred: Cpm = Cp.
  EXPECT_NEAR(calcCpm(10.5, 0.3, 9, 12, NAValue), 3.0 / 1.8, 1e-15);
}

TEST(CapabilityIntervals, NotAvailableCases) {
  struct Case {
    const char* Name;
    double Mean, Sigma, LSL, USL, Target;
  } CpmCases[] = {
      {"no LSL", 10, 1, NAValue, 12, 10},
      {"no USL", 10, 1, 8, NAValue, 10},
      {"sigma 0", 10, 0, 8, 12, 10},
      {"sigma N/A", 10, NAValue, 8, 12, 10},
  };
  for (const Case& c : CpmCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_FALSE(IsAvailable(calcCpm(c.Mean, c.Sigma, c.LSL, c.USL, c.Target)));
  }
  // An index that is N/A has no interval; nor has anything with N < 2 or a level not accepted.
  const TCapabilityRec OneSided = calcCapability(10, 1, NAValue, 13);  // Cp and Cpl N/A
  const TCapabilityIntervals CI = calcCapabilityIntervals(OneSided, 50, 0.95);
  EXPECT_FALSE(IsAvailable(CI.P.Lo));
  EXPECT_FALSE(IsAvailable(CI.L.Hi));
  EXPECT_TRUE(IsAvailable(CI.U.Lo));
  EXPECT_TRUE(IsAvailable(CI.K.Hi));
  for (auto Fn : {chiSquareIndexInterval, bissellIndexInterval, oneSidedIndexInterval}) {
    EXPECT_FALSE(IsAvailable(Fn(1.2, 1, 0.95).Lo));
    EXPECT_FALSE(IsAvailable(Fn(1.2, 50, 1.0).Lo));
    EXPECT_FALSE(IsAvailable(Fn(1.2, 50, 0.0).Hi));
    EXPECT_FALSE(IsAvailable(Fn(NAValue, 50, 0.95).Hi));
  }
  EXPECT_FALSE(IsAvailable(cpmInterval(NAValue, 50, 10, 1, 8, 12, 10, 0.95).Lo));
  EXPECT_FALSE(cpmInterval(NAValue, 50, 10, 1, 8, 12, 10, 0.95).Why.empty());
}

// Only levels where the intervals mean something: above 0.5 the one-sided bound lies below
// the index, at 0.5 it would be the index itself, below it on the wrong side.
TEST(CapabilityIntervals, AcceptedLevels) {
  const struct {
    double Level;
    bool Accepted;
  } Cases[] = {{0.3, false}, {0.5, false}, {0.51, true}, {0.8, true}, {0.95, true}, {0.999, true},
               {1.0, false}, {0.0, false}, {-0.95, false}, {std::nan(""), false}, {95, false}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Level);
    EXPECT_EQ(isValidConfidenceLevel(c.Level), c.Accepted);
    EXPECT_EQ(confidenceLevelReason(c.Level).empty(), c.Accepted);
    const TCapabilityIntervals CI = calcCapabilityIntervals(calcCapability(10, 1, 7, 14), 50, c.Level);
    for (const TConfidenceInterval* I : {&CI.K, &CI.P, &CI.U, &CI.L}) {
      EXPECT_EQ(IsAvailable(I->Lo), c.Accepted);
      if (c.Accepted) {
        EXPECT_LT(I->Lo, I->Hi);
      } else {
        EXPECT_EQ(I->Why.id(), reason::Id::CiLevelNotAccepted);
      }
    }
    if (c.Accepted) {
      EXPECT_LT(CI.U.Lo, 4.0 / 3);  // Cpu = 4/3: the lower bound below it, the upper above
      EXPECT_GT(CI.U.Hi, 4.0 / 3);
    }
  }
}

// The interval of a negative index is that of its magnitude turned round: lower end first.
TEST(CapabilityIntervals, NegativeIndicesKeepTheirEndsInOrder) {
  for (auto Fn : {bissellIndexInterval, oneSidedIndexInterval, chiSquareIndexInterval}) {
    for (double k : {0.05, 0.4, 1.5}) {
      SCOPED_TRACE(k);
      const TConfidenceInterval Pos = Fn(k, 30, 0.90), Neg = Fn(-k, 30, 0.90);
      EXPECT_LT(Pos.Lo, Pos.Hi);
      EXPECT_LT(Neg.Lo, Neg.Hi);
      EXPECT_DOUBLE_EQ(Neg.Lo, -Pos.Hi);
      EXPECT_DOUBLE_EQ(Neg.Hi, -Pos.Lo);
    }
  }
  // a process centred outside its limits (mean 12, limits 9 and 11): every index below 0
  const TCapabilityIntervals CI = calcCapabilityIntervals(calcCapability(12, 0.5, 9, 11), 40, 0.95);
  for (const TConfidenceInterval* I : {&CI.K, &CI.U}) EXPECT_LT(I->Lo, I->Hi);
}

// No figure throws: a mean far from the target (Boyles' v tends to N / 2 instead of inf / inf),
// indices at the ends of the double range.
TEST(CapabilityIntervals, ExtremeFiguresAreComputedOrNotAvailable) {
  const TConfidenceInterval Far = cpmInterval(1e-160, 50, 1e300, 1e140, -1, 1, 0, 0.95);
  const TConfidenceInterval Near = cpmInterval(1e-160, 50, 1e12, 1, -1, 1, 0, 0.95);
  ASSERT_TRUE(IsAvailable(Far.Lo));
  EXPECT_NEAR(Far.Lo, Near.Lo, 1e-9 * Near.Lo);
  EXPECT_NEAR(Far.Hi, Near.Hi, 1e-9 * Near.Hi);
  EXPECT_NO_THROW(calcCpm(1e308, 1e-308, -1e308, 1e308, NAValue));
  EXPECT_FALSE(IsAvailable(calcCpm(10, std::numeric_limits<double>::infinity(), 9, 11, NAValue)));
  for (double k : {1e-300, 1e300, -1e300, 5e-324}) {
    SCOPED_TRACE(k);
    for (auto Fn : {bissellIndexInterval, oneSidedIndexInterval, chiSquareIndexInterval}) {
      const TConfidenceInterval I = Fn(k, 1000000, 0.99);
      if (IsAvailable(I.Lo)) {
        EXPECT_LE(I.Lo, I.Hi);
        EXPECT_TRUE(std::isfinite(I.Lo) && std::isfinite(I.Hi));
      } else {
        EXPECT_FALSE(I.Why.empty());
      }
    }
  }
}

TEST(CapabilityIntervals, ReportBundleUsesEachColumnsIndices) {
  const TCapabilityRec Within = calcCapability(kMean, kSigma, kLSL, kUSL);
  const TCapabilityRec Overall = calcCapability(kMean, 0.0102, kLSL, kUSL);
  const TCpmAndIntervals r = calcCpmAndIntervals(Within, Overall, kN, kMean, kSigma, kLSL, kUSL, 74.0);
  EXPECT_EQ(r.Level, DefaultConfidenceLevel);
  EXPECT_NEAR(r.Cpm, 1.6910290470562552, 1e-12);
  EXPECT_NEAR(r.Within.P.Lo, chiSquareIndexInterval(Within.P, kN, 0.95).Lo, 1e-15);
  EXPECT_NEAR(r.Overall.P.Lo, chiSquareIndexInterval(Overall.P, kN, 0.95).Lo, 1e-15);
  EXPECT_LT(r.Overall.P.Hi, r.Within.P.Hi);
}

}  // namespace
