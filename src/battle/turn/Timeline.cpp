/*
 * Keeps the order of turns and tests for the battle's end. Each slot has a base wait, a counter of
 * time left and a multiplier for its last action; faster units get smaller bases. PickNextActor
 * takes the least counter and lowers all by it, and ChargeActionTime then adds the cost of what
 * the unit did. InitTimeline must set the bases before the first pick, and RetimeTimeline rescales
 * the waits under way when speeds have changed.
 */
#include "battle/turn/Timeline.h"

#include <algorithm>
#include <climits>

#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"

namespace {
bool InTimeline(int k) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && u->present != 0 && u->inTimeline != 0;
}

TimelineSlot& TimelineOf(int k) { return g_BattleState.timeline[static_cast<std::size_t>(k)]; }

// T from the largest speed, and the slot bases from T; a base is never below
// 1, so no unit can act without its counter rising.
void SetBases() {
  int maxSpeed = INT_MIN;
  for (int k = 0; k < BattleSlotCount; ++k)
    if (InTimeline(k)) maxSpeed = std::max(maxSpeed, UnitSpeed(k));
  if (maxSpeed == INT_MIN) return;
  // Speeds 40 and 20 give T = 60 and bases of 20 and 40, so the faster unit acts twice as often.
  // With nobody in the timeline, the old values stay.
  g_BattleState.timelineBase = maxSpeed * 3 / 2;
  for (int k = 0; k < BattleSlotCount; ++k)
    if (InTimeline(k)) TimelineOf(k).base = std::max(1, g_BattleState.timelineBase - UnitSpeed(k));
}

constexpr int EventModeTargets[] = {1, 2};
}  // namespace

int UnitSpeed(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return 0;
  return static_cast<std::int16_t>(u->fighter->working[ValAgility]);
}

void InitTimeline() {
  SetBases();
  for (int k = 0; k < BattleSlotCount; ++k)
    if (InTimeline(k)) {
      TimelineOf(k).multiplier = 0;
      // The base is added to the counter rather than stored over it, so a wait already there is
      // carried along.
      TimelineOf(k).counter += TimelineOf(k).base;
    }
}

void RetimeTimeline() {
  std::int32_t oldBase[BattleSlotCount] = {}, elapsed[BattleSlotCount] = {};
  for (int k = 0; k < BattleSlotCount; ++k)
    if (InTimeline(k)) {
      oldBase[k] = TimelineOf(k).base;
      // This must be read before SetBases, since the elapsed wait is worked out from the old base.
      elapsed[k] = ElapsedWait(k);
    }
  SetBases();
  for (int k = 0; k < BattleSlotCount; ++k) {
    if (!InTimeline(k)) continue;
    const std::int32_t cost = ActionTimeCost(k);
    // A slot that had no base yet has no wait to rescale, so it starts with its full cost.
    if (oldBase[k] == 0) {
      TimelineOf(k).counter = cost;
      continue;
    }
    // Multiplied in 64 bits so that the product cannot overflow before the division.
    const std::int64_t scaled = static_cast<std::int64_t>(elapsed[k]) * TimelineOf(k).base;
    // Ceiling of the quotient, for either sign.
    std::int64_t q = scaled / oldBase[k];
    // Division cuts toward zero, so only a positive quotient needs the extra one. With multiplier
    // 0, base 20 becoming 30 and 7 elapsed: 210 / 20 rounds up to 11, and the counter becomes 30 -
    // 11 = 19.
    if ((scaled % oldBase[k] != 0) && ((scaled > 0) == (oldBase[k] > 0))) ++q;
    TimelineOf(k).counter = static_cast<std::int32_t>(cost - q);
  }
}

std::int32_t ElapsedWait(int k) {
  if (!IsValidSlot(k)) return 0;
  const std::int32_t elapsed = ActionTimeCost(k) - TimelineOf(k).counter;
  if constexpr (IsDeluxe) return elapsed;
  // The standard edition keeps the wait of one base step of the action.
  const int m = std::min<int>(TimelineOf(k).multiplier, MaxActionMultiplier);
  // Scales the wait down to one base step, rounded up: base 20 with multiplier 2 costs 60, and a
  // counter of 15 leaves 45 elapsed, giving 47 / 3 = 15.
  return m == 0 ? elapsed : (elapsed + m) / (m + 1);
}

void SetActionMultiplier(int k, int m) {
  if (IsValidSlot(k)) TimelineOf(k).multiplier = static_cast<std::uint8_t>(std::clamp(m, 0, MaxActionMultiplier));
}

std::int32_t ActionTimeCost(int k) {
  if (!IsValidSlot(k)) return 0;
  return TimelineOf(k).base * (std::min<int>(TimelineOf(k).multiplier, MaxActionMultiplier) + 1);
}

void ChargeActionTime(int k) {
  // The slot just picked stands at 0, so after this its counter equals the cost of its action.
  if (IsValidSlot(k)) TimelineOf(k).counter += ActionTimeCost(k);
}

void ClearTimelineSlot(int k) {
  if (IsValidSlot(k)) TimelineOf(k) = TimelineSlot{};
}

int PickNextActor(int* outSlot) {
  // The least counter, and the first slot holding it: that slot acts (the
  // lowest slot wins a tie). Every counter then drops by the least.
  std::int32_t least = INT32_MAX;
  int pick = NoSlot;
  for (int k = 0; k < BattleSlotCount; ++k)
    if (InTimeline(k) && (pick == NoSlot || TimelineOf(k).counter < least)) {
      least = TimelineOf(k).counter;
      pick = k;
    }
  if (pick == NoSlot) return 0;
  // Counters 5, 12, 5 become 0, 7, 0: only the differences matter, and lowering them all keeps the
  // numbers small.
  for (int k = 0; k < BattleSlotCount; ++k)
    if (InTimeline(k)) TimelineOf(k).counter -= least;
  *outSlot = pick;
  return 1;
}

int EndTest(std::uint8_t* outOutcome) {
  std::uint8_t outcome;
  // The leader's fate is tested first, so a fallen leader means defeat even if the whole group is
  // gone as well.
  if (IsFallen(0)) {
    outcome = OutcomeLost;
  } else if (HasLeftField(0)) {
    outcome = OutcomeFled;
  } else {
    bool groupGone = true;
    for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) groupGone = groupGone && IsSlotEmpty(k);
    // A scene battle is also won once no group unit in event mode 1 or 2 is left, even if others
    // still stand. The flag starts true and one such unit clears it.
    if (!groupGone && g_BattleRunFlags.battleKind == BattleKindScene) {
      groupGone = true;
      for (int k = FirstGroupSlot; k < FirstAllySlot; ++k)
        for (int mode : EventModeTargets)
          if (!IsSlotEmpty(k) && Unit(k)->eventMode == mode) groupGone = false;
    }
    // The battle goes on, and the caller's outcome is left untouched.
    if (!groupGone) return 0;
    outcome = OutcomeWon;
  }
  *outOutcome = outcome;
  return 1;
}
