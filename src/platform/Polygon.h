#pragma once
// Filled and outlined polygons into an RGB565 buffer: the stand-in for GDI
// pens, brushes and Polygon. Pens draw with round ends and mitred joins.

#include <cstdint>

namespace plat {

struct Point {
  int x = 0;
  int y = 0;
};

// Fills the polygon (alternate fill rule, as GDI's default) clipped to the buffer.
void FillPolygon(std::uint16_t* pixels, int pitch, int width, int height, const Point* points, int count,
                 std::uint16_t color);
// Strokes the closed outline with a pen of `penWidth` pixels.
void StrokePolygon(std::uint16_t* pixels, int pitch, int width, int height, const Point* points, int count,
                   int penWidth, std::uint16_t color);

}  // namespace plat
