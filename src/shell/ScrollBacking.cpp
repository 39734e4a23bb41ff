#include "shell/ScrollBacking.h"

#include "engine/display/SpriteHandle.h"
#include "platform/Platform.h"

namespace {
constexpr int kBackingStyle = 6;  // pen and fill black, opaque
// A polygon's picture reaches past its far corner by its pen's width and
// half of it: the backing ends where the middle band begins.
constexpr int kReach = 3;
}  // namespace

int PlaceScrollBacking(SpriteHandle* sprite, std::uint32_t priority) {
  if (sprite == nullptr) return 0;
  const plat::Point area[4] = {{0, ScrollBackingTop},
                               {plat::ScreenWidth - kReach, ScrollBackingTop},
                               {plat::ScreenWidth - kReach, ScrollBackingBottom - kReach},
                               {0, ScrollBackingBottom - kReach}};
  if (!SetSpritePolygon(sprite, kBackingStyle, area, 4)) return 0;
  SetSpritePriority(sprite, priority);
  return 1;
}
