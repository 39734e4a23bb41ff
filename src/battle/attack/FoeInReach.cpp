// The foe a unit can strike from where it stands or walk up to, for a unit
// whose walk found no way to the target it keeps.

#include "battle/attack/AttackChoice.h"
#include "battle/grid/BattlePath.h"
#include "battle/grid/GridGeometry.h"
#include "battle/state/BattleState.h"

namespace {
bool AbleFoe(int k, int i) { return i != k && !IsSlotEmpty(i) && IsUnitActive(i) && IsOpponent(k, i); }

// The fewest steps from the last flood's start (the striker's cell) to a cell from
// which its weapon reaches t: next to t for a hand weapon or none, in t's
// row or column for a missile weapon; *outCell that cell. GridUnreached
// when no such cell is reached.
std::uint32_t StepsToStrike(int t, bool missile, int* outCell) {
  const int tc = Unit(t)->cell;
  std::uint32_t best = GridUnreached;
  auto consider = [&](int column, int row) {
    if (!InsideGrid(column, row)) return;
    const int cell = CellOf(column, row);
    if (cell == tc) return;
    const std::uint32_t steps = StepsFromFlood(cell);
    if (steps < best) {
      best = steps;
      *outCell = cell;
    }
  };
  if (missile) {
    for (int i = 0; i < GridSide; ++i) {
      consider(CellColumn(tc), i);
      consider(i, CellRow(tc));
    }
  } else {
    for (int dir = 0; dir < 4; ++dir) consider(CellColumn(tc) + DirColumnStep[dir], CellRow(tc) + DirRowStep[dir]);
  }
  return best;
}
}  // namespace

int NearestFoeInReach(int k, int* outCell) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr || !IsGridCell(u->cell)) return NoSlot;
  const bool missile = HasMissileWeapon(k) != 0;
  const bool thrown = missile && (HasThrownWeapon(k) || HasSpecialThrownWeapon(k));
  if (!missile && !HasHandWeaponOrNone(k)) return NoSlot;
  if (!thrown && !FloodFromUnit(k)) return NoSlot;
  int found = NoSlot;
  std::uint32_t fewest = GridUnreached;
  for (int i = 0; i < BattleSlotCount; ++i) {
    if (!AbleFoe(k, i)) continue;
    // A thrown weapon reaches every foe from where it stands.
    int cell = u->cell;
    const std::uint32_t steps = thrown ? 0 : StepsToStrike(i, missile, &cell);
    if (steps < fewest) {
      fewest = steps;
      found = i;
      *outCell = cell;
    }
  }
  return found;
}
