// Placeholder until the polygon rasterizer lands: draws nothing.
#include "platform/Polygon.h"

namespace plat {
void FillPolygon(std::uint16_t*, int, int, int, const Point*, int, std::uint16_t) {}
void StrokePolygon(std::uint16_t*, int, int, int, const Point*, int, int, std::uint16_t) {}
}  // namespace plat
