/*
 * Answers where the party stands and what the cells around it allow, on whichever map LocationKind
 * names. Position and facing are held in g_SceneBlock separately for world, dungeon and town, and
 * the getters and setters choose the set; any other location falls back to the world's. The cell
 * tests first ask IsInsideMap, which relies on CurrentMapSize. A map that is not available has
 * size 0 by 0, so all its cells count as outside.
 */
#include "field/life/MapPlace.h"

#include "world/groups/EncounterGroups.h"
#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "field/nav/Navigation.h"
#include "world/gen/town/TownMaps.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/maps/DungeonCells.h"
#include "world/maps/WorldTiles.h"
#include "world/records/DungeonRecord.h"
#include "world/records/FloorRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"

void CurrentMapSize(int& width, int& height) {
  width = height = 0;
  if (LocationKind == LocationWorldMap) {
    width = g_World.width;
    height = g_World.height;
    // A size that promises more cells than are stored is treated as no map, so later indexing
    // stays within the vector. A 64 by 64 map needs 4096 cells; with 4000 it becomes 0 by 0.
    if (static_cast<long>(g_World.cells.size()) < static_cast<long>(width) * height) width = height = 0;
  } else if (LocationKind == LocationDungeon) {
    if (const FloorRecord* f = CurrentFloor()) {
      width = f->head.width;
      height = f->head.height;
    }
  } else if (LocationKind == LocationTown) {
    if (const TownRecord* t = CurrentTown()) {
      width = t->width;
      height = t->height;
      if (static_cast<long>(t->cells.size()) < static_cast<long>(width) * height) width = height = 0;
    }
  }
}

MapCell PartyCell() {
  if (LocationKind == LocationDungeon) return {g_SceneBlock.dungeonX, g_SceneBlock.dungeonY};
  if (LocationKind == LocationTown) return {g_SceneBlock.townX, g_SceneBlock.townY};
  return {g_SceneBlock.worldX, g_SceneBlock.worldY};
}

// Stores the cell without checking it; callers test it first, as FleeStep does with
// IsWalkableForParty. The positions on the other two kinds of map are left as they were.
void SetPartyCell(int x, int y) {
  if (LocationKind == LocationDungeon) {
    g_SceneBlock.dungeonX = x;
    g_SceneBlock.dungeonY = y;
  } else if (LocationKind == LocationTown) {
    g_SceneBlock.townX = x;
    g_SceneBlock.townY = y;
  } else {
    g_SceneBlock.worldX = x;
    g_SceneBlock.worldY = y;
  }
}

int PartyFacing() {
  if (LocationKind == LocationDungeon) return g_SceneBlock.dungeonFacing;
  if (LocationKind == LocationTown) return g_SceneBlock.townFacing;
  return g_SceneBlock.worldFacing;
}

void SetPartyFacing(int facing) {
  if (LocationKind == LocationDungeon)
    g_SceneBlock.dungeonFacing = facing;
  else if (LocationKind == LocationTown)
    g_SceneBlock.townFacing = facing;
  else
    g_SceneBlock.worldFacing = facing;
}

int IsInsideMap(int x, int y) {
  int w = 0, h = 0;
  CurrentMapSize(w, h);
  return x >= 0 && y >= 0 && x < w && y < h ? 1 : 0;
}

// Returns 1 for cells where no unit may stand, with cells off the map and a missing town counted
// among them.
int IsFeatureCell(int x, int y) {
  if (!IsInsideMap(x, y)) return 1;
  if (LocationKind == LocationWorldMap) return IsWorldCellPassable(x, y) ? 0 : 1;
  if (LocationKind == LocationDungeon) {
    const int d = g_SceneBlock.dungeonIndex, f = g_SceneBlock.dungeonFloor;
    return IsDungeonCell0(d, f, x, y) || IsDungeonCell6(d, f, x, y) || IsDungeonCell7(d, f, x, y) ||
                   IsDungeonCell32(d, f, x, y) || IsDungeonCell49(d, f, x, y)
               ? 1
               : 0;
  }
  if (CurrentTown() == nullptr) return 1;
  const int t = g_SceneBlock.worldPlaceIndex;
  return IsTownTile0(t, x, y) || IsTownTile2(t, x, y) || IsTownTile4(t, x, y) ? 1 : 0;
}

// Not simply the reverse of IsFeatureCell. The party may enter a dungeon cell that IsDungeonCell49
// accepts, though units may not, and IsTownTile8 bars the party but not units.
int IsWalkableForParty(int x, int y) {
  if (!IsInsideMap(x, y)) return 0;
  if (LocationKind == LocationWorldMap) return IsWorldCellPassable(x, y);
  if (LocationKind == LocationDungeon) {
    const int d = g_SceneBlock.dungeonIndex, f = g_SceneBlock.dungeonFloor;
    return DungeonCellAt(x, y) >= 0 && !IsDungeonCell0(d, f, x, y) && !IsDungeonCell6(d, f, x, y) &&
                   !IsDungeonCell7(d, f, x, y) && !IsDungeonCell32(d, f, x, y)
               ? 1
               : 0;
  }
  if (CurrentTown() == nullptr) return 0;
  const int t = g_SceneBlock.worldPlaceIndex;
  return IsTownTile0(t, x, y) || IsTownTile2(t, x, y) || IsTownTile4(t, x, y) || IsTownTile8(t, x, y) ? 0 : 1;
}

// Checks the terrain and then every encounter group. The party's own cell is not tested, so a
// caller that cares must compare it.
int IsFreeUnitCell(int x, int y) {
  if (IsFeatureCell(x, y)) return 0;
  for (int i = 0; i < CountEncounterGroups(); ++i) {
    EncounterGroup* g = nullptr;
    if (GetEncounterGroup(i, &g) && g != nullptr && g->x == x && g->y == y) return 0;
  }
  return 1;
}

const RegionBlock* BlockUnder(int x, int y) {
  if (!g_World.OnMap(x, y) || g_World.blocksPerRow <= 0) return nullptr;
  // Integer division turns the cell into a block column and row. With 8 blocks per row, column 3
  // of row 2 is block 19.
  const long i = static_cast<long>(x / WorldBlockEdge) + static_cast<long>(y / WorldBlockEdge) * g_World.blocksPerRow;
  if (i < 0 || i >= static_cast<long>(g_World.blocks.size())) return nullptr;
  return &g_World.blocks[static_cast<std::size_t>(i)];
}

MapCell Neighbour(MapCell c, int dir) {
  static const int kDx[4] = {-1, 0, 1, 0};
  static const int kDy[4] = {0, -1, 0, 1};
  // An invalid direction gives back the same cell, so a caller cannot tell it from a real step by
  // the result's form.
  if (dir < 0 || dir > 3) return c;
  return {c.x + kDx[dir], c.y + kDy[dir]};
}

// Levels count from 1, and a missing record gives 1. On the world map two points of danger make
// one level: danger 5 gives 5 / 2 + 1 = 3.
int PlaceLevel() {
  if (LocationKind == LocationDungeon) {
    const DungeonRecord* d = CurrentDungeon();
    return (d != nullptr ? d->level : 0) + 1;
  }
  if (LocationKind == LocationTown) {
    const TownRecord* t = CurrentTown();
    return (t != nullptr ? t->level : 0) + 1;
  }
  const RegionBlock* b = BlockUnder(g_SceneBlock.worldX, g_SceneBlock.worldY);
  return (b != nullptr ? b->danger : 0) / 2 + 1;
}

int IsEncounterFreeFloor() {
  if (LocationKind != LocationDungeon) return 0;
  return IsEncounterFreeFloorOf(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor);
}

int IsEncounterFreeFloorOf(int d, int f) {
  if (d == g_ScenarioHeader.townCount - 1 && f == 0) return 1;
  // A far floor of 0 stands for "none set", so floor 0 of the far dungeon cannot match here.
  if (HasSecondWorld && g_OtherWorldBlock.farDungeonFloor != 0 && d == g_OtherWorldBlock.farDungeon &&
      f == g_OtherWorldBlock.farDungeonFloor)
    return 1;
  return 0;
}
