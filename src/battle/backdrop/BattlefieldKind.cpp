/*
 * Fills the battle field's place data from a location kind. The switch takes position and facing
 * from the scene's coordinates for that kind, and level and look from the block or place record.
 * The code after it is shared: it copies the position into both the grid and the battle state,
 * sets the night flag, then chooses the place and effect contexts from the kind and the flag.
 */
#include "battle/backdrop/BattlefieldKind.h"

#include "battle/field/BattleGrid.h"
#include "battle/state/BattleState.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/tables/PlaceContexts.h"
#include "world/tables/TableRowQueries.h"

namespace {

// Gives 0 for a point off the map or a block index outside the list, so the caller needs no check
// of its own.
int WorldBlockDanger(int x, int y) {
  if (!g_World.OnMap(x, y)) return 0;
  const int b = BlockIndexAt(x, y);
  return b >= 0 && static_cast<std::size_t>(b) < g_World.blocks.size() ? g_World.blocks[static_cast<std::size_t>(b)].danger
                                                                      : 0;
}

template <typename List>
auto* PlaceRecordAt(List& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

void SelectBattlefieldKind(int locationKind) {
  BattleGrid& g = g_BattleGrid;
  const SceneBlock& s = g_SceneBlock;
  int x = 0, y = 0, facing = 0;
  switch (locationKind) {
    case LocationWorldMap:
      g.kind = FieldKindWorld;
      x = s.worldX, y = s.worldY, facing = s.worldFacing;
      // Half the block's danger, rounded down: danger 5 gives level 2.
      g.level = WorldBlockDanger(x, y) >> 1;
      g.placeIndex = 0;
      g.floor = 0;
      g.look = 0;
      break;
    case LocationTown: {
      g.kind = FieldKindTown;
      x = s.townX, y = s.townY, facing = s.townFacing;
      g.placeIndex = s.worldPlaceIndex;
      // An index with no record gives null, and level and look then fall back to 0.
      const TownRecord* t = PlaceRecordAt(g_ScenarioHeader.towns, g.placeIndex);
      g.level = t != nullptr ? t->level : 0;
      g.floor = 0;
      g.look = t != nullptr ? t->look : 0;
      break;
    }
    case LocationDungeon: {
      g.kind = FieldKindDungeon;
      x = s.dungeonX, y = s.dungeonY, facing = s.dungeonFacing;
      g.placeIndex = s.dungeonIndex;
      const DungeonRecord* d = PlaceRecordAt(g_ScenarioHeader.dungeons, g.placeIndex);
      g.level = d != nullptr ? d->level : 0;
      g.floor = s.dungeonFloor;
      g.look = d != nullptr ? d->dungeonClass : 0;
      break;
    }
    // Returns before the shared part below, so an unknown kind leaves grid, state and contexts as
    // they were.
    default: return;
  }
  g.mapX = x;
  g.mapY = y;
  g_BattleState.mapX = x;
  g_BattleState.mapY = y;
  g_BattleState.mapFacing = facing;
  // Parts of day 0 and 1 give 0, 2 and 3 give 1. It is set for dungeons too, though their contexts
  // ignore it.
  g.night = g_GameHeader.partOfDay >> 1;
  if (g.kind == FieldKindDungeon) {
    SetPlaceContext(PlaceBattleDungeon);
    SetEffectContext(SituationBattleDungeon);
  } else {
    SetPlaceContext(PlaceBattleOutdoors);
    SetEffectContext(g.night == 0 ? SituationBattleDay : SituationBattleNight);
  }
}
