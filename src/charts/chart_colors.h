// Colours of both charts. Colours are TColor values (0x00BBGGRR).
#pragma once

#include <array>
#include <cstdint>

#include "model/records.h"

constexpr TColor ChartRGB(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  return static_cast<TColor>(R) | (static_cast<TColor>(G) << 8) | (static_cast<TColor>(B) << 16);
}
constexpr std::uint8_t ColorRed(TColor C) { return C & 0xFF; }
constexpr std::uint8_t ColorGreen(TColor C) { return (C >> 8) & 0xFF; }
constexpr std::uint8_t ColorBlue(TColor C) { return (C >> 16) & 0xFF; }

// The twelve colours the histogram's bars take in turn: bar i is colour i mod 12.
inline constexpr std::array<TColor, 12> HistogramPalette = {
    ChartRGB(68, 102, 163),  ChartRGB(243, 156, 53), ChartRGB(241, 76, 20),
    ChartRGB(78, 151, 168),  ChartRGB(43, 64, 107),  ChartRGB(29, 123, 99),
    ChartRGB(179, 8, 14),    ChartRGB(242, 192, 93), ChartRGB(93, 183, 158),
    ChartRGB(112, 112, 112), ChartRGB(243, 234, 141), ChartRGB(180, 180, 180)};

constexpr TColor HistogramBarColor(std::int64_t BarIndex) {
  return HistogramPalette[static_cast<std::size_t>(BarIndex % 12)];
}

inline constexpr TColor clHistogramSeries = ChartRGB(79, 129, 189);
inline constexpr TColor clSpecGreen = ChartRGB(0, 128, 0);
inline constexpr TColor clCentreRed = ChartRGB(255, 0, 0);
inline constexpr TColor clCurveBlack = ChartRGB(0, 0, 0);
inline constexpr TColor clAxisLine = ChartRGB(64, 64, 64);
inline constexpr TColor clRunSeries = ChartRGB(102, 146, 189);
inline constexpr TColor clOutOfSpec = ChartRGB(255, 0, 0);
