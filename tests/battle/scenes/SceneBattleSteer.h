#pragma once
// How the map scenes' battles of the tests end (2 won, 3 fled, 4 lost): once
// their turns run, the scene's people fall, or the leader leaves the field,
// or falls. The scene states seen between frames, and the serials of the
// units standing in the group's slots, are noted.

#include <set>

#include "battle/request/BattleRequest.h"
#include "battle/scenes/MapScenes.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/state/BattleState.h"
#include "world/records/CharaRecord.h"

struct SceneSeen {
  std::set<int> states;
  std::set<int> groupSerials;
};

inline void SteerSceneBattle(int end, SceneSeen* seen) {
  if (SceneTaskRunning() == 0) return;
  if (seen != nullptr) {
    seen->states.insert(g_BattleState.sceneState);
    for (int k = FirstGroupSlot; k < FirstAllySlot; ++k)
      if (IsSlotEmpty(k) == 0 && Unit(k)->fighter != nullptr) seen->groupSerials.insert(Unit(k)->fighter->serial);
  }
  // The ended flag stays set from a scene's earlier battle: the turns
  // running say a battle is on.
  if (g_BattleRunFlags.battleKind != BattleKindScene || g_BattleRunFlags.turnsRunning == 0) return;
  switch (end) {
    case SceneStatusFled:
      if (HasLeftField(0) == 0) AddLeftField(0);
      break;
    case SceneStatusLost:
      if (IsFallen(0) == 0) AddFallen(0);
      break;
    default:
      for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) {
        if (IsSlotEmpty(k) != 0) continue;
        UnitFalls(k, Unit(k)->fighter);
        ClearUnitPresence(k);
      }
      break;
  }
}
