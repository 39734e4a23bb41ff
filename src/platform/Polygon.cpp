#include "platform/Polygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace plat {

namespace {

// GDI keeps coordinates within 28 bits; holding to that keeps every product
// below in 64-bit range whatever points arrive.
constexpr int kCoordLimit = 1 << 27;
// Past this ratio of mitre length to pen width a mitred join is cut flat (GDI's default limit).
constexpr double kMitreLimit = 10.0;

struct Target {
  std::uint16_t* pixels;
  int pitch;
  int width;
  int height;
  std::uint16_t color;

  // Pixels x0 <= x < x1 of row y.
  void Row(int y, long long x0, long long x1) const {
    if (y < 0 || y >= height) return;
    x0 = std::max<long long>(x0, 0);
    x1 = std::min<long long>(x1, width);
    if (x0 >= x1) return;
    std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    std::fill(row + x0, row + x1, color);
  }
  // Pixels ceil(xl) <= x < ceil(xr) of row y: those whose point lies in [xl, xr).
  void RowBetween(int y, double xl, double xr) const {
    xl = std::clamp(xl, -1.0, static_cast<double>(width) + 1.0);
    xr = std::clamp(xr, -1.0, static_cast<double>(width) + 1.0);
    Row(y, static_cast<long long>(std::ceil(xl)), static_cast<long long>(std::ceil(xr)));
  }
  // Rows y with top <= y < bottom that lie inside the buffer.
  void Rows(double top, double bottom, int& first, int& end) const {
    first = static_cast<int>(std::ceil(std::clamp(top, -1.0, static_cast<double>(height))));
    end = static_cast<int>(std::ceil(std::clamp(bottom, -1.0, static_cast<double>(height))));
    first = std::max(first, 0);
  }
};

Point Clamped(Point p) {
  return {std::clamp(p.x, -kCoordLimit, kCoordLimit), std::clamp(p.y, -kCoordLimit, kCoordLimit)};
}

long long CeilDiv(long long n, long long d) {  // d > 0
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

struct Vec {
  double x;
  double y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }

// A convex polygon with real corners (even-odd, so its orientation does not matter).
void FillConvex(const Target& t, std::initializer_list<Vec> corners) {
  const Vec* v = corners.begin();
  const int n = static_cast<int>(corners.size());
  double top = v[0].y, bottom = v[0].y;
  for (int i = 1; i < n; ++i) {
    top = std::min(top, v[i].y);
    bottom = std::max(bottom, v[i].y);
  }
  int first = 0, end = 0;
  t.Rows(top, bottom, first, end);
  for (int y = first; y < end; ++y) {
    double xl = 0, xr = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
      Vec a = v[i], b = v[(i + 1) % n];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      if (y < a.y || y >= b.y) continue;
      const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (!any) xl = xr = x;
      xl = std::min(xl, x);
      xr = std::max(xr, x);
      any = true;
    }
    if (any) t.RowBetween(y, xl, xr);
  }
}

// The pen's round end or round join: a disc of radius r.
void FillDisc(const Target& t, Vec c, double r) {
  int first = 0, end = 0;
  t.Rows(c.y - r, c.y + r, first, end);
  for (int y = first; y < end; ++y) {
    const double dy = y - c.y;
    const double h2 = r * r - dy * dy;
    if (h2 <= 0) continue;
    const double half = std::sqrt(h2);
    t.RowBetween(y, c.x - half, c.x + half);
  }
}

}  // namespace

void FillPolygon(std::uint16_t* pixels, int pitch, int width, int height, const Point* points, int count,
                 std::uint16_t color) {
  if (!pixels || !points || count < 3 || width <= 0 || height <= 0) return;
  const Target t{pixels, pitch, width, height, color};
  std::vector<Point> p(points, points + count);
  int top = kCoordLimit, bottom = -kCoordLimit;
  for (Point& q : p) {
    q = Clamped(q);
    top = std::min(top, q.y);
    bottom = std::max(bottom, q.y);
  }
  // Exact integer scan: on row y an edge crosses at a rational x; the pixels
  // from ceil(x) of one crossing up to ceil(x) of the next are inside.
  std::vector<long long> cross;
  for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
    cross.clear();
    for (int i = 0; i < count; ++i) {
      Point a = p[i], b = p[(i + 1) % count];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      if (y < a.y || y >= b.y) continue;
      const long long num = static_cast<long long>(y - a.y) * (b.x - a.x);
      cross.push_back(a.x + CeilDiv(num, b.y - a.y));
    }
    std::sort(cross.begin(), cross.end());
    for (std::size_t k = 0; k + 1 < cross.size(); k += 2) t.Row(y, cross[k], cross[k + 1]);
  }
}

void StrokePolygon(std::uint16_t* pixels, int pitch, int width, int height, const Point* points, int count,
                   int penWidth, std::uint16_t color, PenJoin join) {
  if (!pixels || !points || count < 1 || width <= 0 || height <= 0) return;
  const Target t{pixels, pitch, width, height, color};
  const double h = std::clamp(penWidth, 1, kCoordLimit) / 2.0;

  // Corners without repeats: a repeated point adds no edge and no join.
  std::vector<Point> p;
  for (int i = 0; i < count; ++i) {
    const Point q = Clamped(points[i]);
    if (p.empty() || q.x != p.back().x || q.y != p.back().y) p.push_back(q);
  }
  while (p.size() > 1 && p.back().x == p.front().x && p.back().y == p.front().y) p.pop_back();
  const int n = static_cast<int>(p.size());
  auto at = [&](int i) { return Vec{static_cast<double>(p[(i + n) % n].x), static_cast<double>(p[(i + n) % n].y)}; };
  if (n == 1) {
    FillDisc(t, at(0), h);
    return;
  }

  // Each edge: a rectangle of the pen's width centred on it.
  auto normal = [&](int i) {  // unit left normal of edge i -> i + 1, times h
    const Vec d = at(i + 1) - at(i);
    const double len = std::hypot(d.x, d.y);
    return Vec{-d.y / len * h, d.x / len * h};
  };
  for (int i = 0; i < n; ++i) {
    const Vec a = at(i), b = at(i + 1), m = normal(i);
    FillConvex(t, {a + m, b + m, b - m, a - m});
  }

  // Each corner: the piece that closes the outer side of the turn.
  for (int i = 0; i < n; ++i) {
    const Vec v = at(i);
    if (join == PenJoin::Round) {
      FillDisc(t, v, h);
      continue;
    }
    const Point& prev = p[(i + n - 1) % n];
    const Point& cur = p[i];
    const Point& next = p[(i + 1) % n];
    const long long e0x = cur.x - prev.x, e0y = cur.y - prev.y;
    const long long e1x = next.x - cur.x, e1y = next.y - cur.y;
    const long long cross = e0x * e1y - e0y * e1x;
    const long long dot = e0x * e1x + e0y * e1y;
    if (cross == 0) {
      if (dot < 0) FillDisc(t, v, h);  // the outline folds back: a round end
      continue;
    }
    const Vec n0 = normal(i - 1), n1 = normal(i);
    const double side = cross > 0 ? -1.0 : 1.0;  // the outer side is away from the turn
    const Vec a = v + n0 * side, b = v + n1 * side;
    const double cosTurn = static_cast<double>(dot) / (std::hypot(double(e0x), double(e0y)) *
                                                       std::hypot(double(e1x), double(e1y)));
    // Mitre length / pen width = 1 / cos(turn / 2), and cos^2(turn / 2) = (1 + cos turn) / 2.
    if ((1.0 + cosTurn) / 2.0 * kMitreLimit * kMitreLimit < 1.0) {
      FillConvex(t, {v, a, b});
    } else {
      const Vec tip = v + (n0 + n1) * (side / (1.0 + cosTurn));
      FillConvex(t, {v, a, tip, b});
    }
  }
}

}  // namespace plat
