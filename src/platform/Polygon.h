#pragma once
// Filled and outlined polygons into an RGB565 buffer: the stand-in for GDI
// pens, brushes and Polygon. Pens draw with round ends and mitred joins.
//
// Pixel (x, y) is the point (x, y); a shape covers the pixels whose points lie
// inside it, its left and top edges included and its right and bottom edges
// left out (so the rectangle (0, 0)-(10, 10) covers pixels 0 to 9 on both
// axes, as GDI fills it). Nothing is anti-aliased; only covered pixels are
// written, in one colour. `pitch` is the distance between rows in pixels.

#include <cstdint>

namespace plat {

struct Point {
  int x = 0;
  int y = 0;
};

// How a pen joins two edges of an outline.
enum class PenJoin {
  Mitre,  // pointed corners; past a mitre length of 10 pen widths, cut flat
  Round,  // round corners (a plain solid pen)
};

// Fills the polygon (alternate fill rule, as GDI's default) clipped to the buffer.
void FillPolygon(std::uint16_t* pixels, int pitch, int width, int height, const Point* points, int count,
                 std::uint16_t color);
// Strokes the closed outline with a pen of `penWidth` pixels (at least 1),
// centred on the edges. An outline that folds back on itself (two points, or
// a turn of 180 degrees) gets round ends there.
void StrokePolygon(std::uint16_t* pixels, int pitch, int width, int height, const Point* points, int count,
                   int penWidth, std::uint16_t color, PenJoin join = PenJoin::Mitre);

}  // namespace plat
