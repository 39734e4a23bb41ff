#pragma once
// The record a caller owns to start a battle effect and wait for it, and the
// speeds of the effects by the battle animation speed option.

#include <cstdint>

struct EffectRequest {
  std::int32_t cell = 0;       // first cell of the pictures; -1 in a missile shows nothing
  std::int32_t parameter = 0;  // meaning per effect
  std::int32_t target = 0;     // unit slot
  std::int32_t source = 0;     // unit slot
  std::int32_t done = 0;
};

// Frames per animation step: 4, 2, 1, 1.
int EffectDelay();
// Pixels a frame.
int MissileSpeed();
int BreathSpeed();
int DropSpeed();
int NumberGlideSpeed();
// Frames a glide between two points takes at a speed.
int GlideFrames(int x0, int y0, int x1, int y1, int speed);

// Waits frame by frame until the flag is set (in the main context it gives
// up at once, as no frame can pass there).
void WaitForEffect(const std::int32_t& done);
