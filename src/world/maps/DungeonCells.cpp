// Dungeon floor operations, cell access and tests, wall tiles and the
// questions the field, the item and key placement and the map screens ask.

#include "world/maps/DungeonCellTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "world/gen/dungeon/DungeonGenInternal.h"
#include "world/gen/dungeon/FloorFloodFill.h"
#include "world/maps/WorldTiles.h"
#include "world/records/WorldRecord.h"

namespace {

// A floor counts as existing only once it has cells. The functions below ask this before they
// touch a floor's record or index its cells.
bool FloorExists(int n, int f) {
  const ScenarioHeader& s = g_ScenarioHeader;
  if (n < 0 || n >= static_cast<int>(s.dungeons.size())) return false;
  const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(n)];
  return f >= 0 && f < static_cast<int>(d.floors.size()) && !d.floors[static_cast<std::size_t>(f)].cells.empty();
}

// The floor is tested first, so OnFloor is asked only about a floor that is there.
bool CellExists(int n, int f, int x, int y) { return FloorExists(n, f) && OnFloor(n, f, x, y); }

// The 49 neighbourhoods (NW N NE, W E, SW S SE; 1 open) around a safe spot.
constexpr const char* kSafePatterns[] = {
    "00001011", "00001111", "00010110", "00010111", "00011111", "00101011", "00101111", "00110110", "00110111",
    "00111111", "01101000", "01101001", "01101011", "01101100", "01101101", "01101111", "10001011", "10001111",
    "10010110", "10010111", "10011111", "10101011", "10101111", "10110110", "10110111", "10111111", "11010000",
    "11010001", "11010100", "11010101", "11010110", "11010111", "11101000", "11101001", "11101011", "11101100",
    "11101101", "11101111", "11110000", "11110001", "11110100", "11110101", "11110110", "11110111", "11111000",
    "11111001", "11111100", "11111101", "11111111"};
static_assert(sizeof kSafePatterns / sizeof kSafePatterns[0] == 49);

// Turns the pattern strings into a lookup by 8-bit key, built once on first use. IsSafeSpot must
// form its key in the same neighbour order, or it would look up the wrong neighbourhood.
const std::array<bool, 256>& SafeTable() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    for (const char* p : kSafePatterns) {
      unsigned key = 0;
      // The first character ends up in the highest bit: "00001011" becomes 8 + 2 + 1 = 11.
      for (int i = 0; i < 8; ++i) key = key << 1 | static_cast<unsigned>(p[i] == '1');
      t[key] = true;
    }
    return t;
  }();
  return table;
}

// The marks of the corridor fill.
constexpr std::uint8_t kWall = 0, kOpen = 1, kReached = 2;

// True for the four cells that share a side. The cell itself has distance 0 and a diagonal one
// distance 2, so both fail.
bool BesideCell(int x, int y, int cx, int cy) { return std::abs(x - cx) + std::abs(y - cy) == 1; }

// Floor, and not beside the placed surface exit or hidden passage cell.
bool PassageBase(int n, int f, int x, int y) {
  // TypeOr gives a negative type off the floor, so such cells are turned down here as well.
  if (TypeOr(n, f, x, y) != CellFloor) return false;
  const FloorRecordImage& h = Fh(n, f);
  // The exit and passage coordinates count only in their placed states, 1 for the exit and 2 for
  // the passage; in any other state they are not looked at.
  if (h.exitState == 1 && BesideCell(x, y, h.exitX, h.exitY)) return false;
  if (h.passageState == 2 && BesideCell(x, y, h.passageX, h.passageY)) return false;
  return true;
}

// Walkway types only: a chest, trap or door next to the cell counts as closed here, although one
// can stand in the way without being rock.
bool OpenAt(int n, int f, int x, int y) {
  const int t = TypeOr(n, f, x, y);
  return t >= 0 && IsWalkwayCellType(t);
}

// The 47 wall patterns, in order of their tiles 2 to 48: o open, x blocked,
// - either (rows top, middle, bottom).
struct WallPattern {
  int tile;
  const char* rows[3];
};
// The centre is o in every pattern, because WallTileOf deals with rock and passage cells before it
// consults the table.
constexpr WallPattern kWallPatterns[] = {
    {2, "-x-", "xoo", "-oo"},
    {3, "xox", "ooo", "ooo"},
    {4, "-x-", "oox", "oo-"},
    {5, "-x-", "xoo", "-ox"},
    {6, "xox", "ooo", "-x-"},
    {7, "-x-", "oox", "xo-"},
    {8, "-x-", "xox", "-o-"},
    {9, "-x-", "xoo", "-x-"},
    {10, "-x-", "ooo", "-x-"},
    {11, "-x-", "oox", "-x-"},
    {12, "-oo", "xoo", "-oo"},
    {13, "oo-", "oox", "oo-"},
    {14, "ooo", "ooo", "ooo"},
    {15, "xoo", "ooo", "xoo"},
    {16, "xox", "ooo", "xox"},
    {17, "oox", "ooo", "oox"},
    {18, "xo-", "oox", "xo-"},
    {19, "-x-", "xox", "-x-"},
    {20, "-ox", "xoo", "-ox"},
    {21, "-o-", "xox", "-o-"},
    {22, "-x-", "ooo", "ooo"},
    {23, "xoo", "ooo", "ooo"},
    {24, "oox", "ooo", "ooo"},
    {25, "ooo", "ooo", "oox"},
    {26, "ooo", "ooo", "xoo"},
    {27, "-oo", "xoo", "-x-"},
    {28, "ooo", "ooo", "xox"},
    {29, "oo-", "oox", "-x-"},
    {30, "-ox", "xoo", "-x-"},
    {31, "-x-", "ooo", "xox"},
    {32, "xo-", "oox", "-x-"},
    {33, "-o-", "xox", "-x-"},
    {34, "ooo", "ooo", "-x-"},
    {35, "xox", "ooo", "xoo"},
    {36, "xox", "ooo", "oox"},
    {37, "oox", "ooo", "xox"},
    {38, "xoo", "ooo", "xox"},
    {39, "-ox", "xoo", "-oo"},
    {40, "-oo", "xoo", "-ox"},
    {41, "xo-", "oox", "oo-"},
    {42, "oo-", "oox", "xo-"},
    {43, "-x-", "ooo", "xoo"},
    {44, "-x-", "ooo", "oox"},
    {45, "xoo", "ooo", "-x-"},
    {46, "oox", "ooo", "-x-"},
    {47, "xoo", "ooo", "oox"},
    {48, "oox", "ooo", "xoo"},
};
static_assert(sizeof kWallPatterns / sizeof kWallPatterns[0] == 47);

}  // namespace

// --- Floor operations ----------------------------------------------------------

int CountFloorCells(int n, int f, int type) {
  if (!FloorExists(n, f)) return 0;
  int count = 0;
  for (const DungeonCell& c : Dng(n).floors[static_cast<std::size_t>(f)].cells) count += c.type == type ? 1 : 0;
  return count;
}

// Changes the cells of oldType connected to the start. It does nothing when the start has another
// type or when both types are equal, as such a fill would change nothing.
void FloodFillFloor(int n, int f, int x, int y, int oldType, int newType) {
  if (!CellExists(n, f, x, y) || oldType == newType || Ty(n, f, x, y) != oldType) return;
  FloorRecord& fl = Dng(n).floors[static_cast<std::size_t>(f)];
  const int w = fl.head.width, h = fl.head.height;
  DungeonCell* const cells = fl.cells.data();
  // The generator fills thousands of times per scenario: the stack keeps its
  // room from one fill to the next.
  thread_local std::vector<int> stack;
  // Cells are numbered row by row, so x 3, y 2 on a floor 20 wide is index 43. The lambda gives
  // the fill direct access to each cell's type, and the stored tiles stay as they are.
  FloodFillFloorTypes(w, h, x + y * w, oldType, newType, stack, [cells](int at) -> std::int32_t& { return cells[at].type; });
}

// Unlike the flood fill this changes every cell of the old type on the floor, connected or not,
// and again leaves the tiles alone.
void ReplaceFloorCells(int n, int f, int oldType, int newType) {
  if (!FloorExists(n, f)) return;
  for (DungeonCell& c : Dng(n).floors[static_cast<std::size_t>(f)].cells)
    if (c.type == oldType) c.type = newType;
}

// Lines up the centres of the two floors by shifting half the size difference: from a width of 20
// to one of 30, x 4 becomes 9. The new position is written even when the result is 0, which means
// it falls on the outermost ring of cells or beyond.
int MapPositionToFloor(int n, int f, int x, int y, int f2, int& x2, int& y2) {
  x2 = x + (FloorW(n, f2) - FloorW(n, f)) / 2;
  y2 = y + (FloorH(n, f2) - FloorH(n, f)) / 2;
  return x2 > 0 && x2 < FloorW(n, f2) - 1 && y2 > 0 && y2 < FloorH(n, f2) - 1 ? 1 : 0;
}

// --- Floor tests ---------------------------------------------------------------

int IsExitStart(int n, int f, int x, int y) {
  const FloorRecordImage& h = Fh(n, f);
  // The start positions are compared only when the exit or passage has actually been placed.
  if (h.exitState == 1 && x == h.exitStartX && y == h.exitStartY) return 1;
  if (h.passageState == 2 && x == h.passageStartX && y == h.passageStartY) return 1;
  return 0;
}

int IsPassageCell(int n, int f, int x, int y) {
  if (!FloorExists(n, f) || !PassageBase(n, f, x, y)) return 0;
  int open = 0;
  // Counts the open sides among the four direct neighbours. Two are enough, and they need not face
  // each other.
  for (int d = 0; d < 4; ++d) open += OpenAt(n, f, x + DirX[d], y + DirY[d]) ? 1 : 0;
  return open >= 2 ? 1 : 0;
}

int IsSafeSpot(int n, int f, int x, int y) {
  if (!FloorExists(n, f) || !PassageBase(n, f, x, y)) return 0;
  // Lists the neighbours in the order the pattern strings use: NW, N, NE, W, E, SW, S, SE. With
  // only E, S and SE open the key is 11, which is one of the listed patterns.
  static constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  unsigned key = 0;
  for (const auto& a : kAround) key = key << 1 | (OpenAt(n, f, x + a[0], y + a[1]) ? 1u : 0u);
  return SafeTable()[key] ? 1 : 0;
}

// Answers 1 when the cell belongs to the part behind the exit or passage, 0 when it does not, and
// -1 when the floor or that exit does not exist. ExitUp reads the exit fields; every other mode
// reads the passage fields.
int ReachableFromStairs(int mode, int n, int f, int x, int y) {
  if (!FloorExists(n, f)) return -1;
  const FloorRecordImage& h = Fh(n, f);
  if (mode == ExitUp ? h.exitState != 1 : h.passageState != 2) return -1;
  // Any cell that is not plain floor, including one off the floor, counts as reached without a
  // fill. It also means that the coordinates used as an index at the end lie on the floor.
  if (TypeOr(n, f, x, y) != CellFloor) return 1;
  const int sx = mode == ExitUp ? h.exitStartX : h.passageStartX;
  const int sy = mode == ExitUp ? h.exitStartY : h.passageStartY;
  if (!OnFloor(n, f, sx, sy)) return 0;
  // The part behind the exit is everything a party walks to from the
  // corridor start without passing a locked door or a closed passage. By
  // the time the field asks, the start holds a chest, the stairs or the
  // shaft, and the corridor may hold stairs, traps or chests: none of them
  // ends the part, or the stairs' side of the door could not be told.
  const FloorRecord& fl = Dng(n).floors[static_cast<std::size_t>(f)];
  const int w = fl.head.width, hgt = fl.head.height;
  thread_local std::vector<std::uint8_t> part;
  thread_local std::vector<int> stack;
  // The buffer is kept between calls and resize does not clear old marks, so the loop below has to
  // write every cell.
  part.resize(fl.cells.size());
  for (std::size_t i = 0; i < fl.cells.size(); ++i) {
    const int t = fl.cells[i].type;
    // Rock, closed passages and the exit door stop the fill; everything else lets it through.
    part[i] = IsBlockedCellType(t) || t == CellExitDoor ? kWall : kOpen;
  }
  const int start = sx + sy * w;
  // The start is opened whatever stands on it, since the fill begins only from an open cell.
  part[static_cast<std::size_t>(start)] = kOpen;
  // The lambda can use part without capturing it because a thread_local variable has static
  // storage.
  FloodFillFloorTypes(w, hgt, start, kOpen, kReached, stack,
                      [](int at) -> std::uint8_t& { return part[static_cast<std::size_t>(at)]; });
  return part[static_cast<std::size_t>(x + y * w)] == kReached ? 1 : 0;
}

// --- Cell access ---------------------------------------------------------------

int CellTypeAt(int n, int f, int x, int y) { return CellExists(n, f, x, y) ? Ty(n, f, x, y) : -1; }

// Changes the type alone and returns the old one, or -1 off the floor. The stored tiles are not
// recomputed; SetDungeonCell is the call that does so.
int SwapCellType(int type, int n, int f, int x, int y) {
  if (!CellExists(n, f, x, y)) return -1;
  const int old = Ty(n, f, x, y);
  Ty(n, f, x, y) = type;
  return old;
}

void SetDungeonCell(int n, int f, int x, int y, int type) {
  if (!CellExists(n, f, x, y)) return;
  DungeonCell& c = CellAt(n, f, x, y);
  // The type has to be stored before PickWallTile runs, because that function reads the centre
  // type back from the floor.
  c.type = type;
  int pattern, feature;
  PickWallTile(n, f, x, y, pattern, feature);
  c.patternTile = pattern;
  c.featureTile = feature;
  // The deluxe edition also refreshes the word set during play; the
  // standard edition leaves it as it is.
  if (IsDeluxe && c.extra != 0) c.extra = feature;
}

void SetCell7(int n, int f, int x, int y) { SetDungeonCell(n, f, x, y, CellPassageFound); }

// An open passage no longer counts as blocked, so the wall patterns of the cells beside it change
// too. Setting each of the four side neighbours to its own current type recomputes its tiles
// without altering the map.
void SetCell8(int n, int f, int x, int y) {
  if (!CellExists(n, f, x, y)) return;
  SetDungeonCell(n, f, x, y, CellPassageOpen);
  for (int d = 0; d < 4; ++d) {
    const int nx = x + DirX[d], ny = y + DirY[d];
    if (OnFloor(n, f, nx, ny)) SetDungeonCell(n, f, nx, ny, Ty(n, f, nx, ny));
  }
}

// Goes through SwapCellType, so the cell keeps the tiles it had.
void SetCell96(int n, int f, int x, int y) { SwapCellType(CellChest96, n, f, x, y); }

namespace {
// The default for b can never match, since t is known to be at least 0 by then. The same test
// keeps the -1 of an off-floor cell from matching a negative constant.
int IsCellType(int n, int f, int x, int y, int a, int b = -2) {
  const int t = CellTypeAt(n, f, x, y);
  return t >= 0 && (t == a || t == b) ? 1 : 0;
}
}  // namespace

// The tests from here on answer 0 for a position off the floor, so callers need no bounds check of
// their own.
int IsDungeonCell0(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellRock); }
int IsDungeonCell1(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellFloor); }
int IsDungeonCell2Or4(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellStairsBack, CellStairsBoth); }
int IsDungeonCell3Or4(int n, int f, int x, int y) {
  return IsCellType(n, f, x, y, CellStairsOnward, CellStairsBoth);
}
// The number in the name is not the stored type in every edition: with ORV_EDITION_STANDARD
// defined, CellShaft is 4.
int IsDungeonCell5(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellShaft); }
int IsDungeonCell6(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellPassageHidden); }
int IsDungeonCell7(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellPassageFound); }
int IsDungeonCell9(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellWarp); }
int IsDungeonCell10(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellTeleHidden); }
int IsDungeonCell11(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellTeleFound); }
int IsDungeonCell16(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 16); }
int IsDungeonCell17(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 17); }
int IsDungeonCell18(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 18); }
int IsDungeonCell19(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 19); }
int IsDungeonCell20(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 20); }
int IsDungeonCell21(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 21); }
int IsDungeonCell22(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 22); }
int IsDungeonCell23(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 23); }
int IsDungeonCell24(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 24); }
int IsDungeonCell25(int n, int f, int x, int y) { return IsCellType(n, f, x, y, 25); }
int IsDungeonCell32(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellExitDoor); }
int IsDungeonCell48(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellPitHidden); }
int IsDungeonCell49(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellPitFound); }
int IsDungeonCell64(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellChestDoor); }
int IsDungeonCell80(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellChestExit); }
int IsDungeonCell96(int n, int f, int x, int y) { return IsCellType(n, f, x, y, CellChest96); }

// Finds where to stand beside the exit or passage: the first neighbour, in the order above, below,
// left, right, that is plain floor outside the part behind it. On -1 the outputs x and y are left
// untouched.
int StairsPosition(int mode, int n, int f, int& x, int& y) {
  if (!FloorExists(n, f)) return -1;
  const FloorRecordImage& h = Fh(n, f);
  if (mode == ExitUp ? h.exitState != 1 : h.passageState != 2) return -1;
  const int cx = mode == ExitUp ? h.exitX : h.passageX;
  const int cy = mode == ExitUp ? h.exitY : h.passageY;
  static constexpr int kOrder[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& o : kOrder) {
    const int ax = cx + o[0], ay = cy + o[1];
    const int t = TypeOr(n, f, ax, ay);
    if (t < 0 || t == CellRock) continue;
    // The floor and the exit's state were checked above, so this means a result of 0. Neighbours
    // that are not plain floor report 1 and are passed over.
    if (ReachableFromStairs(mode, n, f, ax, ay) != 1) {
      x = ax;
      y = ay;
      return 1;
    }
    // On the first floor of the final dungeon the neighbour may be the onward stairs. The search
    // then moves one cell further and takes the first floor cell, type 16 to 20 or chest door
    // around those stairs.
    if (n == FinalDungeonIndex && f == 0 && t == CellStairsOnward) {
      for (const auto& p : kOrder) {
        x = ax + p[0];
        y = ay + p[1];
        const int u = TypeOr(n, f, x, y);
        if (u == CellFloor || (u >= 16 && u <= 20) || u == CellChestDoor) return 1;
      }
      // When none of the four fits, x and y keep the last one tried, the cell to the right of the
      // stairs, and the call still reports success.
      return 1;
    }
  }
  return -1;
}

const char* DungeonRegionName(int n) {
  if (n < 0 || n >= g_ScenarioHeader.dungeonCount) return "";
  const DungeonRecord& d = Dng(n);
  int x = d.x, y = d.y;
  // A dungeon tied to a town is named after the town's position instead of its own; 255 stands for
  // no town.
  if (d.town != 255 && d.town >= 0 && d.town < g_ScenarioHeader.townCount) {
    x = g_ScenarioHeader.towns[static_cast<std::size_t>(d.town)].x;
    y = g_ScenarioHeader.towns[static_cast<std::size_t>(d.town)].y;
  }
  return SiteRegionName(x, y);
}

// Special areas touching the site on one of its four sides take precedence, tried at x - 1, y - 1,
// x + 1 and y + 1 in that order. Only then is the name of the map block containing the site used,
// and an empty string when there is none.
const char* SiteRegionName(int x, int y) {
  const WorldRecord& w = g_World;
  static constexpr int kSides[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  for (const auto& s : kSides)
    if (const int area = SpecialAreaAt(x + s[0], y + s[1]); area >= 0) return w.regionNames[area];
  if (!w.OnMap(x, y) || w.blocksPerRow <= 0) return "";
  // Both divisions are done before the multiplication: block column 3 in block row 2, with 10
  // blocks per row, gives 23.
  const int block = x / WorldBlockEdge + y / WorldBlockEdge * w.blocksPerRow;
  if (block < 0 || block >= static_cast<int>(w.blocks.size())) return "";
  const int name = w.blocks[static_cast<std::size_t>(block)].nameIndex;
  return name >= 0 && name < RegionNameCount ? w.regionNames[name] : "";
}

// Returns the lowest-numbered other dungeon of the same level, leaving out those of the second
// world in editions that have one. The result is 0 when there is none, which is also the index of
// the first dungeon.
int FindTwinDungeon(int n) {
  if (n < 0 || n >= g_ScenarioHeader.dungeonCount) return 0;
  for (int i = 0; i < g_ScenarioHeader.dungeonCount; ++i)
    if (i != n && Dng(i).level == Dng(n).level && (!HasSecondWorld || Dng(i).secondWorld == 0)) return i;
  return 0;
}

// --- Tiles -----------------------------------------------------------------------

namespace {

// The first pattern of the table that a 3 x 3 open mask matches (14 when none
// does), for every mask at once: the tiles of a whole dungeon are a lookup
// per cell.
const std::array<std::uint8_t, 512>& WallTileTable() {
  static const std::array<std::uint8_t, 512> table = [] {
    std::array<std::uint8_t, 512> t{};
    // Bit i of the mask stands for cell i, counted row by row, so bit 4 is the centre. Mask 48 has
    // only the centre and its right neighbour open, and the first pattern to fit is tile 9.
    for (unsigned mask = 0; mask < 512; ++mask) {
      t[mask] = 14;
      for (const WallPattern& p : kWallPatterns) {
        bool match = true;
        for (int cell = 0; match && cell < 9; ++cell) {
          const char c = p.rows[cell / 3][cell % 3];
          const bool open = (mask >> cell & 1u) != 0;
          if ((c == 'o' && !open) || (c == 'x' && open)) match = false;
        }
        if (match) {
          t[mask] = static_cast<std::uint8_t>(p.tile);
          break;
        }
      }
    }
    return t;
  }();
  return table;
}

// Pattern and feature tile of a cell of type `centre` on floor f of dungeon n
// from its 3 x 3 neighbourhood (row-major, off-floor cells given as the
// centre's type).
void WallTileOf(int n, int f, int centre, const int (&around)[9], int& pattern, int& feature) {
  // A hidden passage gets the same tiles as rock, so the map does not give it away.
  if (centre == CellRock || centre == CellPassageHidden) {
    pattern = feature = 1;
    return;
  }
  // Cells 1 and 7 are the ones directly above and below. Passages and exit doors use this to
  // choose between their two tiles.
  const bool upDownOpen = around[1] != CellRock || around[7] != CellRock;
  if (centre == CellPassageFound) {
    pattern = 1;
    feature = upDownOpen ? 61 : 62;
    return;
  }
  if (centre == CellPassageOpen) {
    pattern = feature = upDownOpen ? 71 : 72;
    return;
  }
  unsigned mask = 0;
  for (int i = 0; i < 9; ++i)
    if (!IsBlockedCellType(around[i])) mask |= 1u << i;
  pattern = WallTileTable()[mask];
  // Chooses the picture laid over the wall pattern. A shaft of three floors gets 52, 53 and 51
  // from floor 0 on, the tiles of onward, two-way and back stairs. Types without a branch, such as
  // undiscovered pits and teleporters, show the plain pattern tile.
  if (centre == CellStairsBack) feature = 51;
  else if (centre == CellStairsOnward) feature = 52;
  else if (centre == CellStairsBoth) feature = 53;
  else if (centre == CellShaft) feature = f == 0 ? 52 : f == ShaftFloors(n) - 1 ? 51 : 53;
  else if (centre == CellWarp || centre == CellTeleFound) feature = 60;
  else if (centre >= 21 && centre <= 25) feature = 59;
  else if (centre == CellExitDoor) feature = upDownOpen ? 49 : 50;
  else if (centre == CellPitFound) feature = 58;
  else if (centre == CellChestDoor || centre == CellChestExit) feature = 54;
  else if (centre == 65 || centre == 81) feature = 55;
  else if (centre == CellChest96) feature = 56;
  else if (centre == 97) feature = 57;
  else feature = pattern;
}

}  // namespace

// The mask is cut to nine bits so that the index stays within the 512 entries.
int WallPatternTileOfMask(unsigned openMask) { return WallTileTable()[openMask & 511u]; }

// Works out the tiles of one cell from the current types around it. The cell itself must exist,
// which SetDungeonCell checks before it calls.
void PickWallTile(int n, int f, int x, int y, int& pattern, int& feature) {
  const int centre = Ty(n, f, x, y);
  int around[9];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int t = TypeOr(n, f, x + i - 1, y + j - 1);
      // A neighbour off the floor copies the centre's type, so a floor cell at the edge sees open
      // ground there instead of a wall.
      around[j * 3 + i] = t < 0 ? centre : t;
    }
  WallTileOf(n, f, centre, around, pattern, feature);
}

// Recomputes the tiles of every dungeon in one pass, taking neighbours through row pointers
// instead of PickWallTile's lookups. The two must treat the edges alike, or a cell changed later
// would get different tiles from the same surroundings. Only types are read and only tiles
// written, so the cells can be updated in place.
void ComputeDungeonTiles() {
  for (int n = 0; n < g_ScenarioHeader.dungeonCount; ++n)
    for (int f = 0; f < static_cast<int>(Dng(n).floors.size()); ++f) {
      FloorRecord& fl = Dng(n).floors[static_cast<std::size_t>(f)];
      const int w = fl.head.width, h = fl.head.height;
      // A floor whose cell array is smaller than its stated size is skipped, since the row
      // pointers would run past its end.
      if (w <= 0 || h <= 0 || fl.cells.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) continue;
      DungeonCell* const cells = fl.cells.data();
      // Row by row: the rows above and below are null at the floor's edges,
      // where the neighbours take the centre's type.
      for (int y = 0; y < h; ++y) {
        DungeonCell* const row = cells + static_cast<std::ptrdiff_t>(y) * w;
        const DungeonCell* const rows[3] = {y > 0 ? row - w : nullptr, row, y + 1 < h ? row + w : nullptr};
        for (int x = 0; x < w; ++x) {
          const int centre = row[x].type;
          int around[9];
          for (int j = 0; j < 3; ++j) {
            const DungeonCell* const r = rows[j];
            around[j * 3] = r != nullptr && x > 0 ? r[x - 1].type : centre;
            around[j * 3 + 1] = r != nullptr ? r[x].type : centre;
            around[j * 3 + 2] = r != nullptr && x + 1 < w ? r[x + 1].type : centre;
          }
          int pattern, feature;
          WallTileOf(n, f, centre, around, pattern, feature);
          row[x].patternTile = pattern;
          row[x].featureTile = feature;
          // With this word at 0, SetDungeonCell leaves it alone in the deluxe edition too, until
          // something gives it another value.
          row[x].extra = 0;
        }
      }
    }
}
