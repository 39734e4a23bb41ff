// Towns: steps, the edges, the castle gate, building doors and the
// labyrinth under a town.

#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "field/main/FieldAction.h"
#include "field/main/FieldWait.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "event/runtime/RoleQueries.h"
#include "event/story/StoryEvents.h"
#include "world/records/GameHeader.h"
#include "field/main/FieldAutoSave.h"
#include "world/gen/town/TownMaps.h"
#include "world/records/ScenarioHeader.h"


namespace {
int Tile(int x, int y) { return TownTileAt(g_SceneBlock.worldPlaceIndex, x, y); }

bool IsDoorTile(int tile) { return tile == TownCellDoor || tile == TownCellHallDoor; }

// Moves nothing itself: it leaves a request in g_FieldAction, either the change to the world map
// or, while TownExitClosed holds, SpecialExitClosed with the location untouched.
void LeaveTown() {
  if (TownExitClosed(g_SceneBlock.worldPlaceIndex)) {
    g_FieldAction.actionClass = ActionSpecial;
    g_FieldAction.code = SpecialExitClosed;
    return;
  }
  g_FieldAction.location = LocationIndexWorld;
  g_FieldAction.actionClass = ActionLocationChange;
  g_FieldAction.code = ChangeToWorld;
}

// The castle audience at the gate; 1 when the party was let in.
int CastleAudience() {
  HideFieldView();
  // The scene works on this local block, so the function may not return before the state is back
  // at 0. Each wait also ends on 0, so a scene that stops early does not hang the ones after it.
  StoryTaskBlock block{1, 0};
  StartCastleAudience(&block);
  WaitWhile([&] { return block.state != 3 && block.state != 0; });
  ShowFieldView();
  WaitWhile([&] { return block.state != 4 && block.state != 0; });
  HideFieldView();
  WaitWhile([&] { return block.state != 0; });
  if (block.value == 1) {
    PlaceAtTownGate();
    g_FieldAction.actionClass = ActionStep;
    g_FieldAction.code = StepCodeTown;
    // The party has been set down rather than walked, so the step is reported with moved at 0.
    g_FieldAction.moved = 0;
    ShowFieldView();
    return 1;
  }
  ShowFieldView();
  return 0;
}

// The party one row below the first cell of that tile; it stays where it is
// when the town has none (or the row below lies off the map).
// 1 when the town has such a cell.
int PlaceBelowFirst(int tile) {
  const TownRecord* t = CurrentTown();
  if (t == nullptr) return 0;
  // The scan goes row by row from the top, so with several such cells the topmost wins, then the
  // leftmost.
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x)
      if (Tile(x, y) == tile) {
        // A match on the bottom row still counts as found, but the position is left alone.
        if (y + 1 >= t->height) return 1;
        g_SceneBlock.townX = x;
        g_SceneBlock.townY = y + 1;
        return 1;
      }
  return 0;
}
}  // namespace

void TownStep(int facing) {
  const TownRecord* town = CurrentTown();
  if (town == nullptr || facing < 0 || facing > 3) return;
  // The facing changes before any test, so the party turns even when the step itself fails.
  g_SceneBlock.townFacing = facing;
  const int x = g_SceneBlock.townX;
  const int y = g_SceneBlock.townY;
  int dx = 0, dy = 0;
  StepDelta(facing, x, y, town->width, town->height, dx, dy);
  g_FieldAction.moved = 0;
  // The edges come first because StepDelta clamps an outward step to (0, 0), which would make the
  // party's own cell the target. In a town 20 wide, x = 19 facing east leaves the town. The north
  // edge is no exit: there the zero delta ends the step further down.
  if ((facing == FacingWest && x <= 0) || (facing == FacingEast && x >= town->width - 1) ||
      (facing == FacingSouth && y >= town->height - 1)) {
    LeaveTown();
    return;
  }
  const int tx = x + dx;
  const int ty = y + dy;
  int tile = Tile(tx, ty);
  if (tile == TownCellGate) {
    if (CastleAudience()) return;
    // Read again after a refused audience, so that a tile the scene changed is judged by its new
    // value. If it is still the gate, the last test stops the step.
    tile = Tile(tx, ty);
  }
  if (IsDoorTile(tile)) {
    // A door leaves the party on its cell in front. The action carries the building slot in
    // targetX and its kind in targetY, and targetX has to be set first because the kind is looked
    // up from it.
    FieldAutoSave();
    g_FieldAction.actionClass = ActionSpecial;
    g_FieldAction.code = SpecialBuilding;
    g_FieldAction.targetX = BuildingIndexAt(tx, ty);
    g_FieldAction.targetY = BuildingKindAt(g_FieldAction.targetX);
    return;
  }
  if (tile < 0 || tile == TownCellBlocked || tile == TownCellGate || (dx == 0 && dy == 0)) return;
  g_SceneBlock.townX = tx;
  g_SceneBlock.townY = ty;
  g_FieldAction.actionClass = ActionStep;
  g_FieldAction.code = StepCodeTown;
  g_FieldAction.moved = 1;
}

int TownLabyrinthAt(int x, int y, int* dungeon) {
  const int t = g_SceneBlock.worldPlaceIndex;
  const auto& dungeons = g_ScenarioHeader.dungeons;
  for (std::size_t d = 0; d < dungeons.size(); ++d) {
    const DungeonRecord& r = dungeons[d];
    // Records with id 0 are skipped as empty. The out parameter is written only on a match, so a
    // caller must not rely on it after a 0.
    if (r.id == 0 || r.town != t) continue;
    if (r.x == x && r.y == y) {
      if (dungeon != nullptr) *dungeon = static_cast<int>(d);
      return 1;
    }
  }
  return 0;
}

int TownAct(int code) {
  if (code == CodeAct || code == CodeAct3) {
    int d = 0;
    // The dungeon state is set by EnterDungeon before the change of location is requested. On any
    // other cell the act gives 0 and leaves g_FieldAction as it was.
    if (TownLabyrinthAt(g_SceneBlock.townX, g_SceneBlock.townY, &d)) {
      EnterDungeon(d);
      g_FieldAction.location = LocationIndexDungeon;
      g_FieldAction.actionClass = ActionLocationChange;
      g_FieldAction.code = ChangeToDungeon;
      return 1;
    }
    return 0;
  }
  if (code == CodeLeaveTown) {
    LeaveTown();
    return 1;
  }
  return 0;
}

void TownMoveInput(int code) {
  // The direction codes are passed on unchanged as facings, so they have to run from 0 to 3 in the
  // order of FacingDx and FacingDy.
  if (code >= CodeWest && code <= CodeSouth)
    TownStep(code);
  else if (code == CodeAct || code == CodeAct2 || code == CodeAct3 || code == CodeLeaveTown)
    TownAct(code);
}

void EnterTown(int t) {
  auto& towns = g_ScenarioHeader.towns;
  if (t < 0 || t >= static_cast<int>(towns.size())) return;
  TownRecord& r = towns[static_cast<std::size_t>(t)];
  g_SceneBlock.worldPlaceIndex = t;
  g_SceneBlock.townX = r.entranceX;
  g_SceneBlock.townY = r.entranceY;
  g_SceneBlock.townFacing = FacingNorth;
  // The moving town drops its visited mark on entry, while every other town gains it.
  if (IsMovingTown(t)) {
    r.visited = 0;
#if defined(ORV_EDITION_DELUXE)
    g_GameHeader.movingTownEntered = 1;
#endif
  } else {
    r.visited = 1;
  }
  // Runs last because it checks the position just taken from the record, which may lie off the
  // map.
  KeepPartyOnMap();
}

int BuildingIndexAt(int x, int y) {
  const TownRecord* t = CurrentTown();
  if (t == nullptr || x < 0 || y < 0 || x >= t->width || y >= t->height) return 0;
  // Buildings are looked up by cell number, counted row by row: in a town 20 wide, (3, 2) is 3 + 2
  // * 20 = 43.
  return FindBuildingSlot(x + y * t->width);
}

int BuildingKindAt(int i) {
  const TownRecord* t = CurrentTown();
  if (t == nullptr || i < 0 || i >= TownBuildingSlots) return 0;
  const int layout = t->templateIndex;
  if (layout < 0 || layout >= TownTemplateCount) return 0;
  // Three layouts share one block of 13 building numbers, and the division drops the remainder
  // first. Layout 7 gives 7 / 3 = 2 and base 26, so building 30 is number 4 of its block, a
  // tavern.
  const int base = layout / 3 * 13;
  // In layouts 0-2 and 9-11, slot 1 is the hall whatever building number it holds, so this comes
  // before the switch.
  if ((base == 0 || base == 39) && i == 1) return BuildingAudienceHall;
  const int bits = t->facilityBits;
  switch (t->buildings[i] - base) {
    case 0:
    case 1:
      // The first bit wins when both are set, and the second kind is also the answer when neither
      // is.
      return (bits & BuildingInn1) ? BuildingInn1 : BuildingInn2;
    case 2:
    case 3:
      return (bits & BuildingStore4) ? BuildingStore4 : BuildingStore8;
    case 4:
    case 5:
      return BuildingTavern;
    case 6:
    case 7:
      return BuildingMagicHouse;
    case 8:
      return BuildingTemple;
    default:
      return 0;
  }
}

int PlaceAtTownGate() {
  const TownRecord* t = CurrentTown();
  if (t == nullptr) return 0;
  if constexpr (IsDeluxe) return PlaceBelowFirst(TownCellHallDoor);
  // The standard edition stands the party on the hall's own cell below the
  // door whatever the scan found; a town without a hall door, or whose hall
  // cell cannot be walked on, takes the party to its entrance instead.
  bool found = false;
  for (int y = 0; y < t->height && !found; ++y)
    for (int x = 0; x < t->width && !found; ++x) found = Tile(x, y) == TownCellHallDoor;
  // The bounds stand before the tile read, so a town too small for the hall cell falls through to
  // the entrance.
  const bool hallFree = found && TownHallX < t->width && TownHallY < t->height &&
                        IsTownTileWalkable(Tile(TownHallX, TownHallY));
  g_SceneBlock.townX = hallFree ? TownHallX : TownEntranceX;
  g_SceneBlock.townY = hallFree ? TownHallY : TownEntranceY;
  // Reports the door, not the placement: 1 also when the hall cell was blocked and the party went
  // to the entrance.
  return found ? 1 : 0;
}
void PlaceBelowFirstDoor4() { PlaceBelowFirst(TownCellGate); }

int RevealTownChest(int x, int y) {
  const int t = g_SceneBlock.worldPlaceIndex;
  // The comma expression makes the change and then yields 1; a cell that fails the test stays as
  // it is and yields 0. The two functions below work the same way.
  return IsTownTile224(t, x, y) ? SetTownTile225(t, x, y), 1 : 0;
}
int OpenTownChest(int x, int y) {
  const int t = g_SceneBlock.worldPlaceIndex;
  return IsTownTile225(t, x, y) ? SetTownTile226(t, x, y), 1 : 0;
}
int RevealLabyrinthEntrance(int x, int y) {
  const int t = g_SceneBlock.worldPlaceIndex;
  return IsTownTile240(t, x, y) ? SetTownTile241(t, x, y), 1 : 0;
}
