#pragma once
// Blitting the surface of a text or polygon part at the node's render.

#include "edition/Edition.h"
#include "engine/display/Screen.h"

// A colour as the text and polygon parts hold it: 0x00BBGGRR.
constexpr std::uint32_t ColorRef(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// Blits a part surface; after a loss the surface is made again and blitted
// once more where the edition recovers lost surfaces.
template <typename Rebuild>
int BlitPart(Screen& screen, PartSurface& part, int x, int y, Rebuild&& rebuild) {
  if (!part.drawn) return 1;
  if (FastBlitClipped(screen, part.surface, x, y, nullptr, part.keyed)) return 1;
  if constexpr (HasSurfaceRecovery) {
    if (IsSurfaceLost(part.surface) && rebuild())
      return FastBlitClipped(screen, part.surface, x, y, nullptr, part.keyed);
  }
  return 0;
}

