#include "engine/sort_values.h"

#include "util/huge_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Below this a comparison sort is as fast and needs no second buffer.
constexpr std::size_t kRadixFrom = 2048;

// The double's bits mapped so that unsigned order is numeric order: negative numbers
// have every bit flipped, the others only the sign bit.
inline std::uint64_t keyOf(double x) {
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  const std::uint64_t mask = static_cast<std::uint64_t>(-static_cast<std::int64_t>(u >> 63)) | (std::uint64_t(1) << 63);
  return u ^ mask;
}

inline double valueOf(std::uint64_t k) {
  const std::uint64_t mask = (k >> 63) ? (std::uint64_t(1) << 63) : ~std::uint64_t(0);
  const std::uint64_t u = k ^ mask;
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

}  // namespace

void sortValuesInto(std::span<const double> Values, std::vector<double>& Out) {
  const std::size_t n = Values.size();
  Out.clear();
  memory::resizeOnHugePages(Out, n);
  if (n < kRadixFrom) {
    std::copy(Values.begin(), Values.end(), Out.begin());
    std::sort(Out.begin(), Out.end());
    return;
  }
  // Least significant byte first, eight passes of 256 buckets; the counts of all eight
  // bytes in one pass, and a byte that is the same in every key costs no pass (the
  // sign, the exponent and the leading mantissa bits of a measured sample mostly are).
  std::array<std::array<std::size_t, 256>, 8> counts{};
  // The keys live in Out's own storage and one scratch buffer (bytes copied, never
  // aliased), so the sort costs one extra buffer.
  static_assert(sizeof(double) == sizeof(std::uint64_t));
  auto* home = reinterpret_cast<unsigned char*>(Out.data());
  std::unique_ptr<unsigned char[]> scratch(new unsigned char[n * sizeof(std::uint64_t)]);
  memory::adviseHugePages(scratch.get(), n * sizeof(std::uint64_t));
  auto load = [](const unsigned char* p, std::size_t i) {
    std::uint64_t k;
    std::memcpy(&k, p + i * sizeof k, sizeof k);
    return k;
  };
  auto store = [](unsigned char* p, std::size_t i, std::uint64_t k) { std::memcpy(p + i * sizeof k, &k, sizeof k); };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t k = keyOf(Values[i]);
    store(home, i, k);
    for (int d = 0; d < 8; ++d) ++counts[d][(k >> (8 * d)) & 0xFF];
  }
  unsigned char* src = home;
  unsigned char* dst = scratch.get();
  for (int d = 0; d < 8; ++d) {
    std::array<std::size_t, 256>& c = counts[d];
    if (std::find(c.begin(), c.end(), n) != c.end()) continue;  // one bucket holds every key
    std::size_t at = 0;
    for (std::size_t& slot : c) {
      const std::size_t k = slot;
      slot = at;
      at += k;
    }
    const int shift = 8 * d;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t k = load(src, i);
      store(dst, c[(k >> shift) & 0xFF]++, k);
    }
    std::swap(src, dst);
  }
  for (std::size_t i = 0; i < n; ++i) Out[i] = valueOf(load(src, i));
}
