#pragma once
// Pictures of the art set while they are made: 8-bit RGBA with straight
// alpha, and the few drawing operations the painters need (scaled and tinted
// copies of tiles, filled shapes with smooth edges, gradients).

#include <cstdint>
#include <vector>

namespace art {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
constexpr Rgba Opaque(int r, int g, int b) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}
constexpr Rgba WithAlpha(Rgba c, int a) { return {c.r, c.g, c.b, static_cast<std::uint8_t>(a)}; }
// Channel-wise mix: t 0 gives a, 256 gives b.
Rgba Mix(Rgba a, Rgba b, int t);

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Point {
  double x, y;
};

// How a tile is copied: mirrored left to right, multiplied by a colour (255
// keeps the channel), and drawn at a fraction of its alpha (0-256).
struct Look {
  bool flip = false;
  Rgba multiply = Opaque(255, 255, 255);
  int alpha = 256;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba fill = {});

  int Width() const { return w_; }
  int Height() const { return h_; }
  bool Empty() const { return w_ <= 0 || h_ <= 0; }
  Rgba At(int x, int y) const {
    return x >= 0 && y >= 0 && x < w_ && y < h_ ? px_[static_cast<std::size_t>(y) * w_ + x] : Rgba{};
  }
  Rgba& Ref(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void Set(int x, int y, Rgba c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) Ref(x, y) = c;
  }
  // Draws c over the pixel with coverage 0-256 (its own alpha scaled).
  void Blend(int x, int y, Rgba c, int coverage = 256);

  void Fill(Rgba c);
  void FillRect(Rect r, Rgba c);  // blended
  // A vertical gradient from top to bottom colour over the rectangle (blended).
  void Gradient(Rect r, Rgba top, Rgba bottom);
  // A frame of the given thickness inside the rectangle (blended).
  void Frame(Rect r, int thickness, Rgba c);

  // Copies src's rectangle scaled into dst (blended over what is there).
  // Scaling up by whole factors keeps the pixels sharp; any other scale
  // averages the source pixels under each target pixel.
  void Draw(const Image& src, Rect from, Rect to, const Look& look = {});
  void DrawWhole(const Image& src, Rect to, const Look& look = {}) { Draw(src, {0, 0, src.w_, src.h_}, to, look); }
  // Copies src's rectangle at its own size into (x, y), replacing the pixels.
  void Put(const Image& src, Rect from, int x, int y);
  // A tiled fill of the rectangle with src (each copy at scale), blended.
  void Tile(const Image& src, Rect to, int scale = 1, int offsetX = 0, int offsetY = 0);

  // Filled shapes with smooth edges (blended).
  void FillPolygon(const std::vector<Point>& points, Rgba c);
  void FillEllipse(double cx, double cy, double rx, double ry, Rgba c);
  void FillRoundRect(Rect r, double radius, Rgba c);
  void Line(Point a, Point b, double width, Rgba c);

  // Every pixel's colour multiplied by c (alpha kept), or mixed toward it.
  void Multiply(Rgba c);
  void Tint(Rgba c, int t);  // t 0-256
  // Alpha of every pixel scaled by a/256.
  void Fade(int a);
  // An outline of width 1 in c around the pixels whose alpha is at least half.
  void Outline(Rgba c);
  // Clears what a cut from a packed sheet caught of its neighbours: keeps the
  // part (its solid pixels 8-connected; at least 24 pixels) nearest to
  // (x, y), the parts that lie mostly within its bounds and the faint
  // pixels close around them. darkIsShadow: nearly black pixels count as
  // shadow, not as part (the items' sheets draw solid black shadows).
  void KeepPartNear(int x, int y, bool darkIsShadow);
  // The smallest rectangle holding every pixel with alpha; empty when none.
  Rect Bounds(Rect within) const;
  Image Crop(Rect r) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<Rgba> px_;
};

}  // namespace art
