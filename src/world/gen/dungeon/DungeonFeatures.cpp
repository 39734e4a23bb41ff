// Dungeon features: the warp maze, traps, pits, hidden warps and chests
// scattered over the carved floors, and the warps between paired dungeons.

#include <cstdlib>

#include "world/gen/dungeon/DungeonGen.h"
#include "world/gen/dungeon/DungeonGenInternal.h"
#include "world/maps/DungeonCellTypes.h"

namespace {

// Carries its own floor because the maze's points are spread over two floors.
struct MazePoint {
  int floor, x, y;
};

// Tests a walk without carving. Before each step, the three cells lying across the path two cells
// ahead must be rock, which keeps a corridor from breaking into another. From (5, 5) in direction
// 3, the first step checks (7, 4) to (7, 6) and moves to (6, 5); three steps end at (8, 5). The
// end point is written only on success.
bool WalkStraight(int n, int f, int dir, int steps, int x, int y, int& ex, int& ey) {
  const int w = FloorW(n, f), h = FloorH(n, f);
  for (int s = 0; s < steps; ++s) {
    const int cx = x + 2 * DirX[dir], cy = y + 2 * DirY[dir];
    const int px = DirY[dir] != 0 ? 1 : 0, py = DirX[dir] != 0 ? 1 : 0;
    for (int k = -1; k <= 1; ++k)
      if (TypeOr(n, f, cx + k * px, cy + k * py) != CellRock) return false;
    // A step may not land on the outermost row or column: on a floor 40 wide, x = 38 cannot move
    // to 39.
    if ((dir == 0 && y >= h - 2) || (dir == 1 && x < 2) || (dir == 2 && y < 2) || (dir == 3 && x >= w - 2))
      return false;
    x += DirX[dir];
    y += DirY[dir];
  }
  ex = x;
  ey = y;
  return true;
}

// Carves from the point to the target, both ends included. Only rock is changed, so cells already
// carved or marked keep their type.
void CarveSegment(int n, const MazePoint& from, int tx, int ty) {
  int x = from.x, y = from.y;
  for (;;) {
    if (Ty(n, from.floor, x, y) == CellRock) Ty(n, from.floor, x, y) = CellFloor;
    if (x == tx && y == ty) return;
    // Each difference is 1, 0 or -1, one step towards the target on that axis.
    x += (tx > x) - (tx < x);
    y += (ty > y) - (ty < y);
  }
}

bool RockAround(int n, int f, int x, int y) {
  for (int b = y - 1; b <= y + 1; ++b)
    for (int a = x - 1; a <= x + 1; ++a)
      if (TypeOr(n, f, a, b) != CellRock) return false;
  return true;
}

// Tells a failing search whether a spot exists at all; it scans the same inner cells that the
// search draws from.
bool AnyRockBlock(int n, int f) {
  for (int y = 1; y < FloorH(n, f) - 1; ++y)
    for (int x = 1; x < FloorW(n, f) - 1; ++x)
      if (RockAround(n, f, x, y)) return true;
  return false;
}

void SetWarp(WarpObject& o, int kind, int n, int f, int x, int y, int tn, int tf, int tx, int ty) {
  // The values are matched by position, so this relies on the order in which WarpObject declares
  // its members.
  o = WarpObject{kind, n, f, x, y, tn, tf, tx, ty};
}

// A random inner cell that meets the test, up to tries draws.
template <class Test>
bool TryCells(int n, int f, int tries, Test test, int& x, int& y) {
  // After a failure x and y hold the last rejected cell, so callers must look at the result before
  // using them.
  for (int t = 0; t < tries; ++t) {
    DrawInnerCell(n, f, x, y);
    if (test(x, y)) return true;
  }
  return false;
}

// A random inner cell that meets the test, drawn until one does.
template <class Test>
void DrawCellUntil(int n, int f, Test test, int& x, int& y) {
  DungeonSearchGuard guard;
  for (;;) {
    DrawInnerCell(n, f, x, y);
    if (test(x, y)) return;
    // The scan draws nothing, so checking for a candidate does not shift the random stream. The
    // test must be free of draws too.
    guard.Miss([&] {
      for (int j = 1; j < FloorH(n, f) - 1; ++j)
        for (int i = 1; i < FloorW(n, f) - 1; ++i)
          if (test(i, j)) return true;
      return false;
    });
  }
}

bool IsFeatureSpot(int n, int f, int x, int y) {
  return Ty(n, f, x, y) == CellFloor && !IsExitStart(n, f, x, y) && IsSafeSpot(n, f, x, y);
}

bool FloorAt(int n, int f, int x, int y) { return TypeOr(n, f, x, y) == CellFloor; }

// A corridor start that can take a pair's warp: floor, and not in front of
// the floor's locked door, which a party could then never step up to.
bool WarpSpotAtStart(int n, int f, int x, int y) {
  if (!FloorAt(n, f, x, y)) return false;
  for (int d = 0; d < 4; ++d)
    if (TypeOr(n, f, x + DirX[d], y + DirY[d]) == CellExitDoor) return false;
  return true;
}

}  // namespace

// Lays out 20 points on floors f and f + 1, each with two corridors ending in a warp. The first
// corridor's warp leads to the next point, the second's to a random one. Following first warps
// from point 0 reaches point 11, whose warp leaves for floor f + 2; nx and ny return the arrival
// cell there. Floor f + 2 must exist and the dungeon needs at least 40 warp objects.
int BuildWarpMaze(int n, int f, int x, int y, int& nx, int& ny) {
  MazePoint p[20], a[20], b[20];
  int k = 0;
  long turns = 0;
  while (k < 20) {
    CountDungeonTurn(turns, DungeonWalkBound);
    // Point 0 is the given entrance; later points need a 3 by 3 block of rock on either floor.
    MazePoint drawn{f, x, y};
    if (k > 0) {
      drawn.floor = f + Draw() % 2;
      DungeonSearchGuard guard;
      for (;;) {
        DrawInnerCell(n, drawn.floor, drawn.x, drawn.y);
        if (RockAround(n, drawn.floor, drawn.x, drawn.y)) break;
        guard.Miss([&] { return AnyRockBlock(n, drawn.floor); });
      }
    }
    // From point 12 on, 70 in 100 reuse an earlier point, so more corridors meet there. The cell
    // drawn above is then dropped, but its draws are already spent.
    if (k >= 12 && Draw() % 100 < 70) {
      int j = Draw() % k;
      // Points 8 to 11 are never reused: a draw of 9, for instance, becomes 5.
      if (j > 7 && j < 12) j -= 4;
      p[k] = p[j];
    } else {
      p[k] = drawn;
    }
    int d1, d2;
    do {
      d1 = Draw() % 4;
      d2 = Draw() % 4;
    } while (d1 == d2);
    const int length = Draw() % 3 + 2;
    int ax, ay, bx, by;
    // Both corridors are tested before either is carved, so a failed attempt leaves the rock whole
    // and the same k is tried again.
    if (!WalkStraight(n, p[k].floor, d1, length, p[k].x, p[k].y, ax, ay)) continue;
    if (!WalkStraight(n, p[k].floor, d2, length, p[k].x, p[k].y, bx, by)) continue;
    CarveSegment(n, p[k], ax, ay);
    CarveSegment(n, p[k], bx, by);
    a[k] = {p[k].floor, ax, ay};
    b[k] = {p[k].floor, bx, by};
    ++k;
  }
  for (int j = 0; j < 20; ++j) {
    Ty(n, a[j].floor, a[j].x, a[j].y) = CellWarp;
    Ty(n, b[j].floor, b[j].x, b[j].y) = CellWarp;
  }
  DungeonRecord& d = Dng(n);
  // Objects 0 to 19 are the first warps and 20 to 39 the second. Object 25 belongs to point 5 and
  // may lead to any point; object 33 belongs to point 13 and leads to one of points 0 to 7.
  for (int j = 0; j < 40; ++j) {
    const MazePoint& at = j < 20 ? a[j] : b[j - 20];
    int target;
    int kind = 255;
    if (j < 20) {
      kind = j <= 11 ? 1 : 255;
      target = (j + 1) % 20;
    } else {
      target = j <= 31 ? Draw() % 20 : Draw() % 8;
    }
    // The target is the point itself, not a corridor end, so the party does not arrive on the
    // partner warp.
    const MazePoint& to = p[target];
    SetWarp(d.objects[static_cast<std::size_t>(j)], kind, n, p[j % 20].floor, at.x, at.y, n, to.floor, to.x, to.y);
  }
  nx = Draw() % (FloorW(n, f + 2) - 2) + 1;
  ny = Draw() % (FloorH(n, f + 2) - 2) + 1;
  // Object 11 pointed at point 12 until now; redirecting it makes the way out.
  WarpObject& exit = d.objects[11];
  exit.kind = 1;
  exit.targetDungeon = n;
  exit.targetFloor = f + 2;
  exit.targetX = nx;
  exit.targetY = ny;
  return 1;
}

// Returns 1 when the warp is placed or MazeFloor gives 30, and 0 with nothing changed when 39
// tries find no spot. The spot must be out of reach from both stairs, so the warp serves the part
// of the floor they do not connect to.
int PlaceMazeReturn(int n) {
  const int g = MazeFloor(n);
  if (g == 30) return 1;
  const int f = g + 1;
  int x, y;
  const bool found = TryCells(n, f, 39, [&](int i, int j) {
    return !IsExitStart(n, f, i, j) && IsSafeSpot(n, f, i, j) && ReachableFromStairs(ExitUp, n, f, i, j) != 1 &&
           ReachableFromStairs(ExitDown, n, f, i, j) != 1;
  }, x, y);
  if (!found) return 0;
  Ty(n, f, x, y) = CellWarp;
  int tx, ty;
  DrawCellUntil(n, g - 1, [&](int i, int j) {
    const int t = Ty(n, g - 1, i, j);
    return t == CellStairsBack || t == CellStairsOnward || t == CellStairsBoth;
  }, tx, ty);
  // Slot 40 is the first one after the 40 that BuildWarpMaze fills.
  SetWarp(Dng(n).objects[40], 32, n, f, x, y, n, g - 1, tx, ty);
  return 1;
}

void PlaceTraps(int n) {
  const DungeonRecord& d = Dng(n);
  const int level = d.level;
  for (int f = 0; f < d.floorCount; ++f) {
    if (AroundMaze(n, f)) continue;
    // Level 8 gives 3 to 5 traps a floor. A trap that finds no spot in 50 tries is dropped, not
    // moved to another floor.
    const int count = (level + 1) / 3 + Draw() % 3;
    for (int c = 0; c < count; ++c) {
      int x, y;
      if (!TryCells(n, f, 50, [&](int i, int j) { return IsFeatureSpot(n, f, i, j); }, x, y)) continue;
      // Level 8 gives grades 0 to 4; at level 10 a draw of 5 is cut to 4. The grade is added to
      // the cell type, so the five hidden trap types must stay consecutive.
      int grade = Draw() % (level / 2 + 1);
      if (grade > 4) grade = 4;
      Ty(n, f, x, y) = CellTrapHidden + grade;
    }
  }
}

void PlaceHiddenWarps(int n) {
  const DungeonRecord& d = Dng(n);
  for (int f = 2; f <= d.floorCount - 3; ++f) {
    if (AroundMaze(n, f)) continue;
    // The chance to skip a floor falls with level: 30 in 100 at level 4, none from level 10.
    if (Draw() % 100 < 50 - (d.level / 2) * 10) continue;
    int x, y;
    if (TryCells(n, f, 100, [&](int i, int j) { return IsFeatureSpot(n, f, i, j); }, x, y))
      Ty(n, f, x, y) = CellTeleHidden;
  }
}

void MarkExitStartChests(int n) {
  const DungeonRecord& d = Dng(n);
  for (int f = 0; f < d.floorCount; ++f) {
    // The last dungeon gets its chest on the bottom floor only.
    if (n == LastDungeon() && f != d.floorCount - 1) continue;
    if (AroundMaze(n, f)) continue;
    const FloorRecordImage& h = Fh(n, f);
    // One chest a floor: on the first of the two corridor starts that is
    // still plain floor.
    if (FloorAt(n, f, h.exitStartX, h.exitStartY))
      Ty(n, f, h.exitStartX, h.exitStartY) = CellChestExit;
    else if (FloorAt(n, f, h.passageStartX, h.passageStartY))
      Ty(n, f, h.passageStartX, h.passageStartY) = CellChestExit;
  }
}

// Unlike MarkExitStartChests, this replaces whatever cell type is at the exit start, asking only
// that the position is on the floor.
void MarkOtherWorldChest(int n) {
  const DungeonRecord& d = Dng(n);
  if (d.secondWorld == 0) return;
  const int f = d.floorCount - 1;
  const FloorRecordImage& h = Fh(n, f);
  if (OnFloor(n, f, h.exitStartX, h.exitStartY)) Ty(n, f, h.exitStartX, h.exitStartY) = CellChestExit;
}

void PlaceDoors(int n) {
  const DungeonRecord& d = Dng(n);
  // This number limits both the attempts for one door and the doors in the whole dungeon. At level
  // 5 that is 6 attempts each and at most 6 doors, however many floors there are.
  const int tries = d.linkKind == DungeonLinkInTown ? 20 : d.level + 1;
  int placed = 0;
  for (int f = 0; f < d.floorCount; ++f) {
    if (AroundMaze(n, f)) continue;
    const int count = (d.level + 1) / 3 + Draw() % 3;
    for (int c = 0; c < count; ++c)
      for (int t = 0; t < tries; ++t) {
        // Both numbers are drawn before the limit is checked, so the remaining turns still use two
        // draws each once the dungeon is full. Moving the check up would change every later draw.
        const int u = Draw(), v = Draw();
        if (placed >= tries) continue;
        const int x = u % (FloorW(n, f) - 2) + 1, y = v % (FloorH(n, f) - 2) + 1;
        if (Ty(n, f, x, y) != CellFloor) continue;
        // A door needs plain floor on two opposite sides, so that it stands across a way through.
        const bool across = (FloorAt(n, f, x, y - 1) && FloorAt(n, f, x, y + 1)) ||
                            (FloorAt(n, f, x - 1, y) && FloorAt(n, f, x + 1, y));
        if (!across || IsExitStart(n, f, x, y) || !IsSafeSpot(n, f, x, y)) continue;
        Ty(n, f, x, y) = CellChestDoor;
        ++placed;
        break;
      }
  }
}

void PlacePits(int n) {
  const DungeonRecord& d = Dng(n);
  if (d.linkKind == DungeonLinkInTown) return;
  // The last floor is left out because a pit needs a floor below it.
  for (int f = 0; f <= d.floorCount - 2; ++f) {
    if (AroundMaze(n, f) || Fh(n, f + 1).exitState == 1) continue;
    if (Draw() % 100 < 50 - (d.level / 2) * 10) continue;
    int x, y;
    const bool found = TryCells(n, f, 100, [&](int i, int j) {
      if (Ty(n, f, i, j) != CellFloor) return false;
      int x2, y2;
      // The landing cell must be plain floor as well. The mapping is tested first, as x2 and y2
      // are usable only when it succeeds.
      if (!MapPositionToFloor(n, f, i, j, f + 1, x2, y2) || Ty(n, f + 1, x2, y2) != CellFloor) return false;
      return !IsExitStart(n, f, i, j) && IsSafeSpot(n, f, i, j) != 0;
    }, x, y);
    if (found) Ty(n, f, x, y) = CellPitHidden;
  }
}

void BlockExitStarts(int n) {
  const DungeonRecord& d = Dng(n);
  for (int f = 0; f < d.floorCount; ++f) {
    if (AroundMaze(n, f)) continue;
    const FloorRecordImage& h = Fh(n, f);
    if (h.passageState != 2 || h.exitState != 1) continue;
    // If MarkExitStartChests has already taken the exit start, it is no longer plain floor and the
    // passage start is used instead.
    if (FloorAt(n, f, h.exitStartX, h.exitStartY))
      Ty(n, f, h.exitStartX, h.exitStartY) = CellChestDoor;
    else if (FloorAt(n, f, h.passageStartX, h.passageStartY))
      Ty(n, f, h.passageStartX, h.passageStartY) = CellChestDoor;
  }
}

// Turns all inner rock of the last dungeon's first floor into floor and leaves a rock border. The
// border is marked first because the replacement would otherwise open it too; the marks then
// become rock, whatever the border held before.
void OpenTownDungeonHall(int) {
  const int n = LastDungeon();
  const int w = FloorW(n, 0), h = FloorH(n, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) Ty(n, 0, x, y) = CellMark;
  ReplaceFloorCells(n, 0, CellRock, CellFloor);
  ReplaceFloorCells(n, 0, CellMark, CellRock);
}

// Only tests that a safe spot turns up within 39 tries. The position is thrown away, but the draws
// count, and LinkPairedDungeons picks its spot afresh.
int CheckPairLinkSpot(int n) {
  if (!PairExists(PairOfDungeon(n))) return 1;
  const int f = Dng(n).floorCount - 1;
  int x, y;
  return TryCells(n, f, 39, [&](int i, int j) { return IsSafeSpot(n, f, i, j) != 0; }, x, y) ? 1 : 0;
}

void LinkPairedDungeons() {
  static constexpr int kPairs[3][2] = {{3, 4}, {5, 6}, {7, 8}};
  for (int pair = 0; pair < 3; ++pair) {
    if (!PairExists(pair)) continue;
    // Each pair is linked both ways: 3 to 4 with kind 16, then 4 to 3 with kind 17.
    for (int way = 0; way < 2; ++way) {
      const int b = kPairs[pair][way], c = kPairs[pair][1 - way];
      const int fb = Dng(b).floorCount - 1, fc = Dng(c).floorCount - 1;
      const FloorRecordImage& h = Fh(b, fb);
      int x, y;
      // The exit start is preferred, then the passage start, and only if neither can take the warp
      // is a random safe spot drawn.
      if (h.exitState == 1 && WarpSpotAtStart(b, fb, h.exitStartX, h.exitStartY)) {
        x = h.exitStartX;
        y = h.exitStartY;
      } else if (h.passageState == 2 && WarpSpotAtStart(b, fb, h.passageStartX, h.passageStartY)) {
        x = h.passageStartX;
        y = h.passageStartY;
      } else {
        DrawCellUntil(b, fb, [&](int i, int j) { return IsSafeSpot(b, fb, i, j) != 0; }, x, y);
      }
      int x2, y2;
      DrawCellUntil(c, fc, [&](int i, int j) { return IsPassageCell(c, fc, i, j) != 0; }, x2, y2);
      // Kind 0 marks an unused slot; the first one is taken.
      for (WarpObject& o : Dng(b).objects)
        if (o.kind == 0) {
          SetWarp(o, way == 0 ? 16 : 17, b, fb, x, y, c, fc, x2, y2);
          break;
        }
      Ty(b, fb, x, y) = CellWarp;
    }
  }
}

void ClearPitsNearExits() {
  // A floor whose stairs lie behind its locked door keeps no hidden pit: a
  // fall would carry the party past the door to floors it cannot leave
  // without the key. (The standard builder once asked only whether the
  // exit's corridor starts on the stairs, and left such pits where the
  // stairs stand further in.)
  for (int n = 0; n < g_ScenarioHeader.dungeonCount; ++n)
    for (int f = 0; f < Dng(n).floorCount; ++f) {
      const FloorRecordImage& h = Fh(n, f);
      if (h.exitState != 1) continue;
      bool reached = false;
      const int stairs[2][2] = {{h.backX, h.backY}, {h.onwardX, h.onwardY}};
      for (const auto& s : stairs) {
        if (reached || !OnFloor(n, f, s[0], s[1])) continue;
        // The stairs cell becomes plain floor only for the reachability test and is put back at
        // once. One reachable staircase is enough to clear the floor's pits.
        const int old = Ty(n, f, s[0], s[1]);
        Ty(n, f, s[0], s[1]) = CellFloor;
        reached = ReachableFromStairs(ExitUp, n, f, s[0], s[1]) == 1;
        Ty(n, f, s[0], s[1]) = old;
      }
      if (reached) ReplaceFloorCells(n, f, CellPitHidden, CellFloor);
    }
}

void RevealHiddenExits(int difficulty) {
  if (difficulty != 1) return;
  for (int n = 0; n < g_ScenarioHeader.dungeonCount; ++n)
    for (int f = 0; f < Dng(n).floorCount; ++f) {
      FloorRecordImage& h = Fh(n, f);
      if (h.passageState != 2) continue;
      // The record and the cell change together. BlockExitStarts and LinkPairedDungeons look for
      // state 2, so running this before them would change their choices.
      h.passageState = 1;
      Ty(n, f, h.passageX, h.passageY) = CellPassageFound;
    }
}
