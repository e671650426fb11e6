// The Johnson transformation: the family and parameters chosen over the z grid, the normality
// of the transformed values, and the capability on the transformed scale.
//
// References: tests/engine/reference/johnson_selection.py (/usr/bin/python3, numpy 1.24,
// scipy 1.10), written from the published formulas of Slifker & Shapiro (1980) and the
// selection of Chou, Polansky & Mason (1998): percentiles by numpy.percentile(method='weibull'),
// AD by scipy.stats.anderson on the transformed values with the D'Agostino-Stephens p-value,
// expected PPM by scipy.stats.norm.cdf/sf, the 0.135/50/99.865 % points by norm.ppf mapped back
// through the inverse transformation. The data are in johnson_fixture.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <vector>

#include "common/relative_compare.h"
#include "common/value_stats.h"
#include "engine/johnson.h"
#include "engine/normality.h"
#include "johnson_fixture.h"

namespace {

constexpr double NA = NAValue;

// Every figure is a number or N/A, never NaN.
// clang-format off
void ExpectNoNaN(const TJohnsonCapability& c) {
  const TJohnsonFit& f = c.Fit;
  for (double v : {f.Gamma, f.Eta, f.Epsilon, f.Lambda, f.Z, f.AD, f.P, c.LSL, c.USL, c.Target, c.Mean, c.SigmaOverall,
                   c.Overall.K, c.Overall.P, c.Overall.U, c.Overall.L, c.Expected.Below, c.Expected.Above,
                   c.Expected.Total, c.X00135, c.X50, c.X99865})
    EXPECT_FALSE(std::isnan(v));
}
// clang-format on

// A gamma(3)-like sample the reference script makes bit for bit (lcg_gamma3): a 64-bit LCG's
// 53 high bits as u in (0, 1), x = -(ln u1 + ln u2 + ln u3). Large enough for the screening
// of the candidates and the two cores.
std::vector<double> LcgGamma3(std::size_t Count, std::uint64_t s) {
  std::vector<double> out;
  for (std::size_t i = 0; i < Count; ++i) {
    double t = 0;
    for (int k = 0; k < 3; ++k) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      t += std::log((static_cast<double>(s >> 11) + 0.5) * 0x1p-53);
    }
    out.push_back(-t);
  }
  return out;
}
const std::vector<double> kGamma3 = LcgGamma3(20000, 20261214);

// Two humps no Johnson curve follows (the same LCG, lcg_bimodal): every candidate's p is the
// formula's floor, so the smallest A^2 decides.
std::vector<double> LcgBimodal(std::size_t Count, std::uint64_t s) {
  std::vector<double> out;
  for (std::size_t i = 0; i < Count; ++i) {
    double u[3];
    for (double& v : u) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      v = (static_cast<double>(s >> 11) + 0.5) * 0x1p-53;
    }
    out.push_back((u[0] < 0.5 ? 0.0 : 5.0) - (std::log(u[1]) + std::log(u[2])));
  }
  return out;
}
const std::vector<double> kBimodal = LcgBimodal(20000, 20261215);

struct ReferenceRow {
  const char* Name;
  const std::vector<double>* Data;
  double LSL, USL, Target;
  TJohnsonFamily Family;
  double Z, Gamma, Eta, Epsilon, Lambda;
  double AD, P, Mean, Sigma;
  double TLSL, TUSL, Ppl, Ppu, Pp;
  double PPMBelow, PPMAbove;
  double X00135, X50, X99865;
  reason::Id LimitWhy;
};

// One row of reference figures per case.
// clang-format off
const ReferenceRow kRows[] = {
    {"SB: bounded", &kJohnsonSB, 10.2, 13.8, 12.0, TJohnsonFamily::SB, 0.53, 0.6897580936775232, 1.3311854232044833,
     9.397953113626269, 5.525492628182133, 0.16364903359718852, 0.940234575792014, 0.028933443397141982,
     0.9812907630623473, -1.6706024217790223, 2.5077169146407323, 0.5773130415400919, 0.8420146078850834,
     0.7096638247125876, 41642.2008688543, 5767.75453355146, 9.743355408316194, 11.488704360442357,
     14.080740523473116, reason::Id::None},
    {"SL: lognormal", &kJohnsonSL, 1.5, 9.0, 3.0, TJohnsonFamily::SL, 0.65, -1.2489498120632896, 1.7352609622094495,
     0.9879807253588573, 1.0, 0.2631632134338133, 0.6921875941134727, 0.02379878745268684, 0.9968807851712437,
     -2.410521368727389, 2.3620290341847583, 0.8139790275129404, 0.781848836729396, 0.7979139321211681,
     7304.346189493209, 9499.60399838133, 1.3595654533347914, 3.0702584602102427, 12.656599585654567,
     reason::Id::None},
    {"SU: heavy tails", &kJohnsonSU, 24.5, 25.5, 25.0, TJohnsonFamily::SU, 0.58, 0.2232386363277945,
     1.1175348190164807, 25.016162341138333, 0.11510672216791756, 0.251449572420853, 0.7334797863108886,
     -0.024530040943151442, 0.9422221189468769, -2.241949224658085, 2.617998659997939, 0.7844644198452011,
     0.9348569542160784, 0.8596606870306397, 9301.474010068196, 2519.1805548176676, 24.11859036449468,
     24.990432435338935, 25.588890426209364, reason::Id::None},
    // A limit outside the support is left out; nothing of the model lies beyond it.
    {"SB: USL above the upper bound", &kJohnsonSB, 10.2, 16.0, 12.0, TJohnsonFamily::SB, 0.53, 0.6897580936775232,
     1.3311854232044833, 9.397953113626269, 5.525492628182133, 0.16364903359718852, 0.940234575792014,
     0.028933443397141982, 0.9812907630623473, -1.6706024217790223, NA, 0.5773130415400919, NA, NA,
     41642.2008688543, 0.0, 9.743355408316194, 11.488704360442357, 14.080740523473116,
     reason::Id::NnJohnsonUslOutside},
    {"SL: LSL and target below the lower bound", &kJohnsonSL, 0.5, 9.0, 0.9, TJohnsonFamily::SL, 0.65,
     -1.2489498120632896, 1.7352609622094495, 0.9879807253588573, 1.0, 0.2631632134338133, 0.6921875941134727,
     0.02379878745268684, 0.9968807851712437, NA, 2.3620290341847583, NA, 0.781848836729396, NA, 0.0,
     9499.60399838133, 1.3595654533347914, 3.0702584602102427, 12.656599585654567, reason::Id::NnJoin},
    {"gamma(3), 20,000 values", &kGamma3, 0.5, 12.0, 3.0, TJohnsonFamily::SB, 0.59, 2.980755354694876,
     1.637262633516303, -0.4085316953372091, 22.127879087613042, 0.5418603728103335, 0.16427336708059764,
     0.0018810364669601973, 0.9997371307254771, -2.177995411934312, 3.3806826224350086, 0.7268165405371464,
     1.1265633342090504, 0.9266899373730983, 14612.074655411308, 362.838144672219, 0.15134224957480857,
     2.678374873915558, 10.724043992857279, reason::Id::None},
    {"bimodal, 20,000 values", &kBimodal, 0.5, 14.0, 5.0, TJohnsonFamily::SL, 1.08, -355.16059451133583,
     66.85950789996593, -198.49953758786995, 1.0, 513.6191450264414, 3.7e-24, 0.06508354882495493,
     0.9505345606101513, -1.2529941259588213, 3.1354842049136664, 0.462223303743842, 1.0767276938420178,
     0.76947549879293, 82771.21978057678, 618.5548573047231, -4.012350506700528, 4.462030363028958,
     13.305665023730626, reason::Id::None},
};
// clang-format on

TEST(Johnson, FamilyParametersAndCapabilityAgainstTheReference) {
  for (const ReferenceRow& r : kRows) {
    SCOPED_TRACE(r.Name);
    const TJohnsonCapability c = calcJohnsonCapability(sortedCopy(*r.Data), r.LSL, r.USL, r.Target);
    ASSERT_TRUE(c.Available) << c.Why.english();
    const TJohnsonFit& f = c.Fit;
    EXPECT_EQ(johnsonFamilyName(f.Family), std::string(johnsonFamilyName(r.Family)));
    EXPECT_TRUE(Rel(f.Z, r.Z, 1e-12));
    EXPECT_TRUE(Rel(f.Gamma, r.Gamma, 1e-11));
    EXPECT_TRUE(Rel(f.Eta, r.Eta, 1e-11));
    EXPECT_TRUE(Rel(f.Epsilon, r.Epsilon, 1e-11));
    EXPECT_TRUE(Rel(f.Lambda, r.Lambda, 1e-11));
    EXPECT_TRUE(Rel(f.AD, r.AD, 1e-9));
    EXPECT_TRUE(Rel(f.P, r.P, 1e-9));
    EXPECT_TRUE(Rel(c.Mean, r.Mean, 1e-9));
    EXPECT_TRUE(Rel(c.SigmaOverall, r.Sigma, 1e-10));
    EXPECT_TRUE(Rel(c.LSL, r.TLSL, 1e-10));
    EXPECT_TRUE(Rel(c.USL, r.TUSL, 1e-10));
    EXPECT_TRUE(Rel(c.Overall.L, r.Ppl, 1e-9));
    EXPECT_TRUE(Rel(c.Overall.U, r.Ppu, 1e-9));
    EXPECT_TRUE(Rel(c.Overall.P, r.Pp, 1e-9));
    EXPECT_TRUE(Rel(c.Overall.K,
                    IsAvailable(r.Ppu) && IsAvailable(r.Ppl) ? std::min(r.Ppl, r.Ppu)
                    : IsAvailable(r.Ppl)                     ? r.Ppl
                                                             : r.Ppu,
                    1e-9));
    EXPECT_TRUE(Rel(c.Expected.Below, r.PPMBelow, 1e-8));
    EXPECT_TRUE(Rel(c.Expected.Above, r.PPMAbove, 1e-8));
    EXPECT_TRUE(Rel(c.Expected.Total, r.PPMBelow + r.PPMAbove, 1e-8));
    EXPECT_TRUE(Rel(c.X00135, r.X00135, 1e-9));
    EXPECT_TRUE(Rel(c.X50, r.X50, 1e-9));
    EXPECT_TRUE(Rel(c.X99865, r.X99865, 1e-9));
    EXPECT_EQ(c.LimitWhy.id(), r.LimitWhy) << c.LimitWhy.english();
    ExpectNoNaN(c);
    // The fit's own test of the transformed values is the program's normality test.
    std::vector<double> T;
    for (double x : *r.Data) T.push_back(f.transform(x));
    const TNormalityRec n = calcNormality(T, c.Mean, c.SigmaOverall);
    EXPECT_TRUE(Rel(f.AD, n.AD, 1e-12));
  }
}

TEST(Johnson, LimitsOnTheWrongSideOfTheSupportCountAsAllOutside) {
  struct Row {
    const char* Name;
    const std::vector<double>* Data;
    double LSL, USL;
    double Below, Above;
  };
  // SL's lower bound is 0.988, SB's bounds 9.398 and 14.923 (the table above).
  const Row Rows[] = {
      {"SL: USL below the lower bound", &kJohnsonSL, NA, 0.5, 0.0, 1e6},
      {"SB: LSL above the upper bound", &kJohnsonSB, 15.0, NA, 1e6, 0.0},
      {"SB: both beyond their own side", &kJohnsonSB, 9.0, 16.0, 0.0, 0.0},
  };
  for (const Row& r : Rows) {
    SCOPED_TRACE(r.Name);
    const TJohnsonCapability c = calcJohnsonCapability(sortedCopy(*r.Data), r.LSL, r.USL, NA);
    ASSERT_TRUE(c.Available);
    EXPECT_FALSE(IsAvailable(c.LSL));
    EXPECT_FALSE(IsAvailable(c.USL));
    EXPECT_FALSE(c.LimitWhy.empty());
    EXPECT_EQ(c.Expected.Below, r.Below);
    EXPECT_EQ(c.Expected.Above, r.Above);
    EXPECT_EQ(c.Expected.Total, r.Below + r.Above);
    EXPECT_FALSE(IsAvailable(c.Overall.K));
    ExpectNoNaN(c);
  }
}

TEST(Johnson, TransformAndInverseRoundTripInsideTheSupportAndAreNAOutside) {
  for (const auto* Data : {&kJohnsonSB, &kJohnsonSL, &kJohnsonSU}) {
    const TJohnsonFit f = fitJohnson(sortedCopy(*Data));
    ASSERT_TRUE(f.Available);
    SCOPED_TRACE(johnsonFamilyName(f.Family));
    for (double z = -6; z <= 6; z += 0.25) {
      const double x = f.inverse(z);
      ASSERT_TRUE(IsAvailable(x)) << z;
      EXPECT_NEAR(f.transform(x), z, 1e-9 * std::max(1.0, std::fabs(z)));
      EXPECT_NEAR(f.inverse(f.transform(x)), x, 1e-12 * std::fabs(x));
    }
    for (double x : *Data) EXPECT_NEAR(f.inverse(f.transform(x)), x, 1e-12 * std::fabs(x));
    // The bounds and beyond: N/A, never NaN or infinity.
    const double Lo = f.Epsilon, Hi = f.Epsilon + f.Lambda;
    switch (f.Family) {
      case TJohnsonFamily::SB:
        for (double x : {Lo, Lo - 1, Hi, Hi + 1}) EXPECT_FALSE(IsAvailable(f.transform(x))) << x;
        // The far tails come back as the bounds.
        EXPECT_NEAR(f.inverse(-1e6), Lo, 1e-12 * std::fabs(Lo));
        EXPECT_NEAR(f.inverse(1e6), Hi, 1e-12 * std::fabs(Hi));
        break;
      case TJohnsonFamily::SL:
        for (double x : {Lo, Lo - 1}) EXPECT_FALSE(IsAvailable(f.transform(x))) << x;
        EXPECT_FALSE(IsAvailable(f.inverse(1e6)));
        break;
      case TJohnsonFamily::SU:
        EXPECT_TRUE(IsAvailable(f.transform(-1e300)));
        EXPECT_TRUE(IsAvailable(f.transform(1e300)));
        EXPECT_FALSE(IsAvailable(f.inverse(1e6)));
        break;
    }
    for (double x : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL}) EXPECT_FALSE(IsAvailable(f.transform(x)));
  }
  EXPECT_FALSE(IsAvailable(TJohnsonFit{}.transform(1.0)));
  EXPECT_FALSE(IsAvailable(TJohnsonFit{}.inverse(0.0)));
}

TEST(Johnson, NotAvailableWithItsReason) {
  std::vector<double> Ties(100, 5.0);  // every percentile of the grid falls on a 5: p = 0 at each z
  Ties.front() = 0.0;
  Ties.back() = 10.0;
  const double Inf = HUGE_VAL;
  struct Row {
    const char* Name;
    std::vector<double> Sorted;
    reason::Id Why;
  };
  const Row Rows[] = {
      {"none", {}, reason::Id::NnFewerThan8},
      {"seven values", {1, 2, 3, 4, 5, 6, 7}, reason::Id::NnFewerThan8},
      {"all equal", std::vector<double>(50, 3.25), reason::Id::NnAllEqual},
      {"an infinite value", {1, 2, 3, 4, 5, 6, 7, 8, Inf}, reason::Id::NnStatisticNotComputable},
      {"no spread at any z", Ties, reason::Id::NnJohnsonNoTransformation},
  };
  for (const Row& r : Rows) {
    SCOPED_TRACE(r.Name);
    const TJohnsonCapability c = calcJohnsonCapability(r.Sorted, 1.0, 9.0, 5.0);
    EXPECT_FALSE(c.Available);
    EXPECT_FALSE(c.Fit.Available);
    EXPECT_EQ(c.Why.id(), r.Why) << c.Why.english();
    EXPECT_EQ(c.Fit.Why.id(), r.Why);
    for (double v : {c.Fit.AD, c.Fit.P, c.Fit.Z, c.Mean, c.Overall.K, c.Expected.Total, c.X50})
      EXPECT_FALSE(IsAvailable(v));
    ExpectNoNaN(c);
  }
}

}  // namespace

// Normal data, an odd count of them: the chosen transformation's AD is that of its
// transformed values, no bound lies so far away that ln(x - bound) rounds the values'
// differences away, and what is chosen fits about as well as the normal model.
TEST(Johnson, NoBoundSoFarThatTheTransformationLosesTheData) {
  std::vector<double> v;
  std::uint64_t s = 20261214;
  for (int i = 0; i < 125; ++i) {
    double sum = 0;  // a sum of twelve uniforms: close to normal
    for (int k = 0; k < 12; ++k) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      sum += static_cast<double>(s >> 11) / 9007199254740992.0;
    }
    v.push_back(10 + 0.11 * (sum - 6));
  }
  std::sort(v.begin(), v.end());
  const TJohnsonFit f = fitJohnson(v);
  ASSERT_TRUE(f.Available) << f.Why.english();
  const double range = v.back() - v.front();
  if (f.Family != TJohnsonFamily::SU) {
    EXPECT_LE(v.front() - f.Epsilon, 1e6 * range) << johnsonFamilyName(f.Family);
  }
  const TValueStats st = calcValueStats(v.data(), v.size());
  const TNormalityRec n = calcNormality(v, st.Mean, st.Stdev);
  std::vector<double> t;
  for (double x : v) t.push_back(f.transform(x));
  const TValueStats ts = calcValueStats(t.data(), t.size());
  const TNormalityRec tn = calcNormality(t, ts.Mean, ts.Stdev);
  // The fit's AD is that of its transformed values (an odd count: the middle value once).
  EXPECT_TRUE(Rel(f.AD, tn.AD, 1e-9)) << johnsonFamilyName(f.Family) << " AD " << f.AD << " recomputed " << tn.AD;
  EXPECT_GT(f.P, 0.5 * n.P) << johnsonFamilyName(f.Family) << " AD " << f.AD << " against " << n.AD;
}
