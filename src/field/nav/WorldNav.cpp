// The world map: steps, entering a town or a dungeon, and the looks the
// field effects change.

#include "world/state/SceneWords.h"
#include "field/main/FieldAction.h"
#include "field/main/FieldWait.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "event/runtime/RoleQueries.h"
#include "event/story/StoryEvents.h"
#include "world/records/GameHeader.h"
#include "world/maps/WorldTiles.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/GameTables.h"

void StepDelta(int facing, int x, int y, int w, int h, int& dx, int& dy) {
  dx = dy = 0;
  // An invalid facing gives (0, 0), the same answer as a clamped step, and callers take it as no
  // movement.
  if (facing < 0 || facing > 3) return;
  dx = FacingDx[facing];
  dy = FacingDy[facing];
  // A facing moves along one axis only, so clamping that axis cancels the whole step: on a map 10
  // wide, x = 9 facing east would reach 10, and dx becomes 0.
  if (x + dx < 0 || x + dx >= w) dx = 0;
  if (y + dy < 0 || y + dy >= h) dy = 0;
}

void WorldStepDelta(int& dx, int& dy) {
  // Works from the stored facing, so worldFacing has to be set before the call, as WorldStep does.
  StepDelta(g_SceneBlock.worldFacing, g_SceneBlock.worldX, g_SceneBlock.worldY, g_World.width, g_World.height, dx, dy);
}

int IsWorldCellPassable(int x, int y) {
  if (!g_World.OnMap(x, y)) return 0;
  // Tiles outside the three blocked ranges are open. A blocked one can be walked only while the
  // cell shows one of the two path looks, which SetPathLook37 and SetPathLook38 lay.
  if (!IsTileIn49To64(x, y) && !IsTileIn65To111(x, y) && !IsTileIn112To119(x, y)) return 1;
  const int shown = g_World.At(x, y).shown;
  return shown == LookPath37 || shown == LookPath38 ? 1 : 0;
}



void WorldStep(int facing) {
  g_SceneBlock.worldFacing = facing;
  int dx = 0, dy = 0;
  WorldStepDelta(dx, dy);
  // Cleared before the passability test, so a blocked step still turns the party but reports no
  // movement and files no action.
  g_FieldAction.moved = 0;
  const int x = g_SceneBlock.worldX + dx;
  const int y = g_SceneBlock.worldY + dy;
  if ((dx == 0 && dy == 0) || !IsWorldCellPassable(x, y)) return;
  g_FieldAction.actionClass = ActionStep;
  g_FieldAction.code = 0;
  g_FieldAction.moved = 1;
  StandOnWorldCell(x, y);
}

void StandOnWorldCell(int x, int y) {
  g_SceneBlock.worldX = x;
  g_SceneBlock.worldY = y;
  // Kind 0 marks an empty cell. The two indices are not cleared, so they may still name an earlier
  // place and mean something only together with the kind.
  g_SceneBlock.worldPlaceKind = 0;
  int index = 0;
  if (DungeonAtCell(x, y, &index)) {
    g_SceneBlock.worldPlaceKind = 2;
    g_SceneBlock.dungeonIndex = index;
  }
  // Tested after the dungeon so that a town on the same cell takes the kind, 1 over 2;
  // dungeonIndex is still updated in that case.
  if (TownAtCell(x, y, &index)) {
    g_SceneBlock.worldPlaceKind = 1;
    g_SceneBlock.worldPlaceIndex = index;
  }
}

namespace {
// Runs a story scene and waits until its state is 0; with hideAt, the view
// is hidden once the state reaches that value or 0 and shown at the end.
void RunStoryScene(void (*start)(StoryTaskBlock*), StoryTaskBlock& block, int hideAt) {
  // The state must be nonzero before the scene starts, or the waits below would end at once. The
  // caller's block has to outlive the scene, which the final wait for 0 ensures.
  block = {1, 0};
  start(&block);
  if (hideAt != 0) {
    WaitWhile([&] { return block.state != hideAt && block.state != 0; });
    HideFieldView();
  }
  WaitWhile([&] { return block.state != 0; });
  if (hideAt != 0) ShowFieldView();
}
}  // namespace

int WorldEnter(int) {
  const int x = g_SceneBlock.worldX;
  const int y = g_SceneBlock.worldY;
  int d = 0;
  // The dungeon is tried before the town, the reverse of the precedence in StandOnWorldCell. A
  // dungeon that is held shut does not end the call: a town on the same cell is still tried.
  if (DungeonAtCell(x, y, &d)) {
    int enter = 1;
    StoryTaskBlock block{};
    if (IsSiteFlagSet(SiteFlagRiddle) && d == GuardedDungeon && g_GameHeader.storySwitch116 == 0) {
      RunStoryScene(StartRiddleStatue, block, 2);
      // The riddle scene blocks entry for this call however it ends. The stone's test still
      // follows, so both scenes can run one after the other.
      enter = 0;
    }
    if (IsSiteFlagSet(SiteFlagSealedStone) && d == GuardedDungeon && g_GameHeader.storySwitch108 == 0) {
      // With hideAt 0 the view is neither hidden nor shown here. This branch also replaces the
      // entry, so the party has to act again to get in.
      RunStoryScene(StartSealedStone, block, 0);
    } else if (enter) {
      EnterDungeon(d);
      g_FieldAction.location = LocationIndexDungeon;
      g_FieldAction.actionClass = ActionLocationChange;
      g_FieldAction.code = ChangeToDungeon;
      return 1;
    }
  }
  int t = 0;
  if (TownAtCell(x, y, &t)) {
    // A closed town counts as handled too: the call returns 1 with the special action filed and
    // the location unchanged.
    if (TownEntryClosed(t)) {
      g_FieldAction.actionClass = ActionSpecial;
      g_FieldAction.code = SpecialEntryClosed;
    } else {
      EnterTown(t);
      g_FieldAction.location = LocationIndexTown;
      g_FieldAction.actionClass = ActionLocationChange;
      g_FieldAction.code = ChangeToTown;
    }
    return 1;
  }
  return 0;
}

void WorldMoveInput(int code) {
  if (code >= CodeWest && code <= CodeSouth)
    WorldStep(code);
  else if (code == CodeAct || code == CodeAct3)
    WorldEnter(code);
}

void DiscoverTown(int t) {
  if (t < 0 || t >= static_cast<int>(g_ScenarioHeader.towns.size())) return;
  TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
  // A nonzero flag means the town is still undiscovered. Clearing it makes a second call do
  // nothing, so a look changed later is not overwritten.
  if (r.lookFlag == 0) return;
  r.lookFlag = 0;
  const int look = r.type == TownTypeCastle ? LookCastleTown : r.type == TownTypeMonthAtNight ? LookMonthTown : LookTown;
  // The look goes both into the record and onto the map cell, and the two are meant to agree.
  r.look = look;
  SetCellLook(r.x, r.y, look);
}

void DiscoverDungeon(int d) {
  if (d < 0 || d >= static_cast<int>(g_ScenarioHeader.dungeons.size())) return;
  DungeonRecord& r = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
  if (r.lookFlag == 0) return;
  r.lookFlag = 0;
  const int look = r.type == DungeonTypeRuins ? LookRuins : r.type == DungeonTypeTower ? LookTower : LookDungeon;
  r.look = look;
  SetCellLook(r.x, r.y, look);
}

// With 12 towns this is index 10. With fewer than two it is negative, which IsMovingTown rejects
// through its range check.
int WanderingTownIndex() { return g_ScenarioHeader.townCount - 2; }

int IsMovingTown(int t) {
  if (t < 0 || t >= static_cast<int>(g_ScenarioHeader.towns.size()) || t != WanderingTownIndex()) return 0;
  const int type = g_ScenarioHeader.towns[static_cast<std::size_t>(t)].type;
  return type >= 3 && type <= 6 ? 1 : 0;
}

namespace {
int TileIn(int x, int y, int first, int last) {
  // Off the map counts as no match, which lets the callers touch the cell after a 1 without a
  // check of their own. Both ends of the range are included.
  if (!g_World.OnMap(x, y)) return 0;
  const int tile = WorldCellTile(x, y);
  return tile >= first && tile <= last ? 1 : 0;
}
}  // namespace

int OpenMountainLook(int x, int y) {
  if (!TileIn(x, y, TileMountainFirst, TileMountainLast)) return 0;
  SetCellLook(x, y, LookOpened);
  return 1;
}

int OpenBlockedLook(int x, int y) {
  if (!TileIn(x, y, TileBlockedFirst, TileBlockedLast)) return 0;
  SetCellLook(x, y, LookOpened);
  return 1;
}

int SetPathLook37(int x, int y) {
  // The range runs across mountains and blocked tiles, 49 to 119. TileIn has to come first, since
  // it keeps At from being asked for a cell off the map. A cell already showing this look gives 0,
  // whereas SetPathLook38 gives 1 on a repeat.
  if (!TileIn(x, y, TileMountainFirst, TileBlockedLast) || g_World.At(x, y).shown == LookPath37) return 0;
  SetCellLook(x, y, LookPath37);
  return 1;
}

int SetPathLook38(int x, int y) {
  if (!TileIn(x, y, TileMountainFirst, TileBlockedLast)) return 0;
  SetCellLook(x, y, LookPath38);
  return 1;
}
