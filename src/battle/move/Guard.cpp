/*
 * Decides and carries out the turn of a unit that guards another. RunGuardOrder keeps the engaged
 * enemy in guardWord2 from call to call, drops it once its slot is empty and searches for a new
 * one only when none is held. It answers with an attack flag or a move flag, never both, and
 * FinishGuardTurn acts on them afterwards.
 */
#include "battle/move/Guard.h"

#include "battle/grid/GridGeometry.h"
#include "battle/move/Walk.h"
#include "battle/state/BattleState.h"
#include "battle/turn/Timeline.h"
#include "battle/attack/AttackChoice.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitArrivals.h"
#include "world/state/Unit.h"

namespace {
constexpr int GuardReach = 2;
constexpr int WatchfulClasses[3] = {5, 6, 12};

template <typename Fits>
int NearestTo(int guarded, Fits fits) {
  int best = NoSlot;
  int bestDistance = 0;
  for (int i = 0; i < QueryableSlots; ++i) {
    if (IsSlotEmpty(i) || !IsUnitActive(i) || !fits(i)) continue;
    const int d = UnitDistance(i, guarded);
    // The strict comparison leaves a tie with the lower slot; NoSlot in best marks that nothing
    // has been accepted yet.
    if (best == NoSlot || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}
}  // namespace

int FindThreatNearGuarded(int k, int guarded) {
  return NearestTo(guarded, [&](int i) { return IsOpponent(k, i) && IsWithinSquare(i, guarded, GuardReach); });
}

int FindAttackerOfGuarded(int k, int guarded) {
  const BattleUnit* u = Unit(k);
  bool watchful = false;
  for (int c : WatchfulClasses) watchful = watchful || (u->fighter != nullptr && UnitClassIs(u->fighter, c));
  if (!watchful) return NoSlot;
  return NearestTo(guarded, [&](int i) { return IsOpponent(k, i) && Unit(i)->target == guarded; });
}

void RunGuardOrder(int k, int* outAttack, int* outMove) {
  *outAttack = 0;
  *outMove = 0;
  BattleUnit* u = Unit(k);
  if (u == nullptr) return;
  if (u->guardWord2 != NoSlot && IsSlotEmpty(u->guardWord2)) {
    u->guardWord2 = NoSlot;
    u->target = NoSlot;
  }
  // A unit with no valid charge guards itself, so the searches below centre on its own cell.
  if (u->guarded == NoSlot || !IsValidSlot(u->guarded)) u->guarded = k;
  const int g = u->guarded;
  if (u->guardWord2 == NoSlot) {
    int e = FindThreatNearGuarded(k, g);
    if (e == NoSlot) e = FindAttackerOfGuarded(k, g);
    u->guardWord2 = e;
  }
  if (u->guardWord2 == NoSlot) {
    if (!IsWithinSquare(k, g, GuardReach)) {
      // The queued cell is what WalkUnitAlongPath pops in FinishGuardTurn.
      PushDestination(k, Unit(g)->cell);
      u->target = NoSlot;
      *outMove = 1;
    }
    SetActionMultiplier(k, 0);
    return;
  }
  u->target = u->guardWord2;
  *outAttack = 1;
}

void FinishGuardTurn(int k, int attack, int move) {
  if (attack) RunAiTurn(k);
  if (move) WalkUnitAlongPath(k, 0, 0);
}
