// The polygon part of sprite nodes: drawn once onto a surface of its own when
// it is set (or after a loss); the render only blits that surface.
#include <algorithm>

#include "engine/display/Screen.h"
#include "engine/text/PartBlit.h"
#include "engine/text/PolygonStyles.h"

namespace {
}  // namespace

const PolygonStyle PolygonStyles[PolygonStyleCount] = {
    {2, ColorRef(0, 255, 0), 1, ColorRef(0, 0, 0), 1, 0},
    {2, ColorRef(255, 0, 0), 1, ColorRef(0, 0, 0), 1, 0},
    {2, ColorRef(255, 255, 255), 1, ColorRef(0, 0, 0), 1, 0},
    {2, ColorRef(255, 255, 255), 0, 0, 1, 0},
    {1, ColorRef(255, 255, 255), 0, 0, 1, 0},
    {1, ColorRef(255, 255, 255), 1, ColorRef(184, 212, 240), 1, 0},
    {2, ColorRef(0, 0, 0), 1, ColorRef(0, 0, 0), 0, 0},
    {1, ColorRef(255, 0, 0), 1, ColorRef(0, 0, 0), 1, 0},
};

void SetNodePolygon(Screen& screen, SpriteNode& node, int style, const plat::Point* points, int count) {
  if (style < 0 || style >= PolygonStyleCount || points == nullptr || count <= 0) return;
  PolygonPart& p = node.polygon;
  // Normalise: the smallest corner becomes the polygon's position and the
  // points move inside by half the pen.
  const int inset = (PolygonStyles[style].penWidth + 1) / 2;
  int minX = 65535;
  int minY = 65535;
  for (int i = 0; i < count; ++i) {
    minX = std::min(minX, points[i].x);
    minY = std::min(minY, points[i].y);
  }
  if (p.on && p.style == style && p.count == count && p.origin.x == minX && p.origin.y == minY) {
    bool same = true;
    for (int i = 0; i < count && same; ++i)
      same = p.points[i].x == points[i].x - minX + inset && p.points[i].y == points[i].y - minY + inset;
    if (same) return;
  }
  p.surface.reset();
  p.on = 1;
  p.style = style;
  p.count = count;
  p.points.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) p.points[i] = {points[i].x - minX + inset, points[i].y - minY + inset};
  p.origin = {minX, minY};
  p.x = minX;
  p.y = minY;
  if (!p.queued) {
    screen.pendingPolygon.push_back(&node);
    p.queued = 1;
  }
}

void ClearNodePolygon(Screen& screen, SpriteNode& node) {
  PolygonPart& p = node.polygon;
  if (p.queued) std::erase(screen.pendingPolygon, &node);
  p.queued = 0;
  p.on = 0;
  p.style = 0;
  p.count = 0;
  p.points.clear();
  p.surface.reset();
}

void SetNodePolygonPos(SpriteNode& node, int x, int y) {
  node.polygon.x = x;
  node.polygon.y = y;
}

// A redraw after a loss asks for a plain pen instead of the geometric one;
// the rasterizer's one pen draws round ends and mitred joins at every width,
// so both draws are the same.
int BuildPolygonSurface(SpriteNode& node, int) {
  PolygonPart& p = node.polygon;
  if (!p.on) return 0;
  if (!p.surface) p.surface = std::make_unique<PartSurface>();
  PartSurface& part = *p.surface;
  part.drawn = 0;
  const PolygonStyle& style = PolygonStyles[p.style];
  long maxX = 0;
  long maxY = 0;
  for (const plat::Point& pt : p.points) {
    maxX = std::max<long>(maxX, pt.x);
    maxY = std::max<long>(maxY, pt.y);
  }
  const long width = maxX + style.penWidth;
  const long height = maxY + style.penWidth;
  if (width > SurfaceMaxSide || height > SurfaceMaxSide ||
      !CreateOffscreenSurface(part.surface, static_cast<int>(width), static_cast<int>(height)))
    return 0;
  Surface& s = part.surface;
  SurfaceFill(s, style.background);
  if (style.keyed) SetSurfaceKeyBlack(s);
  if (!LockSurface(s)) return 0;
  if (style.fill)
    plat::FillPolygon(s.pixels.get(), s.pitch, s.width, s.height, p.points.data(), p.count,
                      ColorRefTo565(style.fillColor));
  plat::StrokePolygon(s.pixels.get(), s.pitch, s.width, s.height, p.points.data(), p.count, style.penWidth,
                      ColorRefTo565(style.penColor));
  part.keyed = style.keyed;
  part.drawn = 1;
  return 1;
}

int DrawPolygonNode(Screen& screen, SpriteNode& node) {
  if (!node.polygon.on || !node.polygon.surface) return 1;
  return BlitPart(screen, *node.polygon.surface, node.polygon.x, node.polygon.y,
                  [&] { return BuildPolygonSurface(node, 1); });
}
