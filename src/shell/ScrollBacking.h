#pragma once

#include <cstdint>

struct SpriteHandle;

// The picture area between the top band and the middle band of the
// letterboxed scenes (the introduction and the ending), backed in opaque
// black while a text scrolls up through the middle band: a line leaving the
// band upwards slides under the backing (and under the picture, drawn in
// front of it) as lines below the band slide under the lower band.
inline constexpr int ScrollBackingTop = 112;
inline constexpr int ScrollBackingBottom = 448;

// Shapes `sprite` into the backing at `priority` (just in front of the
// scrolling text); 1 when done.
int PlaceScrollBacking(SpriteHandle* sprite, std::uint32_t priority);
