// Colours of both charts. Colours are TColor values (0x00BBGGRR).
#pragma once

#include <array>
#include <cstdint>

#include "model/records.h"

constexpr TColor chartRGB(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  return static_cast<TColor>(R) | (static_cast<TColor>(G) << 8) | (static_cast<TColor>(B) << 16);
}
constexpr std::uint8_t colorRed(TColor C) { return C & 0xFF; }
constexpr std::uint8_t colorGreen(TColor C) { return (C >> 8) & 0xFF; }
constexpr std::uint8_t colorBlue(TColor C) { return (C >> 16) & 0xFF; }

// The twelve colours the histogram's bars take in turn: bar i is colour i mod 12.
inline constexpr std::array<TColor, 12> HistogramPalette = {
    chartRGB(68, 102, 163),  chartRGB(243, 156, 53), chartRGB(241, 76, 20),
    chartRGB(78, 151, 168),  chartRGB(43, 64, 107),  chartRGB(29, 123, 99),
    chartRGB(179, 8, 14),    chartRGB(242, 192, 93), chartRGB(93, 183, 158),
    chartRGB(112, 112, 112), chartRGB(243, 234, 141), chartRGB(180, 180, 180)};

constexpr TColor histogramBarColor(std::int64_t BarIndex) {
  return HistogramPalette[static_cast<std::size_t>(BarIndex % 12)];
}

inline constexpr TColor clHistogramSeries = chartRGB(79, 129, 189);
inline constexpr TColor clSpecGreen = chartRGB(0, 128, 0);
inline constexpr TColor clCentreRed = chartRGB(255, 0, 0);
inline constexpr TColor clCurveBlack = chartRGB(0, 0, 0);
inline constexpr TColor clAxisLine = chartRGB(64, 64, 64);
inline constexpr TColor clRunSeries = chartRGB(102, 146, 189);
inline constexpr TColor clOutOfSpec = chartRGB(255, 0, 0);
