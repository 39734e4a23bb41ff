#pragma once
// The 8 polygon styles of the game.

#include <cstdint>

struct PolygonStyle {
  std::int32_t penWidth;
  std::uint32_t penColor;   // 0x00BBGGRR
  std::int32_t fill;        // 1: filled
  std::uint32_t fillColor;  // 0x00BBGGRR
  std::int32_t keyed;       // 1: the background is transparent
  std::uint32_t background; // pixel value of the background
};

inline constexpr int PolygonStyleCount = 8;
// The styles the panel markers take: a green or a red frame.
inline constexpr int PolygonStyleGreen = 0;
inline constexpr int PolygonStyleRed = 1;
extern const PolygonStyle PolygonStyles[PolygonStyleCount];
