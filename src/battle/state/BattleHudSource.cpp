/*
 * Finds the unit behind panel n of the battle HUD through the present-slot list, which the top
 * layout reads from HudPanelCount entries further on.
 */
#include "ui/hud/HudBattleView.h"

#include <cstddef>

#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"

HudPanelSource BattleHudSource(int layout, int n) {
  HudPanelSource s;
  if (n < 0 || n >= HudPanelCount) return s;
  const int position = g_BattleState.presentSlots[layout == HudLayoutTop ? HudPanelCount + n : n];
  if (position < 0 || position >= BattleSlotCount || position == NoSlot) return s;
  const BattleUnit& unit = g_BattleState.units[static_cast<std::size_t>(position)];
  s.unit = unit.fighter;
  // After the battle has ended the fighter is still given, but the command fields keep their
  // defaults.
  if (s.unit != nullptr && g_BattleRunFlags.battleEnded == 0) {
    s.command = unit.command;
    s.subKind = unit.leftBySide;
  }
  return s;
}

int IsSceneBattleRunning() { return g_BattleRunFlags.battleKind == BattleKindScene ? 1 : 0; }
