#include "engine/spc_factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

struct FactorCase {
  const char* Key;
  int n;
  double Expected;
};

class FactorLookup : public testing::TestWithParam<FactorCase> {};

TEST_P(FactorLookup, GivesTableEntryOrComputedFactor) {
  const auto& c = GetParam();
  // table entries exactly; computed factors to their integration accuracy
  EXPECT_NEAR(GetSPCFactor(c.Key, c.n), c.Expected, c.n > 25 ? 1e-9 : 0) << c.Key << " n=" << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FactorLookup,
    testing::Values(
        // the two tables the engine reads, with n = 1 repeating n = 2
        FactorCase{"d2x", 1, 1.128}, FactorCase{"d2x", 2, 1.128}, FactorCase{"d2x", 5, 2.326},
        FactorCase{"d2x", 13, 3.336}, FactorCase{"d2x", 25, 3.931}, FactorCase{"d2x", 40, 4.321554356350046},
        FactorCase{"C4", 1, 0.7979}, FactorCase{"C4", 5, 0.9400}, FactorCase{"C4", 25, 0.9896},
        // beyond the tables: c4 as a ratio of factorials (40 digits), d2 by scipy's quad
        FactorCase{"C4", 26, 0.9900524688409104722}, FactorCase{"C4", 30, 0.9914180532926729188},
        FactorCase{"C4", 40, 0.9936109428318858123},
        // the rest of the family: table entries and what lies beyond
        FactorCase{"A2", 5, 0.577}, FactorCase{"A2", 99, 0.06020595995756689}, FactorCase{"D4", 2, 3.267},
        FactorCase{"D4", 5, 2.114}, FactorCase{"D1", 7, 0.204}, FactorCase{"D1", 10, 0.687},
        FactorCase{"D2", 6, 5.078}, FactorCase{"D2", 9, 5.393},
        FactorCase{"D3", 7, 0.076}, FactorCase{"d3x", 2, 0.853}, FactorCase{"B4", 1, 3.267},
        FactorCase{"A", 36, 0.5}, FactorCase{"m3", 5, 1.198}, FactorCase{"m3", 11, 1.176},
        FactorCase{"m3A2", 10, 0.362}, FactorCase{"m3A2", 1, 1.880},
        // unknown keys, letter case included
        FactorCase{"c4", 5, 0}, FactorCase{"D2X", 5, 0}, FactorCase{"", 5, 0}),
    [](const auto& info) {
      return std::string(info.param.Key[0] ? info.param.Key : "empty") + "_" +
             std::to_string(info.param.n) + "_" + std::to_string(info.index);
    });

TEST(FactorLookup, FormulasBeyondTheTables) {
  const int n = 50;
  EXPECT_DOUBLE_EQ(approxC4(n), 196.0 / 197.0);
  const double c4 = 0.9949113046697328245;  // sqrt(2/49) * 24! * 2^24 / (47!! * sqrt(pi)), 40 digits
  EXPECT_NEAR(exactC4(n), c4, 1e-15);
  EXPECT_NEAR(GetSPCFactor("A3", n), 3 / (c4 * std::sqrt(50.0)), 1e-14);
  EXPECT_NEAR(GetSPCFactor("B3", n), 1 - 3 * std::sqrt(1 - c4 * c4) / c4, 1e-13);
  EXPECT_NEAR(GetSPCFactor("B4", n), 1 + 3 * std::sqrt(1 - c4 * c4) / c4, 1e-13);
  EXPECT_NEAR(GetSPCFactor("B5", n), c4 - 3 * std::sqrt(1 - c4 * c4), 1e-13);
  EXPECT_NEAR(GetSPCFactor("B6", n), c4 + 3 * std::sqrt(1 - c4 * c4), 1e-13);
  // n below 1 is answered like n = 1
  EXPECT_DOUBLE_EQ(GetSPCFactor("d2x", 0), 1.128);
  EXPECT_DOUBLE_EQ(GetSPCFactor("C4", -7), 0.7979);
}
