/*
 * Takes a withdrawing unit to an open edge and off the field. RunEscape either removes the unit,
 * when AdvanceEscape finds it already on its edge, or walks it along its path, so a unit that
 * reaches the edge by walking leaves on a later call. Once an edge is found it is kept in
 * leftBySide, and later calls only look for the way there again.
 */
#include "battle/move/Escape.h"

#include "battle/field/BattleGrid.h"
#include "battle/grid/BattlePath.h"
#include "battle/grid/GridGeometry.h"
#include "battle/move/Walk.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "battle/attack/AttackChoice.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitArrivals.h"

namespace {
bool CellOnEdge(int cell, int code) {
  switch (code) {
    case EscapeNorth: return CellRow(cell) == 0;
    case EscapeWest: return CellColumn(cell) == 0;
    case EscapeEast: return CellColumn(cell) == GridSide - 1;
    case EscapeSouth: return CellRow(cell) == GridSide - 1;
    default: return false;
  }
}
}  // namespace

int ExitOrderSide(int code) {
  if (code == 0) return 1;
  if (code == 1) return 0;
  return code;
}

int ChooseEscapeEdge(int k, int* outCell) {
  int best = NoEscapeEdge;
  int bestLength = 0;
  for (int side = DirWest; side <= DirSouth; ++side) {
    int cell = 0, length = 0;
    if (!FindEdgeExit(k, side, &cell, &length, 0)) continue;
    const int code = ExitOrderSide(side);
    if (!g_BattleGrid.exits[code]) continue;
    // The strict comparison keeps the side tried first when two paths are equally long.
    if (best == NoEscapeEdge || length < bestLength) {
      best = code;
      bestLength = length;
      if (outCell != nullptr) *outCell = cell;
    }
  }
  return best;
}

int AdvanceEscape(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr) return 0;
  int cell = -1;
  if (u->leftBySide == NoEscapeEdge) {
    u->leftBySide = static_cast<std::uint8_t>(ChooseEscapeEdge(k, &cell));
  } else if (u->leftBySide <= EscapeSouth) {
    int length = 0;
    if (!FindEdgeExit(k, ExitOrderSide(u->leftBySide), &cell, &length, 0)) cell = -1;
  }
  // Only the chosen edge counts: a unit standing on another edge, even an open one, does not leave
  // there.
  if (u->leftBySide <= EscapeSouth && CellOnEdge(u->cell, u->leftBySide) && g_BattleGrid.exits[u->leftBySide]) return 1;
  if (u->leftBySide <= EscapeSouth && cell >= 0) PushDestination(k, cell);
  return 0;
}

// Goes by slot number and not by kind; a unit in a slot from FirstAllySlot on costs nobody morale.
void LowerSideMorale(int k) {
  int first;
  if (k >= 0 && k < FirstGroupSlot) first = 0;
  else if (k >= FirstGroupSlot && k < FirstAllySlot) first = FirstGroupSlot;
  else return;
  for (int i = first; i < first + FirstGroupSlot; ++i) {
    const int slot = g_BattleState.presentSlots[i];
    if (slot != NoSlot && !IsSlotEmpty(slot) && IsUnitActive(slot)) AdjustMorale(slot, -1);
  }
}

int RunEscape(int k) {
  if (AdvanceEscape(k)) {
    HideUnitSprite(k);
    UnitLeavesField(k);
    ClearUnitPresence(k);
    LowerSideMorale(k);
    return 1;
  }
  WalkUnitAlongPath(k, 0, 0);
  return 0;
}
