// Dungeon records and floor generation: the floors of every dungeon carved
// by random walks, with exit rooms and their corridors, stairs and shaft.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "world/gen/dungeon/CarvedFloor.h"
#include "world/gen/dungeon/DungeonGen.h"
#include "world/gen/dungeon/DungeonGenInternal.h"
#include "world/maps/DungeonCellTypes.h"

// Plans and carves every dungeon of the scenario, then links the pairs. SetUpDungeon draws the
// plan: floor sizes, maze floor, shaft and the floors that want exits. GenerateDungeonFloors then
// carves floor by floor, and the stairs leaving one floor fix the starting cell of the next. A
// failed check returns -1 and a hopeless search throws DungeonGiveUp, which is turned into -1 too;
// GenerateDungeons answers by planning and building that dungeon afresh. The number and order of
// Draw calls are part of the result, so even skipped searches discard the draws they would have
// used.
void GiveUpDungeon() { throw DungeonGiveUp{}; }

namespace {

// Shared by the whole run: GenerateDungeons clears it on entry, and give-ups and remakes add up
// across restarts.
DungeonGenStats g_stats;

// Marks and exit doors are not on this list, so CanCarveExitAhead lets a corridor run up to them,
// while floor, stairs, shaft and hidden passages stop it.
bool IsCarvedType(int t) { return t == CellFloor || t == CellStairsBack || t == CellStairsOnward ||
                                  t == CellStairsBoth || t == CellShaft || t == CellPassageHidden; }

// --- Set-up ------------------------------------------------------------------

void AllocDungeonFloors(int difficulty, int n) {
  DungeonRecord& d = Dng(n);
  d.floors.clear();
  d.objects.clear();
  const int level = d.level;
  int count;
  // Zero means that each floor draws its own height and width further down.
  int fixedSize = 0;
  if (d.linkKind == DungeonLinkInTown) {
    count = 3;
    fixedSize = difficulty == 1 ? 20 : 40;
  } else if (difficulty == 1) {
    count = 6;
    fixedSize = 20;
  } else {
    // At level 10 this gives 11 to 14 floors. The final dungeon draws one size for all its floors,
    // so they are square and equal, 20 to 30 cells a side at that level.
    count = Draw() % 4 + level / 2 + 6;
    if (n == FinalDungeonIndex) fixedSize = Draw() % (level + 1) + 20;
  }
  // Overrides the count only after the draws above were taken, so the random sequence advances
  // just as it would without a second world.
  if (HasSecondWorld && d.linkKind != DungeonLinkInTown && d.secondWorld != 0) count = 6;
  d.floorCount = count;
  d.floorBytes = count * static_cast<int>(FloorRecordSize);
  d.floors.assign(static_cast<std::size_t>(count), FloorRecord{});
  d.objectCount = DungeonObjectCount;
  d.objectBytes = DungeonObjectCount * static_cast<int>(sizeof(WarpObject));
  d.objects.assign(DungeonObjectCount, WarpObject{});
  for (FloorRecord& fl : d.floors) {
    if (fixedSize != 0) {
      fl.head.height = fl.head.width = fixedSize;
    } else {
      // Height is drawn before width; swapping the two lines would give different dungeons from
      // the same random sequence.
      fl.head.height = Draw() % (level + 1) + 20;
      fl.head.width = Draw() % (level + 1) + 20;
    }
    fl.head.cellCount = fl.head.width * fl.head.height;
    fl.head.cellBytes = fl.head.cellCount * static_cast<int>(sizeof(DungeonCell));
    fl.cells.assign(static_cast<std::size_t>(fl.head.cellCount), DungeonCell{});
  }
  // PickDungeonStart uses this count less one as the floor where carving begins: the last floor
  // for the final dungeon, floor 0 for the others.
  d.arrivalFloorCount = n == FinalDungeonIndex ? count : 1;
}

// Chooses the floor, counted from 1, that becomes a warp maze. 255 matches no dungeon here, and
// the percentage is drawn only when the pair exists. With 10 floors the maze is number 5, 6 or 7;
// with 6 floors it is number 2 or 3. The value 30 stands for no maze, and PlanShaft tests for it.
void PickMazeFloor(int n) {
  DungeonRecord& d = Dng(n);
  const int u = PairExists(1) && Draw() % 100 < 70 ? 5 : 255;
  const int v = PairExists(0) && Draw() % 100 < 50 ? 3 : 255;
  if (n == u || n == v || n == 7)
    d.mazeFloor = d.floorCount > 6 ? d.floorCount - Draw() % 3 - 3 : d.floorCount - Draw() % 2 - 3;
  else
    d.mazeFloor = 30;
}

// Decides how many floors, from floor 0 on, the shaft passes through, and where it stands on each.
// Needs the floor sizes and the maze floor to be settled already.
void PlanShaft(int n) {
  DungeonRecord& d = Dng(n);
  const int g = d.mazeFloor;
  int s;
  if (n == FinalDungeonIndex || n == LastDungeon() || Draw() % 100 >= 70) s = 0;
  else if (g >= 30) s = d.floorCount - Draw() % 3 - 2;
  else s = g > 3 ? g - 1 : 0;
  d.shaftFloorCount = s;
  // Both numbers are drawn even when there is no shaft, which keeps the count of draws the same
  // either way.
  int e = Draw();
  int f = Draw();
  // Without a shaft the loop below is skipped and floor 0 alone gives the minimum, so the two
  // remainders still have a proper divisor.
  const int last = std::max(s, 1);
  int wmin = FloorW(n, 0), hmin = FloorH(n, 0);
  for (int k = 1; k < last; ++k) {
    wmin = std::min(wmin, FloorW(n, k));
    hmin = std::min(hmin, FloorH(n, k));
  }
  e %= wmin - 2;
  f %= hmin - 2;
  for (int k = 0; k < s; ++k) {
    // Centres the smallest shaft floor within this one, the same shift that the stairs use between
    // floors. With widths 20 and 26 and e = 4, the shaft is at x 5 on the narrow floor and 8 on
    // the wide one, three cells on. The added 1 keeps it off the border.
    Fh(n, k).shaftX = (FloorW(n, k) - wmin) / 2 + e + 1;
    Fh(n, k).shaftY = (FloorH(n, k) - hmin) / 2 + f + 1;
  }
}

// Sets exitState for every floor: NoCoord asks for an exit to be placed, 0 means none, and carving
// later stores 1 for a placed one. The fixed rules come after the random ones and overwrite them,
// so their order matters.
void PlanUpExits(int n) {
  DungeonRecord& d = Dng(n);
  const int g = d.mazeFloor, s = d.shaftFloorCount, count = d.floorCount;
  for (FloorRecord& fl : d.floors) {
    fl.head.exitNumber = NoCoord;
    fl.head.shaftEnd = 0;
    fl.head.exitState = 0;
    fl.head.exitStartX = fl.head.exitStartY = fl.head.exitX = fl.head.exitY = NoCoord;
  }
  if (s > 0) {
    // With a shaft of one floor both ends are the same floor.
    Fh(n, 0).shaftEnd = Fh(n, s - 1).shaftEnd = 1;
    Fh(n, 0).exitState = Fh(n, s - 1).exitState = NoCoord;
  }
  // The draw comes first in the condition, so each floor uses exactly one number whatever the
  // other tests say. A floor has a 70 percent chance, except the maze floor and the one after it,
  // which stay at 0.
  for (int j = 1; j <= count; ++j)
    if (Draw() % 100 >= 30 && (s == 0 || (j != 1 && j != s)) && j != g && j != g + 1)
      Fh(n, j - 1).exitState = NoCoord;
  if (n == FinalDungeonIndex) {
    Fh(n, 0).exitState = NoCoord;
    // With 12 floors this asks for exits on floors 1 to 4 as well.
    if (count > 9)
      for (int f = 1; f <= count - 8; ++f) Fh(n, f).exitState = NoCoord;
  }
  if (n != 8 && n != FinalDungeonIndex) Fh(n, 0).exitState = NoCoord;
  // Must follow the line above, which has just asked for an exit on floor 0 of this dungeon too.
  if (n == 0) Fh(n, 0).exitState = 0;
  if ((n == 4 && PairExists(0)) || (n == 6 && PairExists(1)) || n == 8) Fh(n, count - 1).exitState = 0;
  if (d.linkKind == DungeonLinkInTown) Fh(n, 0).exitState = 0;
}

// The same three-way marking for the hidden passages: NoCoord asks for one, 0 means none, and 2 is
// stored once it is placed. Here nothing is random; only the maze floor, the floor after it and
// the floor 0 cases below go without.
void PlanDownExits(int n) {
  DungeonRecord& d = Dng(n);
  const int g = d.mazeFloor;
  for (int f = 0; f < d.floorCount; ++f) {
    FloorRecordImage& h = Fh(n, f);
    h.passageState = f + 1 == g || f + 1 == g + 1 ? 0 : NoCoord;
    h.passageStartX = h.passageStartY = h.passageX = h.passageY = NoCoord;
  }
  if (n == FinalDungeonIndex || d.linkKind == DungeonLinkInTown) Fh(n, 0).passageState = 0;
}

// --- Carving -------------------------------------------------------------------

void PickDungeonStart(int n, int& x, int& y) {
  const int f = Dng(n).arrivalFloorCount - 1;
  DungeonSearchGuard guard;
  for (;;) {
    DrawInnerCell(n, f, x, y);
    if (IsAwayFromShaft(n, f, x, y)) return;
    guard.Miss([&] {
      for (int j = 1; j < FloorH(n, f) - 1; ++j)
        for (int i = 1; i < FloorW(n, f) - 1; ++i)
          if (IsAwayFromShaft(n, f, i, j)) return true;
      return false;
    });
  }
}

// Turns rock to floor and leaves any other type alone, so a walk can cross cells that already hold
// something.
void FloorIfRock(int n, int f, int x, int y) {
  if (Ty(n, f, x, y) == CellRock) Ty(n, f, x, y) = CellFloor;
}

void FloorIfRock(CarvedFloor& c, int x, int y) {
  std::int16_t& t = c.At(x, y);
  if (t == CellRock) t = CellFloor;
}

// The three cells across dir, two steps ahead of (x, y), all rock.
bool IsLineAhead(const CarvedFloor& c, int dir, int x, int y) {
  const int cx = x + 2 * DirX[dir], cy = y + 2 * DirY[dir];
  // The row lies at right angles to the walk: along x when the step is vertical, along y when it
  // is horizontal.
  const int px = DirY[dir] != 0 ? 1 : 0, py = DirX[dir] != 0 ? 1 : 0;
  for (int k = -1; k <= 1; ++k)
    if (c.TypeOr(cx + k * px, cy + k * py) != CellRock) return false;
  return true;
}

// Stepping onto existing floor is free. New rock may be opened only if the row beyond it is solid,
// which keeps a wall between neighbouring corridors and stops the walk from digging into the
// border, where that row is off the floor.
bool CanCarveAhead(const CarvedFloor& c, int dir, int x, int y) {
  const int nx = x + DirX[dir], ny = y + DirY[dir];
  if (!c.On(nx, ny)) return false;
  if (c.At(nx, ny) == CellFloor) return true;
  return IsLineAhead(c, dir, x, y);
}

// The looser test for surface-exit corridors: only off-floor cells and carved types block. A
// corridor's own marks do not, so it may run beside itself but stays one wall away from the
// existing floor.
bool CanCarveExitAhead(const CarvedFloor& c, int dir, int x, int y) {
  const int cx = x + 2 * DirX[dir], cy = y + 2 * DirY[dir];
  const int px = DirY[dir] != 0 ? 1 : 0, py = DirX[dir] != 0 ? 1 : 0;
  for (int k = -1; k <= 1; ++k) {
    const int t = c.TypeOr(cx + k * px, cy + k * py);
    if (t < 0 || IsCarvedType(t)) return false;
  }
  return true;
}

// Picks the cell first tried for the departing stairs. A walk that ended back at its start gives a
// neighbouring floor cell instead, so that both stairs do not fall on one cell. If there is none,
// the diagonal neighbour is returned even though it may be rock; PickDescentCell then refuses it.
void WalkEnd(const CarvedFloor& c, int x, int y, int i, int j, int& ex, int& ey) {
  if (i != x || j != y) {
    ex = i;
    ey = j;
    return;
  }
  for (int b = y - 1; b <= y + 1; ++b)
    for (int a = x - 1; a <= x + 1; ++a)
      if ((a != x || b != y) && c.TypeOr(a, b) == CellFloor) {
        ex = a;
        ey = b;
        return;
      }
  ex = x + 1;
  ey = y + 1;
}

void CarveRandomFloor(CarvedFloor& c, int x, int y, int& ex, int& ey) {
  // Counts turns, not cells: a 20 by 20 floor gets 240 turns of one to four steps each.
  const int steps = c.CellCount() * 3 / 5;
  int i = x, j = y;
  for (int s = 0; s < steps; ++s) {
    const int dir = Draw() % 4;
    const int len = Draw() % 4 + 1;
    for (int l = 0; l < len; ++l) {
      if (!c.AwayFromShaftAhead(dir, i, j)) break;
      // Three steps in ten (7, 8 or 9) ignore the wall rule and may break through into another
      // corridor, which makes loops. A blocked free step only loses its turn and the run goes on;
      // a blocked ordinary step ends the run.
      if (Draw() % 10 > 6) {
        if (!c.StepInside(dir, 1, i, j, 1)) continue;
      } else if (!CanCarveAhead(c, dir, i, j)) {
        break;
      }
      i += DirX[dir];
      j += DirY[dir];
      FloorIfRock(c, i, j);
    }
  }
  WalkEnd(c, x, y, i, j, ex, ey);
}

// Walks until it has made enough steps and crossed both middle lines, then copies the pattern left
// to right and top to bottom. The crossings are what join the mirrored halves: without them the
// copies could lie apart from the part with the stairs.
void CarveMirroredFloor(CarvedFloor& c, int x, int y, int& ex, int& ey) {
  const int w = c.Width(), h = c.Height();
  int i = x, j = y;
  // 1 means the walk must still reach the high half, 2 the low half, 0 that it has crossed. On a
  // width of 20 a start at x = 4 gives 1, cleared once the walk reaches column 10.
  int a = x < w / 2 ? 1 : 2;
  int b = y < h / 2 ? 1 : 2;
  int steps = 0;
  long turns = 0;
  while (steps <= c.CellCount() / 4 || a != 0 || b != 0) {
    CountDungeonTurn(turns, DungeonWalkBound);
    const int dir = Draw() % 4;
    const int len = Draw() % 4 + 1;
    for (int l = 0; l < len; ++l) {
      if (!c.StepInside(dir, 1, i, j, 1)) break;
      i += DirX[dir];
      j += DirY[dir];
      FloorIfRock(c, i, j);
      if ((a == 1 && i > w / 2 - 1) || (a == 2 && i < w / 2)) a = 0;
      if ((b == 1 && j > h / 2 - 1) || (b == 2 && j < h / 2)) b = 0;
      // Counts moves, including those over cells already open, so the open area may be smaller
      // than the step count.
      ++steps;
    }
  }
  for (int r = 0; r < h; ++r)
    for (int m = 0; m < w / 2; ++m) {
      if (c.At(m, r) != CellRock) FloorIfRock(c, w - 1 - m, r);
      if (c.At(w - 1 - m, r) != CellRock) FloorIfRock(c, m, r);
    }
  // Runs after the left-right pass so that it copies that result too, giving symmetry in both
  // directions.
  for (int l = 0; l < h / 2; ++l)
    for (int k = 0; k < w; ++k) {
      if (c.At(k, l) != CellRock) FloorIfRock(c, k, h - 1 - l);
      if (c.At(k, h - 1 - l) != CellRock) FloorIfRock(c, k, l);
    }
  WalkEnd(c, x, y, i, j, ex, ey);
}

void PlaceSurfaceExitCell(CarvedFloor& c, int x, int y, int sx, int sy) {
  FloorRecordImage& h = c.Head();
  c.At(x, y) = CellExitDoor;
  h.exitState = 1;
  h.exitX = x;
  h.exitY = y;
  h.exitStartX = sx;
  h.exitStartY = sy;
}

// Gives the first and last shaft floors a door beside the shaft, and makes sure that carved floor
// can be reached from it. It stores exitState 1, so the later ExitUp steps leave the floor alone.
void PlaceShaftExit(CarvedFloor& c) {
  const int s = ShaftFloors(c.Dungeon()), f = c.Floor();
  if (s <= 0 || (f != 0 && f != s - 1)) return;
  const int sx = c.Head().shaftX, sy = c.Head().shaftY;
  for (int dir = 3; dir >= 0; --dir)
    if (c.StepInside(dir, 2, sx, sy, 1) && c.At(sx + 2 * DirX[dir], sy + 2 * DirY[dir]) == CellFloor) {
      PlaceSurfaceExitCell(c, sx + DirX[dir], sy + DirY[dir], sx, sy);
      return;
    }
  int dir;
  DungeonSearchGuard guard;
  for (;;) {
    dir = Draw() % 4;
    if (c.StepInside(dir, 2, sx, sy, 1)) break;
    guard.Miss([&] {
      for (int d = 0; d < 4; ++d)
        if (c.StepInside(d, 2, sx, sy, 1)) return true;
      return false;
    });
  }
  PlaceSurfaceExitCell(c, sx + DirX[dir], sy + DirY[dir], sx, sy);
  int i = sx + 2 * DirX[dir], j = sy + 2 * DirY[dir];
  // The new trail uses marks so that the walk can tell its own cells from the floor it is looking
  // for. It ends only on meeting real floor, and then the whole trail becomes floor at once.
  c.At(i, j) = CellMark;
  long turns = 0;
  for (;;) {
    CountDungeonTurn(turns, DungeonWalkBound);
    const int d = Draw() % 4;
    const int len = Draw() % 4 + 1;
    for (int l = 0; l < len; ++l) {
      // Cells beside the shaft are refused, so the door stays the only link this walk makes to it.
      if (!c.StepInside(d, 1, i, j, 1) || !c.AwayFromShaft(i + DirX[d], j + DirY[d])) break;
      const int nx = i + DirX[d], ny = j + DirY[d];
      if (c.At(nx, ny) == CellFloor) {
        c.Replace(CellMark, CellFloor);
        return;
      }
      if (c.At(nx, ny) == CellRock) c.At(nx, ny) = CellMark;
      i = nx;
      j = ny;
    }
  }
}

// --- Exit rooms and their corridors --------------------------------------------

// A cell that spoils an exit room's square: not rock, or beside the shaft of
// a floor that has one.
bool SpoilsSquare(const CarvedFloor& c, int a, int b) {
  return c.TypeOr(a, b) != CellRock || (c.HasShaft() && c.NextToShaft(a, b));
}

// The spoiling cells of a floor summed over every rectangle from its top
// left corner, so that a square drawn anywhere is tested in four lookups
// however often the search misses. The floor does not change while it lives.
class SpoiledCounts {
 public:
  explicit SpoiledCounts(const CarvedFloor& c) : w_(c.Width()), h_(c.Height()) {
    // One extra row and column of zeros lets squares touching the left or top edge use the same
    // formula.
    sums_.assign(static_cast<std::size_t>(w_ + 1) * static_cast<std::size_t>(h_ + 1), 0);
    for (int b = 0; b < h_; ++b) {
      int row = 0;
      for (int a = 0; a < w_; ++a) {
        row += SpoilsSquare(c, a, b) ? 1 : 0;
        At(a + 1, b + 1) = At(a + 1, b) + row;
      }
    }
  }
  // No spoiling cell in the square of side s centred on (x, y); squares
  // reaching off the floor are spoiled.
  bool Clear(int x, int y, int s) const {
    // x1 and y1 are one past the square: side 3 centred on (5, 5) covers columns 4 to 6, so x0 is
    // 4 and x1 is 7.
    const int x0 = x - s / 2, y0 = y - s / 2, x1 = x + s / 2 + 1, y1 = y + s / 2 + 1;
    if (x0 < 0 || y0 < 0 || x1 > w_ || y1 > h_) return false;
    return At(x1, y1) - At(x0, y1) - At(x1, y0) + At(x0, y0) == 0;
  }
  // Some square of side s fits anywhere on the floor.
  bool AnyClear(int s) const {
    for (int y = s / 2; y + s / 2 < h_; ++y)
      for (int x = s / 2; x + s / 2 < w_; ++x)
        if (Clear(x, y, s)) return true;
    return false;
  }

 private:
  int& At(int a, int b) { return sums_[static_cast<std::size_t>(b) * static_cast<std::size_t>(w_ + 1) + static_cast<std::size_t>(a)]; }
  int At(int a, int b) const {
    return sums_[static_cast<std::size_t>(b) * static_cast<std::size_t>(w_ + 1) + static_cast<std::size_t>(a)];
  }
  int w_, h_;
  std::vector<int> sums_;
};

// Looks for a solid block of rock for an exit room, shrinking the side by two after each failed
// round: 11, 9, 7, 5, 3 on floors wider than 20, otherwise from 7. Returns false when even side 3
// finds no room.
bool FindEmptySquare(const CarvedFloor& c, int& x, int& y) {
  const int w = c.Width(), ht = c.Height();
  int s = w > 20 ? 11 : 7;
  int t = 0;
  const SpoiledCounts spoiled(c);
  const int tries = c.CellCount() / 2 + 1;  // at each size
  for (;;) {
    if (t == 0 && !spoiled.AnyClear(s)) {
      // Every try at this size misses: the generator moves on by the two
      // draws of each, with nothing else to do.
      DiscardRandom(2u * static_cast<std::uint64_t>(tries));
      if (s == 3) return false;
      s -= 2;
      continue;
    }
    // The range keeps the square on the floor: with width 20 and side 7 the centre falls between 3
    // and 16.
    x = Draw() % (w - (s - 1)) + s / 2;
    y = Draw() % (ht - (s - 1)) + s / 2;
    if (spoiled.Clear(x, y, s)) return true;
    if (++t >= tries) {
      if (s == 3) return false;
      s -= 2;
      t = 0;
    }
  }
}

// Stores only the centre of the room; CarveExit opens the cells. If no square is free the request
// is withdrawn by setting the state to 0.
void PlaceExitRoom(int mode, const CarvedFloor& c) {
  FloorRecordImage& h = c.Head();
  std::int32_t& state = mode == ExitUp ? h.exitState : h.passageState;
  if (state != NoCoord) return;
  int x, y;
  if (FindEmptySquare(c, x, y)) {
    (mode == ExitUp ? h.exitStartX : h.passageStartX) = x;
    (mode == ExitUp ? h.exitStartY : h.passageStartY) = y;
  } else {
    state = 0;
  }
}

// An exit of len cells fits beside (x, y) in direction dir: a row of floor
// across, two steps ahead.
bool ExitSpotFits(int len, const CarvedFloor& c, int dir, int x, int y) {
  if (!c.StepInside(dir, 1, x, y, 1)) return false;
  if (!c.AwayFromShaft(x + 2 * DirX[dir], y + 2 * DirY[dir])) return false;
  if (!c.StepInside(dir, 2, x, y, 1)) return false;
  const int cx = x + 2 * DirX[dir], cy = y + 2 * DirY[dir];
  const int px = DirY[dir] != 0 ? 1 : 0, py = DirX[dir] != 0 ? 1 : 0;
  for (int k = -1; k < len - 1; ++k)
    if (c.TypeOr(cx + k * px, cy + k * py) != CellFloor) return false;
  return true;
}

// Tries all four directions from a random first one, so it always costs exactly one draw, found or
// not. CarveToExit counts on that when it skips draws.
bool FindExitSpot(int len, const CarvedFloor& c, int x, int y, int& ox, int& oy) {
  const int d0 = Draw() % 4;
  for (int k = 0; k < 4; ++k) {
    const int dir = (d0 + k) % 4;
    if (!ExitSpotFits(len, c, dir, x, y)) continue;
    ox = x + DirX[dir];
    oy = y + DirY[dir];
    return true;
  }
  return false;
}

// The corridor's walk may take a step from (i, j) in direction dir.
bool CorridorStepAllowed(int mode, const CarvedFloor& c, int dir, int i, int j) {
  if (!c.AwayFromShaftAhead(dir, i, j)) return false;
  if (mode == ExitDown ? !CanCarveAhead(c, dir, i, j) : !CanCarveExitAhead(c, dir, i, j)) return false;
  return !((dir == 0 && j > c.Height() - 3) || (dir == 1 && i < 2) || (dir == 2 && j < 2) ||
           (dir == 3 && i > c.Width() - 3));
}

// Some cell that the corridor's walk can reach from (x, y) has room for an
// exit beside it. The walk only turns rock into marks, which never allows a
// step or an exit that was not allowed before: a walk that cannot reach such
// a cell now never will.
bool ExitSpotReachable(int mode, const CarvedFloor& c, int x, int y) {
  // A search over every cell the step rule allows. Asking for length 2 is enough, since any place
  // with room for 3 also has room for 2.
  const int w = c.Width(), h = c.Height();
  if (!c.On(x, y)) return true;  // not for this search to judge
  std::vector<char> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  std::vector<std::pair<int, int>> stack{{x, y}};
  seen[static_cast<std::size_t>(x + y * w)] = 1;
  while (!stack.empty()) {
    const auto [i, j] = stack.back();
    stack.pop_back();
    for (int dir = 0; dir < 4; ++dir)
      if (ExitSpotFits(2, c, dir, i, j)) return true;
    for (int dir = 0; dir < 4; ++dir) {
      const int ni = i + DirX[dir], nj = j + DirY[dir];
      if (!c.On(ni, nj) || seen[static_cast<std::size_t>(ni + nj * w)] != 0 ||
          !CorridorStepAllowed(mode, c, dir, i, j))
        continue;
      seen[static_cast<std::size_t>(ni + nj * w)] = 1;
      stack.push_back({ni, nj});
    }
  }
  return false;
}

// Random walk from the room's centre, leaving marks on rock, until a spot for the exit is found.
// It looks for none in the first quarter of the turns, so the corridor gets some length, then
// wants a row of three floor cells, and from half the area on accepts two.
bool CarveToExit(int mode, CarvedFloor& c, int x, int y) {
  const int area = c.CellCount();
  int i = x, j = y;
  for (int t = 0;; ++t) {
    // A corridor that can never meet room for its exit fails after the last
    // turn; its turns draw two numbers each, and one more past a quarter of
    // the area. The draws are skipped in one step; the marks it would leave
    // are cleared by the caller either way.
    if ((t == 0 || (mode == ExitDown && t % 64 == 0)) && !ExitSpotReachable(mode, c, i, j)) {
      const int tries = area - t + 1;
      const int thirdDraws = std::max(0, area - std::max(t, area / 4 + 1) + 1);
      // On a floor of 400 cells at t = 0 this skips 2 * 401 draws for the turns plus 300 for turns
      // 101 to 400, 1102 in all.
      DiscardRandom(2u * static_cast<std::uint64_t>(tries) + static_cast<std::uint64_t>(thirdDraws));
      return false;
    }
    const int dir = Draw() % 4;
    const int len = Draw() % 4;
    // The bound is inclusive, so a draw of 0 to 3 gives one to four steps.
    for (int l = 0; l <= len; ++l) {
      if (!CorridorStepAllowed(mode, c, dir, i, j)) break;
      i += DirX[dir];
      j += DirY[dir];
      std::int16_t& type = c.At(i, j);
      if (type == CellRock) type = CellMark;
    }
    int ox = 0, oy = 0;
    bool found = false;
    // The last turn (t equal to the area) still looks for a spot before the
    // corridor gives up.
    if (area / 4 < t && t < area / 2) found = FindExitSpot(3, c, i, j, ox, oy);
    else if (t >= area / 2) found = FindExitSpot(2, c, i, j, ox, oy);
    if (found) {
      FloorRecordImage& hh = c.Head();
      if (mode == ExitUp) {
        c.At(ox, oy) = CellExitDoor;
        hh.exitState = 1;
        hh.exitX = ox;
        hh.exitY = oy;
      } else {
        c.At(ox, oy) = CellPassageHidden;
        hh.passageState = 2;
        hh.passageX = ox;
        hh.passageY = oy;
      }
      return true;
    }
    if (t >= area) return false;
  }
}

// Carves the corridor for a room chosen by PlaceExitRoom, which must run first. On return the
// state is never NoCoord: either the exit is placed or the request is cleared.
void CarveExit(int mode, CarvedFloor& c) {
  FloorRecordImage& h = c.Head();
  const std::int32_t state = mode == ExitUp ? h.exitState : h.passageState;
  if (state != NoCoord) return;
  const int sx = mode == ExitUp ? h.exitStartX : h.passageStartX;
  const int sy = mode == ExitUp ? h.exitStartY : h.passageStartY;
  c.At(sx, sy) = CellMark;
  if (CarveToExit(mode, c, sx, sy)) {
    c.Replace(CellMark, CellFloor);
    return;
  }
  // Undoes the attempt exactly, because only rock was ever marked and the starting cell lay in a
  // square of solid rock.
  c.Replace(CellMark, CellRock);
  if (mode == ExitUp) {
    h.exitState = 0;
    h.exitStartX = h.exitStartY = NoCoord;
  } else {
    h.passageState = 0;
    h.passageStartX = h.passageStartY = NoCoord;
  }
}

// --- Stairs ----------------------------------------------------------------------

bool PickDescentCell(CarvedFloor& c, int x, int y, int next, int& ox, int& oy) {
  if (!c.On(x, y) || c.At(x, y) != CellFloor) return false;
  c.Fill(x, y, CellFloor, CellMark);
  const int n = c.Dungeon();
  const int s = ShaftFloors(n);
  const FloorRecordImage& nh = Fh(n, next);
  int marked = 0;
  const int w = c.Width(), h = c.Height();
  // Where a cell lands on the next floor (as MapPositionToFloor moves it):
  // the same shift for every cell of the floor.
  const int nextW = FloorW(n, next), nextH = FloorH(n, next);
  const int shiftX = (nextW - w) / 2, shiftY = (nextH - h) / 2;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      std::int16_t& type = c.At(i, j);
      if (type != CellMark) continue;
      // From width 26 to 20 the shift is -3: column 3 would land on the border at 0 and is
      // refused, column 4 lands on 1.
      const int x2 = i + shiftX, y2 = j + shiftY;
      bool ok = x2 > 0 && x2 < nextW - 1 && y2 > 0 && y2 < nextH - 1;
      if (ok && next < s && std::abs(x2 - nh.shaftX) <= 1 && std::abs(y2 - nh.shaftY) <= 1) ok = false;
      type = ok ? CellMark2 : CellFloor;
      marked += ok ? 1 : 0;
    }
  if (marked == 0) return false;
  if (c.At(x, y) == CellMark2) {
    ox = x;
    oy = y;
  } else {
    DungeonSearchGuard guard;
    for (;;) {
      ox = Draw() % (w - 2) + 1;
      oy = Draw() % (h - 2) + 1;
      if (c.At(ox, oy) == CellMark2) break;
      // At least one cell was marked, so the search can always succeed and the answer is simply
      // true.
      guard.Miss([] { return true; });
    }
  }
  c.Replace(CellMark2, CellFloor);
  return true;
}

// Chooses where the stairs leave this floor: the end of the carving walk, the room behind the
// hidden passage or the room of the surface exit. All three candidates are worked out before any
// choice, because finding one may itself use draws.
void PickNextStairs(CarvedFloor& c, int ex, int ey, int& cx, int& cy) {
  const int n = c.Dungeon(), f = c.Floor();
  const int next = n == FinalDungeonIndex ? f - 1 : f + 1;
  const FloorRecordImage& h = c.Head();
  int ax = NoCoord, ay = NoCoord, bx = 0, by = 0, qx = 0, qy = 0;
  if (!PickDescentCell(c, ex, ey, next, ax, ay)) ax = ay = NoCoord;
  bool hasB = false, hasC = false;
  if (h.passageState != 0) hasB = PickDescentCell(c, h.passageStartX, h.passageStartY, next, bx, by);
  if (h.exitState != 0 && c.On(h.exitStartX, h.exitStartY) && c.At(h.exitStartX, h.exitStartY) == CellFloor)
    hasC = PickDescentCell(c, h.exitStartX, h.exitStartY, next, qx, qy);
  cx = ax;
  cy = ay;
  // The draw stands before hasB, so it is used up even when the passage room has no suitable cell.
  // The final dungeon takes neither the draw nor this choice.
  if (h.passageState != 0 && n != FinalDungeonIndex && Draw() % 100 < 50 && hasB) {
    cx = bx;
    cy = by;
  }
  // The surface-exit choice stands on its own, whatever the passage state.
  if (h.exitState != 0 && f > 4 && (n == FinalDungeonIndex || Draw() % 100 < 60) && hasC) {
    cx = qx;
    cy = qy;
  }
}
// Writes the stairs into the header and the cells. The final dungeon is built from the last floor
// towards floor 0, so its arrival cell holds the onward stairs and its departure the back stairs,
// the reverse of other dungeons. NoCoord in px or cx means no such stairs.
void PlaceStairsCells(int n, int f, int px, int py, int cx, int cy) {
  FloorRecordImage& h = Fh(n, f);
  const bool arrival = px != NoCoord, departure = cx != NoCoord;
  if (n == FinalDungeonIndex) {
    h.onwardX = px;
    h.onwardY = py;
    if (arrival) Ty(n, f, px, py) = CellStairsOnward;
    h.backX = h.backY = NoCoord;
    if (departure && f != 0) {
      h.backX = cx;
      h.backY = cy;
      Ty(n, f, cx, cy) = CellStairsBack;
      if (arrival && px == cx && py == cy) Ty(n, f, cx, cy) = CellStairsBoth;
    }
  } else {
    h.backX = px;
    h.backY = py;
    if (arrival) Ty(n, f, px, py) = CellStairsBack;
    h.onwardX = h.onwardY = NoCoord;
    if (departure && f != Dng(n).floorCount - 1) {
      h.onwardX = cx;
      h.onwardY = cy;
      Ty(n, f, cx, cy) = CellStairsOnward;
      if (arrival && px == cx && py == cy) Ty(n, f, cx, cy) = CellStairsBoth;
    }
  }
  // Written last, so the shaft replaces whatever type its cell had.
  if (ShaftFloors(n) > 0 && f < ShaftFloors(n)) Ty(n, f, h.shaftX, h.shaftY) = CellShaft;
}

// --- Checks ------------------------------------------------------------------------

bool FloorChecksHold(int n, int f) {
  const DungeonRecord& d = Dng(n);
  const FloorRecordImage& h = Fh(n, f);
  // The standard edition builds every dungeon alike: the three it keeps
  // unplaced are not held to the other world's exit rules.
  if (HasSecondWorld && d.secondWorld != 0) {
    if (f == d.floorCount - 1 && h.exitState != 1) return false;
    if (f == 0 && h.exitStartX != NoCoord) {
      if (h.shaftX == 0 || h.shaftY == 0) return false;
      if (h.shaftX != h.exitStartX && h.shaftY != h.exitStartY) return false;
    }
  }
  if (n == FinalDungeonIndex) {
    if (f == 0 ? h.exitState != 1 : (h.exitState == 0 && h.passageState == 0)) return false;
  }
  if (d.linkKind == DungeonLinkInTown && f == d.floorCount - 1 && h.exitState == 0 && h.passageState == 0)
    return false;
  return true;
}

bool InnerCellKnown(int n, int f, int x, int y) { return x != NoCoord && OnFloor(n, f, x, y); }

int GenerateFloorsOf(int n, int& k) {
  DungeonRecord& d = Dng(n);
  const int count = d.floorCount, g = d.mazeFloor;
  int px, py;
  PickDungeonStart(n, px, py);
  for (FloorRecord& fl : d.floors)
    for (DungeonCell& c : fl.cells) c.type = CellRock;
  k = 0;
  int nx = NoCoord, ny = NoCoord;
  bool previousDepartureNone = false;
  for (int i = 0; i < count; ++i) {
    // The final dungeon is carved in reverse, starting where PickDungeonStart placed the first
    // cell.
    const int f = n == FinalDungeonIndex ? count - 1 - i : i;
    int cx = NoCoord, cy = NoCoord;
    if (f + 1 == g) {
      // A floor reached by no stairs cannot be built on; the dungeon is made
      // again instead of carving from nowhere.
      if (!InnerCellKnown(n, f, px, py)) return -1;
      FloorIfRock(n, f, px, py);
      BuildWarpMaze(n, f, px, py, nx, ny);
    } else if (f == g) {
      // The floor after the maze is not carved in this loop and gets no stairs. nx and ny are left
      // as they were, so the floor beyond it still has a cell to start from.
      px = py = NoCoord;
    } else {
      if (!InnerCellKnown(n, f, px, py)) return -1;
      CarvedFloor floor(n, f);
      FloorIfRock(floor, px, py);
      int ex, ey;
      // Only the last floor of an ordinary dungeon draws here, with a 70 percent chance of the
      // mirrored pattern; floor 0 of the final dungeon always has it.
      if ((n != FinalDungeonIndex && f == count - 1 && Draw() % 100 < 70) || (n == FinalDungeonIndex && f == 0)) {
        CarveMirroredFloor(floor, px, py, ex, ey);
      } else {
        CarveRandomFloor(floor, px, py, ex, ey);
        PlaceShaftExit(floor);
      }
      PlaceExitRoom(ExitDown, floor);
      CarveExit(ExitDown, floor);
      PlaceExitRoom(ExitUp, floor);
      CarveExit(ExitUp, floor);
      if (Fh(n, f).exitState == 1) {
        // Numbers continue from the exits of the dungeons already finished. The caller adds k to
        // the total only on success, so a remade dungeon uses the same numbers again.
        Fh(n, f).exitNumber = g_ScenarioHeader.exitTotal + k;
        ++k;
      }
      if (!FloorChecksHold(n, f)) return -1;
      // Must come after carving, which still needed the cell. Clearing it now leaves this floor
      // without arrival stairs, since the floor before it has none leading here.
      if (previousDepartureNone && f == g + 1) px = py = NoCoord;
      const bool hasNext = n == FinalDungeonIndex ? f > 0 : f < count - 1;
      if (hasNext) {
        PickNextStairs(floor, ex, ey, cx, cy);
        // If no stairs were found, or they do not map onto the next floor, the next floor starts
        // from NoCoord and the dungeon fails there with -1.
        nx = ny = NoCoord;
        if (cx != NoCoord) {
          int x2, y2;
          if (MapPositionToFloor(n, f, cx, cy, n == FinalDungeonIndex ? f - 1 : f + 1, x2, y2)) {
            nx = x2;
            ny = y2;
          }
        }
      }
    }
    PlaceStairsCells(n, f, px, py, cx, cy);
    previousDepartureNone = cx == NoCoord;
    px = nx;
    py = ny;
  }
  if (d.linkKind == DungeonLinkInTown) OpenTownDungeonHall(n);
  if (PlaceMazeReturn(n) != 1) return -1;
  PlaceTraps(n);
  if constexpr (IsDeluxe) {
    PlaceHiddenWarps(n);
    MarkExitStartChests(n);
    MarkOtherWorldChest(n);
    PlaceDoors(n);
    PlacePits(n);
    BlockExitStarts(n);
  } else {
    // The standard builder lays chests and pits before the hidden warps and
    // the corridor chests, and has no other-world chest and no second pass
    // over the corridor starts.
    PlaceDoors(n);
    PlacePits(n);
    PlaceHiddenWarps(n);
    MarkExitStartChests(n);
  }
  if (CheckPairLinkSpot(n) != 1) return -1;
  return 1;
}

}  // namespace

// The order is fixed: the maze floor needs the floor count, the shaft needs the sizes and the maze
// floor, and the surface exits need both maze and shaft.
void SetUpDungeon(int difficulty, int n) {
  AllocDungeonFloors(difficulty, n);
  PickMazeFloor(n);
  PlanShaft(n);
  PlanUpExits(n);
  PlanDownExits(n);
}

// On -1 the value in k may be a partial count and must not be used.
int GenerateDungeonFloors(int n, int& k) {
  try {
    return GenerateFloorsOf(n, k);
  } catch (const DungeonGiveUp&) {
    ++g_stats.searchGiveUps;
    return -1;
  }
}

void GenerateDungeons(int difficulty) {
  ScenarioHeader& s = g_ScenarioHeader;
  g_stats = DungeonGenStats{};
  std::uint32_t remakes = 0;
  for (;;) {
    int i = 0;
    while (i < s.dungeonCount) {
      SetUpDungeon(difficulty, i);
      int k = 0;
      if (GenerateDungeonFloors(i, k) == -1) {
        ++g_stats.dungeonRemakes;
        if (++remakes > DungeonMaxRemakes) {
          // The new game goes on with this dungeon half made: say so.
          std::fprintf(stderr, "GenerateDungeons: dungeon %d failed %u times in a row; it stays half made\n", i,
                       static_cast<unsigned>(DungeonMaxRemakes));
          g_stats.exhausted = true;
          return;
        }
        continue;
      }
      // The limit applies to failures in a row, so every finished dungeon starts the count afresh.
      remakes = 0;
      s.exitTotal += k;
      // A total of 100 is still accepted; 96 exits plus 5 more begins the whole set again from
      // dungeon 0.
      if (s.exitTotal > 100) {
        s.exitTotal = 0;
        i = 0;
        if (++g_stats.wholeRestarts > DungeonMaxWholeRestarts) {
          std::fprintf(stderr, "GenerateDungeons: the dungeons were begun again %u times; the last set stands\n",
                       static_cast<unsigned>(DungeonMaxWholeRestarts));
          g_stats.exhausted = true;
          return;
        }
      } else {
        ++i;
      }
    }
    try {
      LinkPairedDungeons();
    } catch (const DungeonGiveUp&) {
      // A pair that leaves no spot for its warps: the whole set is made again.
      ++g_stats.searchGiveUps;
      s.exitTotal = 0;
      if (++g_stats.wholeRestarts > DungeonMaxWholeRestarts) {
        std::fprintf(stderr, "GenerateDungeons: the dungeons were begun again %u times; the last set stands\n",
                     static_cast<unsigned>(DungeonMaxWholeRestarts));
        g_stats.exhausted = true;
        return;
      }
      continue;
    }
    // Reached only once every dungeon is built and the pairs are linked; the paths that run out of
    // attempts return without it.
    ClearPitsNearExits();
    return;
  }
}

// Refers to the live counters, so the values change with the next call of GenerateDungeons; copy
// them to keep them.
const DungeonGenStats& LastDungeonGenStats() { return g_stats; }
