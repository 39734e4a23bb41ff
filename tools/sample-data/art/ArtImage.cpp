/*
 * Software drawing on a row-by-row pixel array. Scaled copies, tiles and shapes each work out a
 * colour and a coverage per target pixel and pass them to Blend, which alone does the alpha
 * arithmetic. Put, Fill and the whole-picture passes write pixels directly instead. Reads through
 * At give a clear pixel outside the picture, while Ref checks nothing, so code using it must clip
 * its coordinates first.
 */
#include "art/ArtImage.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Saturates instead of wrapping, so a result of 260 becomes 255 rather than 4.
std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Samples a side along one axis: enough to average every source pixel under
// a target pixel when scaling down, a few for smooth edges when scaling up.
int SamplesFor(int from, int to) { return std::clamp((from + to - 1) / std::max(to, 1) * 2, 2, 8); }

}  // namespace

// Alpha is mixed like the colours. Division truncates: from 0 to 255 at t 128 gives 127, and t 256
// gives exactly b.
Rgba Mix(Rgba a, Rgba b, int t) {
  auto m = [t](int x, int y) { return Clamp8(x + (y - x) * t / 256); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Negative sizes become 0. The pixel count uses w_ and h_, so they must stay declared before px_,
// since members are initialised in declaration order.
Image::Image(int width, int height, Rgba fill)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), px_(static_cast<std::size_t>(w_) * h_, fill) {}

void Image::Blend(int x, int y, Rgba c, int coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  // Coverage is in 256ths, so full coverage keeps the alpha exactly and 128 turns 255 into 127.
  const int sa = c.a * std::clamp(coverage, 0, 256) / 256;
  // Besides saving work, this keeps oa above zero for the division below.
  if (sa <= 0) return;
  Rgba& d = Ref(x, y);
  // Straight alpha "over".
  const int da = d.a * (255 - sa) / 255;
  // Never above 255, because da is at most 255 - sa. With sa 127 over an opaque pixel, da is 128
  // and oa 255.
  const int oa = sa + da;
  // Each colour is weighted by its share of the final alpha, since stored colours are not
  // premultiplied. White at sa 127 over opaque black gives 127.
  auto ch = [&](int s, int dv) { return Clamp8((s * sa + dv * da) / oa); };
  d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa)};
}

void Image::Fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

void Image::FillRect(Rect r, Rgba c) {
  // Clipping up front keeps a mostly hidden rectangle cheap; a zero or negative size simply yields
  // no rows or columns.
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, w_), y1 = std::min(r.y + r.h, h_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Blend(x, y, c);
}

void Image::Gradient(Rect r, Rgba top, Rgba bottom) {
  // Dividing by h - 1 makes the last row exactly the bottom colour: five rows get t 0, 64, 128,
  // 192 and 256. A single row takes the top colour and avoids dividing by zero.
  for (int y = 0; y < r.h; ++y) FillRect({r.x, r.y + y, r.w, 1}, Mix(top, bottom, r.h > 1 ? y * 256 / (r.h - 1) : 0));
}

void Image::Frame(Rect r, int t, Rgba c) {
  FillRect({r.x, r.y, r.w, t}, c);
  FillRect({r.x, r.y + r.h - t, r.w, t}, c);
  // The sides leave out the rows already covered by the top and bottom strips, so a translucent
  // colour is not blended twice at the corners. This needs a height of at least 2 * t.
  FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
  FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void Image::Draw(const Image& src, Rect from, Rect to, const Look& look) {
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
  // True for whole factors, 1 included, which may differ between the axes. One sample per pixel is
  // then exact; shrinking always fails this test.
  const bool sharp = to.w % from.w == 0 && to.h % from.h == 0;
  // Going from 32 to 10 pixels takes 8 samples along the axis, from 16 to 24 takes 2, and stronger
  // reductions stop at 8.
  const int nx = sharp ? 1 : SamplesFor(from.w, to.w), ny = sharp ? 1 : SamplesFor(from.h, to.h);
  // Only the visible target pixels are visited, but source positions are still measured from to.x
  // and to.y, so clipping does not shift or rescale the picture.
  const int x0 = std::max(to.x, 0), y0 = std::max(to.y, 0);
  const int x1 = std::min(to.x + to.w, w_), y1 = std::min(to.y + to.h, h_);
  if (x0 >= x1 || y0 >= y1) return;
  // The source column of each sample of each target column, and the same for rows.
  std::vector<int> columns(static_cast<std::size_t>(x1 - x0) * nx), rows(static_cast<std::size_t>(y1 - y0) * ny);
  for (int tx = x0; tx < x1; ++tx)
    for (int i = 0; i < nx; ++i) {
      // The centre of the sample as a fraction of the target width. Doubling 2 pixels to 4, target
      // column 1 gives 0.375 and source column 0, column 2 gives 0.625 and source column 1.
      const double u = (tx - to.x + (i + 0.5) / nx) / to.w;
      int sx = std::clamp(from.x + static_cast<int>(u * from.w), from.x, from.x + from.w - 1);
      // Mirrors within the source rectangle, not the whole sheet: with from.x 10 and width 4,
      // column 10 becomes 13.
      if (look.flip) sx = from.x + from.x + from.w - 1 - sx;
      columns[static_cast<std::size_t>(tx - x0) * nx + i] = sx;
    }
  for (int ty = y0; ty < y1; ++ty)
    for (int j = 0; j < ny; ++j) {
      const double v = (ty - to.y + (j + 0.5) / ny) / to.h;
      rows[static_cast<std::size_t>(ty - y0) * ny + j] = std::clamp(from.y + static_cast<int>(v * from.h), from.y, from.y + from.h - 1);
    }
  const bool plain = look.alpha >= 256 && look.multiply.r == 255 && look.multiply.g == 255 && look.multiply.b == 255;
  for (int ty = y0; ty < y1; ++ty)
    for (int tx = x0; tx < x1; ++tx) {
      long r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          const Rgba p = src.At(columns[static_cast<std::size_t>(tx - x0) * nx + i], rows[static_cast<std::size_t>(ty - y0) * ny + j]);
          // Colours are summed weighted by alpha, so the hidden colour of clear pixels does not
          // bleed into the edges. At most 64 samples are added, which fits a 32-bit long.
          r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, a += p.a;
        }
      // Nothing visible lies under this pixel, and the averages below would divide by zero.
      if (a == 0) continue;
      Rgba c{Clamp8(static_cast<int>(r / a)), Clamp8(static_cast<int>(g / a)), Clamp8(static_cast<int>(b / a)),
             Clamp8(static_cast<int>(a / (nx * ny)))};
      // An opaque, untinted pixel would come out of Blend unchanged, so it is written directly.
      if (plain && c.a == 255) {
        Ref(tx, ty) = c;
        continue;
      }
      c.r = Clamp8(c.r * look.multiply.r / 255), c.g = Clamp8(c.g * look.multiply.g / 255);
      c.b = Clamp8(c.b * look.multiply.b / 255);
      Blend(tx, ty, c, look.alpha);
    }
}

// Target positions outside this picture are ignored, but source positions outside src read as
// clear and do erase what was there.
void Image::Put(const Image& src, Rect from, int x, int y) {
  for (int j = 0; j < from.h; ++j)
    for (int i = 0; i < from.w; ++i) Set(x + i, y + j, src.At(from.x + i, from.y + j));
}

void Image::Tile(const Image& src, Rect to, int scale, int offsetX, int offsetY) {
  if (src.Empty() || scale <= 0) return;
  const int sw = src.w_ * scale, sh = src.h_ * scale;
  for (int y = std::max(to.y, 0); y < std::min(to.y + to.h, h_); ++y)
    for (int x = std::max(to.x, 0); x < std::min(to.x + to.w, w_); ++x) {
      // The remainder of a negative number is negative in C++, hence the second step: -3 with a
      // tile width of 8 becomes 5. Dividing by scale then repeats each source pixel, so at scale 3
      // position 5 reads column 1.
      const int u = (((x - to.x + offsetX) % sw) + sw) % sw, v = (((y - to.y + offsetY) % sh) + sh) % sh;
      Blend(x, y, src.At(u / scale, v / scale));
    }
}

// Counts the samples of each pixel that fall inside by the even-odd rule, so areas a self-crossing
// outline covers twice stay empty.
void Image::FillPolygon(const std::vector<Point>& pts, Rgba c) {
  if (pts.size() < 3) return;
  double minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
  for (const Point& p : pts) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
                             maxY = std::max(maxY, p.y);
  constexpr int kSub = 4;  // 4 x 4 samples a pixel
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(w_ - 1, static_cast<int>(maxX));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(h_ - 1, static_cast<int>(maxY));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int inside = 0;
      for (int j = 0; j < kSub; ++j)
        for (int i = 0; i < kSub; ++i) {
          const double px = x + (i + 0.5) / kSub, py = y + (j + 0.5) / kSub;
          bool in = false;
          // b trails a by one and starts at the last point, which closes the outline without
          // repeating the first point.
          for (std::size_t a = 0, b = pts.size() - 1; a < pts.size(); b = a++) {
            const Point& p = pts[a];
            const Point& q = pts[b];
            // An edge counts only when its ends lie on different sides of the sample's row. That
            // skips horizontal edges, which would divide by zero, and counts a shared corner
            // consistently.
            if ((p.y > py) != (q.y > py) && px < (q.x - p.x) * (py - p.y) / (q.y - p.y) + p.x) in = !in;
          }
          inside += in;
        }
      // All 16 samples give 256, full coverage; 8 give 128.
      if (inside > 0) Blend(x, y, c, inside * 256 / (kSub * kSub));
    }
}

void Image::FillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
  if (rx <= 0 || ry <= 0) return;
  constexpr int kSub = 4;
  for (int y = std::max(0, static_cast<int>(cy - ry)); y <= std::min(h_ - 1, static_cast<int>(cy + ry)); ++y)
    for (int x = std::max(0, static_cast<int>(cx - rx)); x <= std::min(w_ - 1, static_cast<int>(cx + rx)); ++x) {
      int inside = 0;
      for (int j = 0; j < kSub; ++j)
        for (int i = 0; i < kSub; ++i) {
          // Offsets are scaled by the radii, which turns the ellipse into a unit circle for the
          // test below.
          const double dx = (x + (i + 0.5) / kSub - cx) / rx, dy = (y + (j + 0.5) / kSub - cy) / ry;
          inside += dx * dx + dy * dy <= 1.0;
        }
      if (inside > 0) Blend(x, y, c, inside * 256 / (kSub * kSub));
    }
}

void Image::FillRoundRect(Rect r, double radius, Rgba c) {
  constexpr int kSub = 4;
  // Limited to half the shorter side so that opposite corners cannot overlap; a larger radius
  // gives fully rounded ends.
  const double rad = std::min({radius, r.w / 2.0, r.h / 2.0});
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, h_); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, w_); ++x) {
      int inside = 0;
      for (int j = 0; j < kSub; ++j)
        for (int i = 0; i < kSub; ++i) {
          const double px = x + (i + 0.5) / kSub - r.x, py = y + (j + 0.5) / kSub - r.y;
          // How far the sample lies outside the rectangle shrunk by rad, zero in between, so only
          // corners are rounded. With rad 4, a sample at (1.125, 1.125) is 2.875 out on both axes;
          // the squares sum to about 16.5, over 16, so it is outside.
          const double dx = std::max({rad - px, px - (r.w - rad), 0.0});
          const double dy = std::max({rad - py, py - (r.h - rad), 0.0});
          inside += dx * dx + dy * dy <= rad * rad;
        }
      if (inside > 0) Blend(x, y, c, inside * 256 / (kSub * kSub));
    }
}

void Image::Line(Point a, Point b, double width, Rgba c) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len <= 0) return;
  // The line's unit normal times half the width. The quadrilateral built from it ends flat at a
  // and b.
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  FillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
}

void Image::Multiply(Rgba c) {
  for (Rgba& p : px_) p.r = Clamp8(p.r * c.r / 255), p.g = Clamp8(p.g * c.g / 255), p.b = Clamp8(p.b * c.b / 255);
}

void Image::Tint(Rgba c, int t) {
  for (Rgba& p : px_) {
    // Mix moves alpha too, so the old value is put back afterwards.
    const std::uint8_t a = p.a;
    p = Mix(p, c, t);
    p.a = a;
  }
}

void Image::Fade(int a) {
  for (Rgba& p : px_) p.a = Clamp8(p.a * a / 256);
}

void Image::Outline(Rgba c) {
  // Neighbours are tested in an untouched copy; otherwise new outline pixels would count as solid
  // and the outline would spread along the scan.
  const Image copy = *this;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (copy.At(x, y).a >= 128) continue;
      bool near = false;
      for (int j = -1; j <= 1 && !near; ++j)
        for (int i = -1; i <= 1 && !near; ++i) near = copy.At(x + i, y + j).a >= 128;
      // Replaces the pixel, soft edges below alpha 128 included, instead of blending over it.
      if (near) Ref(x, y) = c;
    }
}

void Image::KeepPartNear(int px, int py, bool darkIsShadow) {
  // Parts are joined through their solid pixels only: shadows (faint, or
  // nearly black when darkIsShadow) may touch a neighbour's.
  constexpr int kSolid = 96, kDark = 48;
  auto solid = [this, darkIsShadow](int i) {
    const Rgba& c = px_[static_cast<std::size_t>(i)];
    return c.a >= kSolid && (!darkIsShadow || std::max({c.r, c.g, c.b}) >= kDark);
  };
  // The part number of each pixel, -1 for those that are not solid.
  std::vector<int> part(px_.size(), -1);
  struct Part {
    int count = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::vector<Part> parts;
  std::vector<int> stack;
  for (int i = 0; i < static_cast<int>(px_.size()); ++i) {
    if (!solid(i) || part[i] >= 0) continue;
    Part p{0, i % w_, i / w_, i % w_, i / w_};
    const int id = static_cast<int>(parts.size());
    stack.push_back(i);
    // Marked when pushed, not when popped, so each pixel enters the stack once.
    part[i] = id;
    while (!stack.empty()) {
      const int j = stack.back();
      stack.pop_back();
      const int x = j % w_, y = j / w_;
      ++p.count, p.x0 = std::min(p.x0, x), p.y0 = std::min(p.y0, y), p.x1 = std::max(p.x1, x), p.y1 = std::max(p.y1, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
          const int k = ny * w_ + nx;
          if (solid(k) && part[k] < 0) part[k] = id, stack.push_back(k);
        }
    }
    parts.push_back(p);
  }
  // Without solid pixels there is nothing to choose from, and the picture stays as it is.
  if (parts.empty()) return;
  // The distance of a part's bounds from the point, small parts (specks) last.
  auto distance = [&](const Part& p) {
    const int dx = std::max({p.x0 - px, px - p.x1, 0}), dy = std::max({p.y0 - py, py - p.y1, 0});
    // Squared distance, less one per 64 pixels of size: a 640-pixel part 3 pixels away scores 9 -
    // 10 = -1 and beats a 40-pixel part around the point, at 0. The penalty lets a speck win when
    // there are only specks.
    return (p.count < 24 ? 1 << 20 : 0) + dx * dx + dy * dy - p.count / 64;
  };
  const Part& near =
      *std::min_element(parts.begin(), parts.end(), [&](const Part& a, const Part& b) { return distance(a) < distance(b); });
  std::vector<int> inside(parts.size(), 0);
  for (int i = 0; i < static_cast<int>(px_.size()); ++i)
    if (part[i] >= 0) {
      const int x = i % w_, y = i / w_;
      // Counts each part's pixels within the near part's bounds. The near part scores its full
      // count, so it is always kept.
      inside[part[i]] += x >= near.x0 && x <= near.x1 && y >= near.y0 && y <= near.y1;
    }
  // What is kept: the near part, the parts mostly within its bounds, and the
  // soft pixels (shadows) close around them.
  int x0 = near.x0, y0 = near.y0, x1 = near.x1, y1 = near.y1;
  for (std::size_t k = 0; k < parts.size(); ++k)
    if (inside[k] * 2 >= parts[k].count)
      x0 = std::min(x0, parts[k].x0), y0 = std::min(y0, parts[k].y0), x1 = std::max(x1, parts[k].x1),
      y1 = std::max(y1, parts[k].y1);
  constexpr int kShadowReach = 3;
  for (int i = 0; i < static_cast<int>(px_.size()); ++i) {
    const int x = i % w_, y = i / w_;
    const bool dropped = part[i] >= 0 && inside[part[i]] * 2 < parts[part[i]].count;
    const bool far = x < x0 - kShadowReach || x > x1 + kShadowReach || y < y0 - kShadowReach || y > y1 + kShadowReach;
    // Solid pixels go by their part, the others by distance from the kept bounds. The labels were
    // fixed earlier, so clearing while scanning does not affect later decisions.
    if (dropped || (part[i] < 0 && far)) px_[i] = {};
  }
}

Rect Image::Bounds(Rect within) const {
  // Starts inside out, so the first visible pixel sets all four sides and an untouched x1 < x0
  // means none was found. The result is in picture coordinates, not relative to within.
  int x0 = within.x + within.w, y0 = within.y + within.h, x1 = within.x - 1, y1 = within.y - 1;
  for (int y = within.y; y < within.y + within.h; ++y)
    for (int x = within.x; x < within.x + within.w; ++x)
      if (At(x, y).a > 0) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Image::Crop(Rect r) const {
  Image out(r.w, r.h);
  out.Put(*this, r, 0, 0);
  return out;
}

}  // namespace art
