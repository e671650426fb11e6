#include "engine/spc_factors.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Every table starts at n = 1, which repeats the entry for n = 2.
using Table25 = std::array<double, 25>;
using Table10 = std::array<double, 10>;

struct NamedTable {
  std::string_view Key;
  Table25 Values;
};

// Standard control-chart factors to three decimals (c4 and d2 as the engine uses them).
constexpr std::array<NamedTable, 14> kTables25{{
    {"A", {2.121, 2.121, 1.732, 1.500, 1.342, 1.225, 1.134, 1.061, 1.000, 0.949, 0.905, 0.866, 0.832,
           0.802, 0.775, 0.750, 0.728, 0.707, 0.688, 0.671, 0.655, 0.640, 0.626, 0.612, 0.600}},
    {"A2", {1.880, 1.880, 1.023, 0.729, 0.577, 0.483, 0.419, 0.373, 0.337, 0.308, 0.285, 0.266, 0.249,
            0.235, 0.223, 0.212, 0.203, 0.194, 0.187, 0.180, 0.173, 0.167, 0.162, 0.157, 0.153}},
    {"A3", {2.659, 2.659, 1.954, 1.628, 1.427, 1.287, 1.182, 1.099, 1.032, 0.975, 0.927, 0.886, 0.850,
            0.817, 0.789, 0.763, 0.739, 0.718, 0.698, 0.680, 0.663, 0.647, 0.633, 0.619, 0.606}},
    {"B3", {0.000, 0.000, 0.000, 0.000, 0.000, 0.030, 0.118, 0.185, 0.239, 0.284, 0.321, 0.354, 0.382,
            0.406, 0.428, 0.448, 0.466, 0.482, 0.497, 0.510, 0.523, 0.534, 0.545, 0.555, 0.565}},
    {"B4", {3.267, 3.267, 2.568, 2.266, 2.089, 1.970, 1.882, 1.815, 1.761, 1.716, 1.679, 1.646, 1.618,
            1.594, 1.572, 1.552, 1.534, 1.518, 1.503, 1.490, 1.477, 1.466, 1.455, 1.445, 1.435}},
    {"B5", {0.000, 0.000, 0.000, 0.000, 0.000, 0.029, 0.113, 0.179, 0.232, 0.276, 0.313, 0.346, 0.374,
            0.399, 0.421, 0.440, 0.458, 0.475, 0.490, 0.504, 0.516, 0.528, 0.539, 0.549, 0.559}},
    {"B6", {2.606, 2.606, 2.276, 2.088, 1.964, 1.874, 1.806, 1.751, 1.707, 1.669, 1.637, 1.610, 1.585,
            1.563, 1.544, 1.526, 1.511, 1.496, 1.483, 1.470, 1.459, 1.448, 1.438, 1.429, 1.420}},
    {"C4", {0.7979, 0.7979, 0.8862, 0.9213, 0.9400, 0.9515, 0.9594, 0.9650, 0.9693, 0.9727, 0.9754,
            0.9776, 0.9794, 0.9810, 0.9823, 0.9835, 0.9845, 0.9854, 0.9862, 0.9869, 0.9876, 0.9882,
            0.9887, 0.9892, 0.9896}},
    {"D1", {0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.204, 0.388, 0.547, 0.687, 0.811, 0.923, 1.025,
            1.118, 1.203, 1.282, 1.356, 1.424, 1.488, 1.549, 1.606, 1.660, 1.711, 1.759, 1.805}},
    {"D2", {3.686, 3.686, 4.358, 4.698, 4.918, 5.078, 5.204, 5.306, 5.393, 5.469, 5.535, 5.594, 5.647,
            5.696, 5.741, 5.782, 5.820, 5.856, 5.890, 5.921, 5.951, 5.979, 6.006, 6.032, 6.056}},
    {"D3", {0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.076, 0.136, 0.184, 0.223, 0.256, 0.283, 0.307,
            0.328, 0.347, 0.363, 0.378, 0.391, 0.403, 0.415, 0.425, 0.434, 0.443, 0.452, 0.459}},
    {"D4", {3.267, 3.267, 2.574, 2.282, 2.114, 2.004, 1.924, 1.864, 1.816, 1.777, 1.744, 1.717, 1.693,
            1.672, 1.653, 1.637, 1.622, 1.609, 1.597, 1.585, 1.575, 1.566, 1.557, 1.548, 1.541}},
    {"d2x", {1.128, 1.128, 1.693, 2.059, 2.326, 2.534, 2.704, 2.847, 2.970, 3.078, 3.173, 3.258, 3.336,
             3.407, 3.472, 3.532, 3.588, 3.640, 3.689, 3.735, 3.778, 3.819, 3.858, 3.895, 3.931}},
    {"d3x", {0.853, 0.853, 0.888, 0.880, 0.864, 0.848, 0.833, 0.820, 0.808, 0.797, 0.787, 0.778, 0.770,
             0.763, 0.756, 0.750, 0.744, 0.739, 0.734, 0.729, 0.724, 0.720, 0.716, 0.712, 0.708}},
}};

// Median charts.
constexpr Table10 kM3{1.000, 1.000, 1.160, 1.092, 1.198, 1.135, 1.214, 1.160, 1.223, 1.176};
constexpr Table10 kM3A2{1.880, 1.880, 1.187, 0.796, 0.691, 0.548, 0.508, 0.433, 0.412, 0.362};

const Table25* findTable25(std::string_view Key) {
  for (const auto& t : kTables25)
    if (t.Key == Key) return &t.Values;
  return nullptr;
}

}  // namespace

double approxC4(int n) {
  const long double num = 4.0L * n - 4.0L;
  const long double den = 4.0L * n - 3.0L;
  return static_cast<double>(num / den);
}

double exactC4(int n) {
  if (n < 2) n = 2;
  const long double lg = std::lgamma(n / 2.0L) - std::lgamma((n - 1) / 2.0L);
  return static_cast<double>(std::sqrt(2.0L / (n - 1)) * std::exp(lg));
}

namespace {

// Standard normal distribution function and density.
long double Phi(long double x) { return 0.5L * std::erfc(-x / std::sqrt(2.0L)); }

// Abscissae of the integrations: the integrands vanish to double precision outside
// [-kSpan, kSpan] for any n the options allow, and are smooth, so the trapezoid rule on
// this grid converges far beyond the digits needed.
constexpr long double kSpan = 12.0L;
constexpr int kSteps = 2400;

struct RangeMoments {
  double d2 = 0, d3 = 0;
};

// Mean and standard deviation of the range of n standard normal values:
// d2 = integral of (1 - Phi(x)^n - (1 - Phi(x))^n) dx, and
// E[W^2] = 2 * integral over x < y of (1 - Phi(y)^n - (1 - Phi(x))^n + (Phi(y) - Phi(x))^n).
RangeMoments computeRangeMoments(int n) {
  const long double h = 2 * kSpan / kSteps;
  std::vector<long double> F(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) F[i] = Phi(-kSpan + i * h);
  long double d2 = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const long double f = 1 - std::pow(F[i], n) - std::pow(1 - F[i], n);
    d2 += (i == 0 || i == kSteps ? 0.5L : 1.0L) * f;
  }
  d2 *= h;
  // The double integral by the product trapezoid rule over the triangle x <= y (the inner
  // rule starts on the diagonal, where the integrand is not zero), on two grids and
  // extrapolated (Richardson), which cancels the h^2 term of the error.
  const auto triangle = [&](int stride) {
    const long double hc = h * stride;
    long double sum = 0;
    for (int i = 0; i <= kSteps; i += stride) {
      const long double ax = std::pow(1 - F[i], n);
      long double inner = 0;
      for (int j = i; j <= kSteps; j += stride) {
        long double f = 1 - std::pow(F[j], n) - ax + std::pow(F[j] - F[i], n);
        if (j == i || j == kSteps) f *= 0.5L;
        inner += f;
      }
      sum += (i == 0 || i == kSteps ? 0.5L : 1.0L) * inner;
    }
    return 2 * hc * hc * sum;
  };
  const long double fine = triangle(4), coarse = triangle(8);
  const long double w2 = (4 * fine - coarse) / 3;
  RangeMoments m;
  m.d2 = static_cast<double>(d2);
  m.d3 = static_cast<double>(std::sqrt(std::max(w2 - d2 * d2, 0.0L)));
  return m;
}

// Computed once per subgroup size.
RangeMoments cachedRangeMoments(int n) {
  static std::mutex lock;
  static std::map<int, RangeMoments> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(n);
  if (it == cache.end()) it = cache.emplace(n, computeRangeMoments(n)).first;
  return it->second;
}

}  // namespace

double GetSPCFactor(std::string_view Key, int n) {
  if (n < 1) n = 1;
  if (Key == "m3" || Key == "m3A2") {
    const Table10& t = Key == "m3" ? kM3 : kM3A2;
    return n <= 10 ? t[n - 1] : t[9];
  }
  const Table25* t = findTable25(Key);
  if (!t) return 0;
  if (n <= 25) return (*t)[n - 1];

  // Beyond the published tables every factor follows from c4, d2 and d3 of the size.
  const long double c4 = exactC4(n);
  const long double rootN = std::sqrt(static_cast<long double>(n));
  const long double spread = 3.0L * std::sqrt(1.0L - c4 * c4);
  if (Key == "A") return static_cast<double>(3.0L / rootN);
  if (Key == "A3") return static_cast<double>(3.0L / (c4 * rootN));
  if (Key == "B3") return static_cast<double>(std::max(0.0L, 1.0L - spread / c4));
  if (Key == "B4") return static_cast<double>(1.0L + spread / c4);
  if (Key == "B5") return static_cast<double>(std::max(0.0L, c4 - spread));
  if (Key == "B6") return static_cast<double>(c4 + spread);
  if (Key == "C4") return static_cast<double>(c4);
  const RangeMoments m = cachedRangeMoments(n);
  const long double d2 = m.d2, d3 = m.d3;
  if (Key == "d2x") return m.d2;
  if (Key == "d3x") return m.d3;
  if (Key == "A2") return static_cast<double>(3.0L / (d2 * rootN));
  if (Key == "D1") return static_cast<double>(std::max(0.0L, d2 - 3.0L * d3));
  if (Key == "D2") return static_cast<double>(d2 + 3.0L * d3);
  if (Key == "D3") return static_cast<double>(std::max(0.0L, 1.0L - 3.0L * d3 / d2));
  if (Key == "D4") return static_cast<double>(1.0L + 3.0L * d3 / d2);
  return (*t)[24];
}
