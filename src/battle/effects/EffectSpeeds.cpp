/*
 * Turns the battle animation speed option into frame delays, pixel speeds and glide lengths, and
 * limits how long a caller waits for an effect. The option indexes the tables directly, so it must
 * stay within 0 to 4.
 */
#include <cmath>

#include "battle/effects/EffectRequest.h"
#include "battle/sprites/UnitSprites.h"
#include "engine/common/TaskScheduler.h"

namespace {
constexpr int Delays[5] = {4, 4, 2, 1, 1};
constexpr int MissileSpeeds[5] = {16, 16, 16, 32, 64};
constexpr int BreathSpeeds[5] = {8, 8, 16, 32, 32};
constexpr int NumberSpeeds[5] = {10, 10, 20, 20, 20};
// An effect that never reports done lets its waiter go after this many frames.
constexpr int EffectWaitLimit = 60 * 60;
}  // namespace

int EffectDelay() { return Delays[BattleAnimationSpeed()]; }
int MissileSpeed() { return MissileSpeeds[BattleAnimationSpeed()]; }
int BreathSpeed() { return BreathSpeeds[BattleAnimationSpeed()]; }
// Doubles with each option step: option 3 gives 8 pixels a frame.
int DropSpeed() { return 1 << BattleAnimationSpeed(); }
int NumberGlideSpeed() { return NumberSpeeds[BattleAnimationSpeed()]; }

// Rounds up so a partial last step counts: 30 across and 40 down is 50 pixels, 4 frames at speed
// 16.
int GlideFrames(int x0, int y0, int x1, int y1, int speed) {
  if (speed <= 0) return 0;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
  return (distance + speed - 1) / speed;
}

void WaitForEffect(const std::int32_t& done) {
  WaitUntilSetWithin(EffectWaitLimit, done);
}
