// Dungeons: steps, stairs and the shaft, warps and teleporters, the reveals
// and the locked doors.

#include <algorithm>

#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "edition/Edition.h"
#include "field/main/FieldAction.h"
#include "field/messages/FieldMessages.h"
#include "field/music/FieldMusic.h"
#include "field/nav/Navigation.h"
#include "field/main/FieldAutoSave.h"
#include "world/common/GameRandom.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/records/ScenarioHeader.h"

namespace {
constexpr int kTeleportMisses = 4096;

// A null floor counts as off the floor, so callers can pass CurrentFloor() unchecked. Width and
// height are themselves outside.
bool OnFloor(const FloorRecord* f, int x, int y) {
  return f != nullptr && x >= 0 && y >= 0 && x < f->head.width && y < f->head.height;
}

int SetCell(int x, int y, int type) {
  if (!OnFloor(CurrentFloor(), x, y)) return 0;
  SetDungeonCell(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, x, y, type);
  return 1;
}

// Puts the party on floor f at (x, y); a cell that is not recorded (65535)
// or lies off the floor gives way to the floor's stairs, its shaft and then
// its first walkable cell, so the party never stands outside the map.
void PlaceOnFloor(int f, int x, int y) {
  FloorRecord* floor = FloorOf(CurrentDungeon(), f);
  if (floor == nullptr) return;
  // Set before the search below, because DungeonCellAt reads the floor from g_SceneBlock.
  g_SceneBlock.dungeonFloor = f;
  const auto& h = floor->head;
  const int candidates[4][2] = {{x, y}, {h.backX, h.backY}, {h.onwardX, h.onwardY}, {h.shaftX, h.shaftY}};
  // A candidate only has to lie on the floor; whether its cell can be walked on is not tested.
  for (const auto& c : candidates)
    if (OnFloor(floor, c[0], c[1])) {
      g_SceneBlock.dungeonX = c[0];
      g_SceneBlock.dungeonY = c[1];
      return;
    }
  for (int yy = 0; yy < h.height; ++yy)
    for (int xx = 0; xx < h.width; ++xx)
      if (IsWalkwayCellType(DungeonCellAt(xx, yy))) {
        g_SceneBlock.dungeonX = xx;
        g_SceneBlock.dungeonY = yy;
        return;
      }
  // The last resort for a floor without a walkable cell.
  g_SceneBlock.dungeonX = 0;
  g_SceneBlock.dungeonY = 0;
}

// Leaving through the top: the dungeon under a town leads into it (onto its
// entrance), every other one to its world cell.
void LeaveThroughTop() {
  const DungeonRecord* r = CurrentDungeon();
  // Only the last dungeon in the list can lie under a town, and its town number must be within the
  // town array.
  if (r != nullptr && g_SceneBlock.dungeonIndex == g_ScenarioHeader.dungeonCount - 1 && r->town >= 0 &&
      r->town < static_cast<int>(g_ScenarioHeader.towns.size())) {
    g_SceneBlock.worldPlaceIndex = r->town;
    // For this dungeon x and y are a position inside the town, not on the world map.
    g_SceneBlock.townX = r->x;
    g_SceneBlock.townY = r->y;
    g_SceneBlock.townFacing = FacingSouth;
    RequestLocationChange(LocationIndexTown, ChangeToTown);
    // Comes after the assignments above, as it moves a town position outside the map to the town's
    // own entrance.
    KeepPartyOnMap();
    return;
  }
  RequestLocationChange(LocationIndexWorld, ChangeToWorld);
}

int ShaftFloors() {
  const DungeonRecord* r = CurrentDungeon();
  // The recorded count is limited to the floors that exist: 6 shaft floors in a dungeon of 4 give
  // 4.
  return r != nullptr ? std::min<int>(r->shaftFloorCount, static_cast<int>(r->floors.size())) : 0;
}
}  // namespace


int DungeonCellAt(int x, int y) { return CellTypeAt(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, x, y); }

int DungeonCellIs(int (*test)(int, int, int, int), int x, int y) {
  return test(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, x, y);
}

namespace {

using DungeonCellTest = int (*)(int, int, int, int);
// The five trap grades, hidden and found.
constexpr DungeonCellTest kHiddenTraps[5] = {IsDungeonCell16, IsDungeonCell17, IsDungeonCell18, IsDungeonCell19,
                                             IsDungeonCell20};
// The index is the trap grade. Both tables need the same order, because RevealTrap adds the hidden
// trap's grade to CellTrapFound.
constexpr DungeonCellTest kFoundTraps[5] = {IsDungeonCell21, IsDungeonCell22, IsDungeonCell23, IsDungeonCell24,
                                            IsDungeonCell25};

int GradeAt(const DungeonCellTest (&grades)[5], int x, int y) {
  for (int grade = 0; grade < 5; ++grade)
    if (DungeonCellIs(grades[grade], x, y)) return grade;
  return -1;
}

}  // namespace

int HiddenTrapGradeAt(int x, int y) { return GradeAt(kHiddenTraps, x, y); }
int FoundTrapGradeAt(int x, int y) { return GradeAt(kFoundTraps, x, y); }

int IsClosedChestCell(int x, int y) {
  return DungeonCellIs(IsDungeonCell64, x, y) || DungeonCellIs(IsDungeonCell80, x, y) ||
                 DungeonCellIs(IsDungeonCell96, x, y)
             ? 1
             : 0;
}

int IsDungeonCellPassable(int x, int y) {
  const int d = g_SceneBlock.dungeonIndex, f = g_SceneBlock.dungeonFloor;
  // A negative cell type marks a cell that cannot be read and blocks the way, as do the two tested
  // types. Every other type can be entered.
  return DungeonCellAt(x, y) >= 0 && !IsDungeonCell0(d, f, x, y) && !IsDungeonCell32(d, f, x, y) ? 1 : 0;
}

void ChangeFloor(int f) { ChangeFloorToOnward(f); }

void ChangeFloorToOnward(int f) {
  const FloorRecord* floor = FloorOf(CurrentDungeon(), f);
  // A floor that does not exist leaves the party where it is. A position that is not recorded is
  // settled by PlaceOnFloor.
  if (floor != nullptr) PlaceOnFloor(f, floor->head.onwardX, floor->head.onwardY);
}
void ChangeFloorToBack(int f) {
  const FloorRecord* floor = FloorOf(CurrentDungeon(), f);
  if (floor != nullptr) PlaceOnFloor(f, floor->head.backX, floor->head.backY);
}
void ChangeFloorToShaft(int f) {
  const FloorRecord* floor = FloorOf(CurrentDungeon(), f);
  if (floor != nullptr) PlaceOnFloor(f, floor->head.shaftX, floor->head.shaftY);
}

void EnterDungeon(int d) {
  DungeonRecord* r = DungeonOf(d);
  if (r == nullptr) return;
  // The floor changes below work on the current dungeon, so the index has to be set first.
  g_SceneBlock.dungeonIndex = d;
  const int count = static_cast<int>(r->floors.size());
  // The arrival floor counts from 1: in a dungeon of 5 floors, 3 gives index 2, 0 gives index 0
  // and 9 gives index 4.
  const int f = std::clamp(r->arrivalFloorCount - 1, 0, count - 1);
  // A tower is entered at the onward position of its arrival floor, every other dungeon at the
  // back position.
  if (r->type == DungeonTypeTower)
    ChangeFloorToOnward(f);
  else
    ChangeFloorToBack(f);
  g_SceneBlock.dungeonFacing = FacingSouth;
  r->visited = 1;
}

void DungeonStep(int facing) {
  const FloorRecord* floor = CurrentFloor();
  if (floor == nullptr || facing < 0 || facing > 3) return;
  // Set before the way is tested, so the party turns even when it cannot step.
  g_SceneBlock.dungeonFacing = facing;
  int dx = 0, dy = 0;
  StepDelta(facing, g_SceneBlock.dungeonX, g_SceneBlock.dungeonY, floor->head.width, floor->head.height, dx, dy);
  // Cleared here and set again only at the end, so each early return below reports that the party
  // did not move.
  g_FieldAction.moved = 0;
  if (dx == 0 && dy == 0) return;
  const int tx = g_SceneBlock.dungeonX + dx;
  const int ty = g_SceneBlock.dungeonY + dy;
  const int type = DungeonCellAt(tx, ty);
  // The party stays where it is and hands the passage cell on as the target of a special action.
  if (type == CellPassageHidden || type == CellPassageFound) {
    g_FieldAction.actionClass = ActionSpecial;
    g_FieldAction.code = SpecialCellChange;
    g_FieldAction.targetX = tx;
    g_FieldAction.targetY = ty;
    return;
  }
  if (type == CellExitDoor) {
    const int lock = FloorLock();
    const int key = KeyOfLock(lock);
    // The name and the speaker are fetched before the branch because both outcomes need them, and
    // before OpenLocksOfKey uses the key.
    char name[24] = {};
    GetKeyName(key, name);
    const int speaker = PickSpeaker();
    // The party does not move in either case; once the door is open it takes another step to go
    // through.
    if (HasKeyForLock(lock)) {
      g_FieldAction.actionClass = ActionSpecial;
      g_FieldAction.code = SpecialDoorOpened;
      PlayUnlockSound();
      OpenLocksOfKey(key);
      AnnounceUnlocked(speaker, name);
      // Saved after the locks have been opened and the key used, so that the save can hold both.
      FieldAutoSave();
    } else {
      AnnounceLocked(speaker, name);
    }
    return;
  }
  if (!IsDungeonCellPassable(tx, ty)) return;
  g_SceneBlock.dungeonX = tx;
  g_SceneBlock.dungeonY = ty;
  g_FieldAction.actionClass = ActionStep;
  g_FieldAction.code = StepCodeDungeon;
  g_FieldAction.moved = 1;
}

int DungeonStairsAct(int code) {
  const DungeonRecord* r = CurrentDungeon();
  if (r == nullptr) return 0;
  const int x = g_SceneBlock.dungeonX, y = g_SceneBlock.dungeonY;
  const int f = g_SceneBlock.dungeonFloor;
  const int count = static_cast<int>(r->floors.size());
  const int shaft = ShaftFloors();
  // CodeAct stands for either direction and tries up first; CodeAct2 only goes up and CodeAct3
  // only goes down.
  const bool up = code == CodeAct || code == CodeAct2;
  const bool down = code == CodeAct || code == CodeAct3;
  const bool shaftCell = DungeonCellIs(IsDungeonCell5, x, y);
  if (up && DungeonCellIs(IsDungeonCell2Or4, x, y)) {
    // Requested first, so that the request LeaveThroughTop makes for the town or the world is the
    // later one.
    RequestLocationChange(g_FieldAction.location, ChangeFloorCode);
    if (f == 0)
      LeaveThroughTop();
    else
      ChangeFloorToOnward(f - 1);
    return 1;
  }
  // Here the shaft's last floor is dealt with: with 4 shaft floors, index 3 leads up to index 2.
  if (up && shaftCell && f > 0 && f + 1 == shaft) {
    ChangeFloorToShaft(f - 1);
    RequestLocationChange(g_FieldAction.location, ChangeFloorCode);
    return 1;
  }
  if (down && DungeonCellIs(IsDungeonCell3Or4, x, y)) {
    RequestLocationChange(g_FieldAction.location, ChangeFloorCode);
    // Going down arrives at the back position of the next floor, going up at the onward position
    // of the one before. Past the last floor, a tower leads out to the world.
    if (f + 1 < count)
      ChangeFloorToBack(f + 1);
    else if (r->type == DungeonTypeTower)
      RequestLocationChange(LocationIndexWorld, ChangeToWorld);
    return 1;
  }
  // On the first floor the shaft can only lead down, so CodeAct goes down here, although it goes
  // up on the other shaft floors.
  if (down && shaftCell && f == 0) {
    if (f + 1 < shaft) ChangeFloorToShaft(f + 1);
    RequestLocationChange(g_FieldAction.location, ChangeFloorCode);
    return 1;
  }
  // What is left are the floors between and the codes that point past an end of the shaft. At an
  // end the party stays on its floor, but the change is still requested and 1 returned.
  if ((code == CodeAct || code == CodeAct2 || code == CodeAct3) && shaftCell) {
    if (code == CodeAct3) {
      if (f + 1 < shaft) ChangeFloorToShaft(f + 1);
    } else if (f > 0) {
      ChangeFloorToShaft(f - 1);
    }
    RequestLocationChange(g_FieldAction.location, ChangeFloorCode);
    return 1;
  }
  return 0;
}

void DungeonMoveInput(int code) {
  // The direction codes are used as facings without conversion, so they have to match the 0 to 3
  // that DungeonStep accepts.
  if (code >= CodeWest && code <= CodeSouth)
    DungeonStep(code);
  else if (code == CodeAct || code == CodeAct2 || code == CodeAct3)
    DungeonStairsAct(code);
}

void FallToNextFloor() {
  const DungeonRecord* r = CurrentDungeon();
  const int f = g_SceneBlock.dungeonFloor;
  // There is nothing to fall to from the last floor, so the party stays.
  if (r == nullptr || f + 1 >= static_cast<int>(r->floors.size())) return;
  int x = 0, y = 0;
  // When the position has no counterpart below, NoCoord makes PlaceOnFloor fall back to that
  // floor's stairs or shaft.
  if (!MapPositionToFloor(g_SceneBlock.dungeonIndex, f, g_SceneBlock.dungeonX, g_SceneBlock.dungeonY, f + 1, x, y))
    x = y = NoCoord;
  PlaceOnFloor(f + 1, x, y);
}

int FindWarp() {
  const DungeonRecord* r = CurrentDungeon();
  if (r == nullptr) return 0;
  for (const WarpObject& w : r->objects) {
    if (w.kind == 0 || w.floor != g_SceneBlock.dungeonFloor || w.x != g_SceneBlock.dungeonX ||
        w.y != g_SceneBlock.dungeonY)
      continue;
    DungeonRecord* target = DungeonOf(w.targetDungeon);
    // The target is checked before anything changes, so a warp to a missing floor leaves the party
    // in place. The first warp on the cell decides, and later ones are not tried.
    if (FloorOf(target, w.targetFloor) == nullptr) return 0;
    // PlaceOnFloor looks up the floor in the current dungeon, so the index has to change first.
    g_SceneBlock.dungeonIndex = w.targetDungeon;
    PlaceOnFloor(w.targetFloor, w.targetX, w.targetY);
    target->visited = 1;
    return 1;
  }
  return 0;
}

int WarpKindAt(int x, int y) {
  const DungeonRecord* r = CurrentDungeon();
  if (r == nullptr) return 0;
  for (const WarpObject& w : r->objects)
    if (w.kind != 0 && w.floor == g_SceneBlock.dungeonFloor && w.x == x && w.y == y) return w.kind;
  return 0;
}

namespace {
// Whether the stairs cell lies behind the floor's locked door (taken as a
// floor cell for the test).
bool StairsBehindLock(int d, int f, int x, int y) {
  // A cell that cannot be read counts as behind the lock, which ends the caller's scan at that
  // floor.
  if (CellTypeAt(d, f, x, y) < 0) return true;
  // The map itself is changed for the test. The old type has to be put back before returning, or
  // the stairs would be lost.
  const int keep = SwapCellType(CellFloor, d, f, x, y);
  const int reached = ReachableFromStairs(ExitUp, d, f, x, y);
  SwapCellType(keep, d, f, x, y);
  return reached == 1;
}
}  // namespace

int RandomTeleport() {
  DungeonRecord* r = CurrentDungeon();
  if (r == nullptr) return 0;
  const int d = g_SceneBlock.dungeonIndex;
  const int count = static_cast<int>(r->floors.size());
  const bool upward = r->linkKind == DungeonLinkFinal || r->linkKind == DungeonLinkPairUpper;
  // The scan ends on the first floor, counted from the entrance, whose way
  // on lies behind its still locked door: the party is never sent past a
  // door it has not opened. When no floor ends it, the deluxe edition
  // sends the party anywhere in the dungeon, the standard edition, without
  // a draw, to the floor the scan began on. (The standard scan once ended
  // only where the door's corridor starts on the stairs themselves, and
  // sent the party past doors whose stairs stand further in.)
  int n = IsDeluxe ? (upward ? 0 : count - 1) : (upward ? count - 1 : 0);
  for (int i = 0; i < count; ++i) {
    // The scan runs from the entrance inward: with 5 floors it visits 4, 3, 2, 1, 0 when upward
    // and 0 to 4 otherwise.
    const int f = upward ? count - 1 - i : i;
    const auto& h = r->floors[static_cast<std::size_t>(f)].head;
    // OpenLocksOfKey sets this state to 0, so a floor whose door has been opened no longer ends
    // the scan.
    if (h.exitState != 1) continue;
    const int sx = upward ? h.backX : h.onwardX;
    const int sy = upward ? h.backY : h.onwardY;
    if (sx == NoCoord || sy == NoCoord || StairsBehindLock(d, f, sx, sy)) {
      n = f;
      break;
    }
  }
  int target = 0;
  // Draws between the entrance floor and n, both included. With 5 floors and n = 2, upward gives
  // 4, 3 or 2 and downward 0, 1 or 2. When n is the entrance floor no number is drawn.
  if (upward)
    target = n < count - 1 ? count - Random() % (count - n) - 1 : count - 1;
  else
    target = n > 0 ? Random() % (n + 1) : 0;
  const FloorRecord* floor = FloorOf(r, target);
  if (floor == nullptr) return 0;
  const int w = floor->head.width;
  const int h = floor->head.height;
  // A floor of width or height 2 or less has no inner cell to draw.
  if (w <= 2 || h <= 2) return 0;
  const auto fits = [&](int x, int y) {
    // Only the result 1 rules a cell out; any other answer of ReachableFromStairs is accepted.
    return IsDungeonCell1(d, target, x, y) && ReachableFromStairs(ExitUp, d, target, x, y) != 1;
  };
  // Drawn until a floor cell outside the locked part comes up; after 4,096
  // misses one exact look says whether there is one at all (none: the party
  // stays where it is).
  for (int misses = 0;; ++misses) {
    // Equality makes the full search run once; if it finds a cell, the drawing goes on until one
    // is hit.
    if (misses == kTeleportMisses) {
      bool any = false;
      for (int y = 1; y < h - 1 && !any; ++y)
        for (int x = 1; x < w - 1 && !any; ++x) any = fits(x, y);
      if (!any) return 0;
    }
    // Keeps to the inner cells: a width of 10 gives columns 1 to 8, the same range the full search
    // covers.
    const int x = Random() % (w - 2) + 1;
    const int y = Random() % (h - 2) + 1;
    if (fits(x, y)) {
      PlaceOnFloor(target, x, y);
      return 1;
    }
  }
}

int RevealTeleporter(int x, int y) { return DungeonCellIs(IsDungeonCell10, x, y) ? SetCell(x, y, CellTeleFound) : 0; }
int RevealTrap(int x, int y) {
  const int grade = HiddenTrapGradeAt(x, y);
  // The grade is carried over, so a hidden trap of grade 2 becomes CellTrapFound + 2. The found
  // types have to follow each other in grade order.
  return grade >= 0 ? SetCell(x, y, CellTrapFound + grade) : 0;
}
int RevealPit(int x, int y) {
  return IsDungeonCell48(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, x, y) ? SetCell(x, y, CellPitFound) : 0;
}
int OpenChest(int x, int y) {
  // An opened chest has the closed type plus one, so the kind of chest can still be told from the
  // cell.
  return IsClosedChestCell(x, y) ? SetCell(x, y, DungeonCellAt(x, y) + 1) : 0;
}

int OpenPassageCell(int x, int y) {
  if (!SetCell(x, y, CellPassageFound)) return 0;
  // The state stays 1 until FinishPassageCell sets it back to 0, so the two calls belong together.
  if (FloorRecord* f = CurrentFloor()) f->head.passageState = 1;
  return 1;
}

int FinishPassageCell(int x, int y) {
  if (!SetCell(x, y, CellPassageOpen)) return 0;
  if (FloorRecord* f = CurrentFloor()) f->head.passageState = 0;
  // Computed after the cell has its open type, so that the tiles can follow the change.
  ComputeDungeonTiles();
  return 1;
}

// Looks one step from the given cell in the given facing, wherever the party stands. A facing that
// gives no step finds no door.
int IsLockedDoorCell(int x, int y, int facing) {
  const FloorRecord* floor = CurrentFloor();
  if (floor == nullptr) return 0;
  int dx = 0, dy = 0;
  StepDelta(facing, x, y, floor->head.width, floor->head.height, dx, dy);
  if (dx == 0 && dy == 0) return 0;
  return IsDungeonCell32(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, x + dx, y + dy);
}

int FloorLock() {
  const FloorRecord* floor = CurrentFloor();
  return floor != nullptr ? floor->head.exitNumber : NoCoord;
}

int HasKeyForLock(int lock) { return IsKeyHeld(KeyOfLock(lock)); }

void OpenLocksOfKey(int key) {
  BeginLocksOfKey(key);
  // Goes through every lock of the key, including those in other dungeons, and skips a lock whose
  // position or floor cannot be found.
  for (int lock = NextLockOfKey(); lock != NoLock; lock = NextLockOfKey()) {
    int d = 0, f = 0;
    if (!GetLockPosition(lock, &d, &f)) continue;
    FloorRecord* floor = FloorOf(DungeonOf(d), f);
    if (floor == nullptr) continue;
    auto& h = floor->head;
    // The cell changes only if the door is still there, but the floor's exit state is cleared in
    // either case.
    if (CellTypeAt(d, f, h.exitX, h.exitY) == CellExitDoor) SetDungeonCell(d, f, h.exitX, h.exitY, CellExitOpen);
    h.exitState = 0;
  }
  // Called once, after the loop, however many locks the key opened.
  UseKey(key);
}

void KeepPartyOnMap() {
  // The requested location counts too, so the position is put right while a change to the dungeon
  // is still pending.
  if (LocationKind == LocationDungeon || g_FieldAction.location == LocationIndexDungeon) {
    const FloorRecord* floor = CurrentFloor();
    if (floor != nullptr && !OnFloor(floor, g_SceneBlock.dungeonX, g_SceneBlock.dungeonY))
      PlaceOnFloor(g_SceneBlock.dungeonFloor, NoCoord, NoCoord);
  }
  // The town position is checked wherever the party is, as long as there is a current town.
  const TownRecord* t = CurrentTown();
  if (t != nullptr && (g_SceneBlock.townX < 0 || g_SceneBlock.townY < 0 || g_SceneBlock.townX >= t->width ||
                       g_SceneBlock.townY >= t->height)) {
    // The entrance is limited to the map as well: in a town 20 wide, an entrance at x = 25 becomes
    // 19.
    g_SceneBlock.townX = std::clamp(t->entranceX, 0, t->width - 1);
    g_SceneBlock.townY = std::clamp(t->entranceY, 0, t->height - 1);
  }
}
