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

TEST_P(FactorLookup, GivesTableEntryOrApproximation) {
  const auto& c = GetParam();
  EXPECT_DOUBLE_EQ(GetSPCFactor(c.Key, c.n), c.Expected) << c.Key << " n=" << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FactorLookup,
    testing::Values(
        // the two tables the engine reads, with n = 1 repeating n = 2
        FactorCase{"d2x", 1, 1.128}, FactorCase{"d2x", 2, 1.128}, FactorCase{"d2x", 5, 2.326},
        FactorCase{"d2x", 13, 3.336}, FactorCase{"d2x", 25, 3.931}, FactorCase{"d2x", 40, 3.931},
        FactorCase{"C4", 1, 0.7979}, FactorCase{"C4", 5, 0.9400}, FactorCase{"C4", 25, 0.9896},
        FactorCase{"C4", 26, 100.0 / 101.0}, FactorCase{"C4", 30, 116.0 / 117.0},
        FactorCase{"C4", 40, 156.0 / 157.0},
        // the rest of the family: table entries and what lies beyond
        FactorCase{"A2", 5, 0.577}, FactorCase{"A2", 99, 0.153}, FactorCase{"D4", 2, 3.267},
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
  const double c4 = ApproxC4(n);
  EXPECT_DOUBLE_EQ(c4, 196.0 / 197.0);
  EXPECT_NEAR(GetSPCFactor("A3", n), 3 / (c4 * std::sqrt(50.0)), 1e-15);
  EXPECT_NEAR(GetSPCFactor("B3", n), 1 - 3 / (c4 * std::sqrt(98.0)), 1e-15);
  EXPECT_NEAR(GetSPCFactor("B4", n), 1 + 3 / (c4 * std::sqrt(98.0)), 1e-15);
  EXPECT_NEAR(GetSPCFactor("B5", n), c4 - 3 * std::sqrt(1 - c4 * c4), 1e-15);
  EXPECT_NEAR(GetSPCFactor("B6", n), c4 + 3 * std::sqrt(1 - c4 * c4), 1e-15);
  // n below 1 is answered like n = 1
  EXPECT_DOUBLE_EQ(GetSPCFactor("d2x", 0), 1.128);
  EXPECT_DOUBLE_EQ(GetSPCFactor("C4", -7), 0.7979);
}
