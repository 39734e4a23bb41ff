/*
 * Copies the party's location from the scene words into what a battle starts from: the grid gets
 * the place, night and map cell, the battle state the map cell and facing. The location kind
 * decides which scene words are read and where the level comes from. The grid is filled before the
 * contexts are set, because their choice reads its kind and night back. BuildBattlefield works
 * from the grid's place and cell, so this has to come first.
 */
#include "battle/field/BattlefieldEntry.h"

#include "battle/field/BattleGrid.h"
#include "battle/state/BattleState.h"
#include "engine/program/SceneWords.h"
#include "shell/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/ScenePosition.h"
#include "world/tables/TableRowQueries.h"

namespace {
constexpr int PlaceBattleOutdoors = 4;
constexpr int PlaceBattleDungeon = 6;
constexpr int EffectSituationDay = 8;
constexpr int EffectSituationNight = 10;
constexpr int EffectSituationDungeon = 6;

int WorldDangerLevel(int x, int y) {
  const int block = BlockIndexAt(x, y);
  // A cell without a valid block has level 0; otherwise the danger is halved and rounded down, so
  // 5 gives level 2.
  if (block < 0 || block >= static_cast<int>(g_World.blocks.size())) return 0;
  return g_World.blocks[static_cast<std::size_t>(block)].danger >> 1;
}
}  // namespace

void SelectBattlefieldKind(int locationKind) {
  BattleGrid& grid = g_BattleGrid;
  int x, y, facing;
  switch (locationKind) {
    case LocationWorldMap:
      x = SceneWord(scene_pos::WorldX);
      y = SceneWord(scene_pos::WorldY);
      facing = SceneWord(scene_pos::WorldFacing);
      grid.kind = FieldKindWorld;
      grid.level = WorldDangerLevel(x, y);
      grid.placeIndex = 0;
      grid.floor = 0;
      grid.look = 0;
      break;
    case LocationTown: {
      const int town = SceneWord(scene_pos::TownIndex);
      x = SceneWord(scene_pos::TownX);
      y = SceneWord(scene_pos::TownY);
      facing = SceneWord(scene_pos::TownFacing);
      grid.kind = FieldKindTown;
      // An index outside the header's list gives level and look 0, but is still stored as the
      // place index.
      const bool known = town >= 0 && town < static_cast<int>(g_ScenarioHeader.towns.size());
      grid.level = known ? g_ScenarioHeader.towns[static_cast<std::size_t>(town)].level : 0;
      grid.look = known ? g_ScenarioHeader.towns[static_cast<std::size_t>(town)].look : 0;
      grid.placeIndex = town;
      grid.floor = 0;
      break;
    }
    case LocationDungeon: {
      const int dungeon = SceneWord(scene_pos::DungeonIndex);
      x = SceneWord(scene_pos::DungeonX);
      y = SceneWord(scene_pos::DungeonY);
      facing = SceneWord(scene_pos::DungeonFacing);
      grid.kind = FieldKindDungeon;
      const bool known = dungeon >= 0 && dungeon < static_cast<int>(g_ScenarioHeader.dungeons.size());
      grid.level = known ? g_ScenarioHeader.dungeons[static_cast<std::size_t>(dungeon)].level : 0;
      grid.look = known ? g_ScenarioHeader.dungeons[static_cast<std::size_t>(dungeon)].dungeonClass : 0;
      grid.placeIndex = dungeon;
      grid.floor = SceneWord(scene_pos::DungeonFloor);
      break;
    }
    // Returns before x, y and facing are read, as they have no value on this path.
    default: return;
  }
  // Parts 0 and 1 of the day count as day, 2 and 3 as night.
  grid.night = g_GameHeader.partOfDay >> 1;
  grid.mapX = x;
  grid.mapY = y;
  g_BattleState.mapX = x;
  g_BattleState.mapY = y;
  g_BattleState.mapFacing = facing;
  // In a dungeon the effect context is the same by day and night.
  if (grid.kind == FieldKindDungeon) {
    SetPlaceContext(PlaceBattleDungeon);
    SetEffectContext(EffectSituationDungeon);
  } else {
    SetPlaceContext(PlaceBattleOutdoors);
    SetEffectContext(grid.night ? EffectSituationNight : EffectSituationDay);
  }
}
