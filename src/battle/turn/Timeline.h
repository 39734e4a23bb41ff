#pragma once
// Who acts next: every unit in the timeline has a base cost from its speed;
// an action adds a multiple of it to the unit's wait counter and the unit
// with the smallest counter acts (the lowest slot among equals).

#include <cstdint>

inline constexpr int MaxActionMultiplier = 3;

// The fighter's speed (signed 16-bit).
int UnitSpeed(int k);
// T = largest speed x 3 / 2; each unit's base T - speed (at least 1); the
// counters start at their bases.
void InitTimeline();
// After a unit was added or removed: new bases, elapsed time kept in proportion.
void RetimeTimeline();
// The wait a unit has served of its action, as the re-timing keeps it: the
// cost less the counter; the standard edition divides it by the action's
// multiplier (rounded up for multipliers 1-3).
std::int32_t ElapsedWait(int k);
void SetActionMultiplier(int k, int m);
std::int32_t ActionTimeCost(int k);
void ChargeActionTime(int k);
void ClearTimelineSlot(int k);
// 1 with the next actor; 0 when no present unit is in the timeline.
int PickNextActor(int* outSlot);
// 1 with the outcome when the battle is over.
int EndTest(std::uint8_t* outOutcome);
