// Land and terrain: the land-raising walk, the span fill, bodies of terrain,
// the special areas and the scattered forests, peaks and hills.

#include <algorithm>
#include <cstring>
#include <vector>

#include "edition/Edition.h"
#include "world/gen/NewGame.h"
#include "world/gen/world/WorldGen.h"
#include "world/gen/world/WorldGenInternal.h"

namespace {
// Only the pointer is kept, so the text passed to GiveUpWorld must outlive the throw; string
// literals do.
const char* g_giveUpPlace = "";
}  // namespace

// Never returns. The place is stored before the throw so that whoever catches it can ask
// WorldGenGiveUpPlace.
void GiveUpWorld(const char* where) {
  g_giveUpPlace = where;
  throw WorldGenGiveUp{};
}

const char* WorldGenGiveUpPlace() { return g_giveUpPlace; }

void ResetWorldCells() {
  WorldRecord& w = g_World;
  const int n = WorldWidth();
  w.width = n;
  w.height = n;
  w.cellCount = WorldCellCount();
  // The byte count uses a fixed 16 per cell, not the size of WorldCell, so it does not follow a
  // change to that type. The blocks use a fixed 20 in the same way.
  w.cellBytes = w.cellCount * 16;
  w.cells.assign(static_cast<std::size_t>(w.cellCount), WorldCell{});
}

void ResetWorldBlocks() {
  WorldRecord& w = g_World;
  const int b = WorldBlocksPerRow();
  w.blocksPerRow = b;
  w.blocksPerColumn = b;
  w.blockCount = WorldBlockCount();
  w.blockBytes = w.blockCount * 20;
  w.blocks.assign(static_cast<std::size_t>(w.blockCount), RegionBlock{});
}

namespace {

// The cells the last fill changed. A body marked with the scratch code 0 is
// the only 0 in the world while it is marked, so counting or unmarking it
// needs only these cells instead of a pass over the whole world.
std::vector<int> g_lastFill;

// The values double as indexes into the counters of RaiseLand, so they must stay 0 to 3.
enum Quadrant { QuadNE, QuadSE, QuadSW, QuadNW };

// Cells on a middle line belong to the east and south halves. On a 100 by 100 map (50, 49) is
// north-east and (49, 50) is south-west.
int QuadrantOf(int x, int y) {
  const int hw = Wd() >> 1, hh = Ht() >> 1;
  if (x >= hw) return y < hh ? QuadNE : QuadSE;
  return y >= hh ? QuadSW : QuadNW;
}

}  // namespace

// Holds until the next FloodFillTerrain, which empties the list even when it fills nothing.
// UndoLastFill keeps the list, so the size can still be read after an undo.
int LastFillSize() { return static_cast<int>(g_lastFill.size()); }
void UndoLastFill(int code) {
  for (const int i : g_lastFill) g_World.cells[static_cast<std::size_t>(i)].terrain = code;
}

// Starts from solid mountains and lets a random walk cut plains into them. The last step turns the
// mountains joined to the corner into sea, so the ones left are mainly those the plains enclose.
void RaiseLand(int n) {
  const int W = Wd(), H = Ht();
  for (WorldCell& c : g_World.cells) c.terrain = TerrainMountains;
  int x = Draw() % (W - 4) + 2;
  int y = Draw() % (H - 4) + 2;
  // The counters are 16-bit on purpose: the pulls compare against them.
  std::int16_t counter[4];
  for (std::int16_t& c : counter) c = static_cast<std::int16_t>(n);
  const int hw = W >> 1, hh = H >> 1;
  for (int s = 0; s < n; ++s) {
    int dir = Draw() % 4;
    SkipRandom(dir);
    // Each quadrant's counter falls as the walk visits it, and the lower it is, the more often the
    // walk is turned out of that quadrant. With n 1000 and a counter of 400, draws of 401 to 999
    // do it, about 60 percent. Later pulls override earlier ones.
    if (Draw() % n > counter[QuadSW]) dir = Draw() % 2 == 1 ? 2 : 3;
    if (Draw() % n > counter[QuadNW]) dir = Draw() % 2 == 1 ? 0 : 3;
    if (Draw() % n > counter[QuadNE]) dir = Draw() % 2 == 0 ? 1 : 0;
    if (Draw() % n > counter[QuadSE]) dir = Draw() % 2 == 1 ? 1 : 2;
    // Near the middle lines, and then near the edges, half the turns are redirected: away from the
    // middle and back from the edge. The draw comes after the position test and is skipped when
    // that fails, so swapping the operands would change the whole random sequence.
    if (hh - 5 < y && y < hh && Draw() % 100 < 50) dir = 2;
    if (hw < x && x < hw + 5 && Draw() % 100 < 50) dir = 3;
    if (hh < y && y < hh + 5 && Draw() % 100 < 50) dir = 0;
    if (hw - 5 < x && x < hw && Draw() % 100 < 50) dir = 1;
    if (y > H - 8 && Draw() % 100 < 50) dir = 2;
    if (x < 7 && Draw() % 100 < 50) dir = 3;
    if (y < 7 && Draw() % 100 < 50) dir = 0;
    if (x > W - 8 && Draw() % 100 < 50) dir = 1;
    // The width decides how often long runs occur: with W 60, steps 0 to 59 of each hundred go 1
    // to 3 cells and the other 40 go 1 to 5. From a width of 100 all runs are short.
    const int run = s % 100 < W ? Draw() % 3 + 1 : Draw() % 5 + 1;
    for (int k = 0; k < run; ++k) {
      const int nx = x + DirX[dir], ny = y + DirY[dir];
      // A move into the two-cell margin is refused, but the step still counts and lowers the
      // counter for the cell the walk stands on. The untouched margin is what lets the sea run
      // round the land.
      if (nx >= 2 && nx <= W - 3 && ny >= 2 && ny <= H - 3) {
        x = nx;
        y = ny;
      }
      Terrain(x, y) = TerrainPlain;
      --counter[QuadrantOf(x, y)];
    }
  }
  FloodFillTerrain(0, 0, TerrainMountains, TerrainSea);
}

// A scan-line fill over a stack of 32 spans. When the stack runs deep the
// span just filled is dropped instead of kept, so a fill of a very ragged
// body can stop short; the worlds depend on exactly where it stops.
void FloodFillTerrain(int x0, int y0, int oldCode, int newCode) {
  // The two codes must differ, because a finished cell is recognised only by no longer holding
  // oldCode. A start off the map or on another code fills nothing and leaves a last fill of size
  // 0.
  const int W = Wd(), H = Ht();
  g_lastFill.clear();
  if (!OnWorld(x0, y0) || Terrain(x0, y0) != oldCode) return;
  struct Span {
    // Coordinates are stored in one byte each, so neither side of the map may exceed 256 cells.
    std::uint8_t left, row, right;
  };
  Span stack[32];
  int top = 0;
  stack[0] = {static_cast<std::uint8_t>(x0), static_cast<std::uint8_t>(y0), static_cast<std::uint8_t>(x0)};
  auto isOld = [&](int x, int y) { return Terrain(x, y) == oldCode; };
  auto hasOldNeighbour = [&](const Span& e) {
    for (int x = e.left; x <= e.right; ++x) {
      if (e.row > 0 && isOld(x, e.row - 1)) return true;
      if (e.row + 1 < H && isOld(x, e.row + 1)) return true;
    }
    return false;
  };
  // Pushes a seed next to the top span; false when it has none.
  auto pushSeed = [&]() {
    const Span e = stack[top];
    for (int x = e.left; x <= e.right; ++x) {
      const bool below = e.row + 1 < H && isOld(x, e.row + 1);
      const bool above = e.row > 0 && isOld(x, e.row - 1);
      // The row below is taken before the row above. This order decides which parts a fill that
      // stops short will reach, so it shapes the world.
      if (below || above) {
        const int row = below ? e.row + 1 : e.row - 1;
        stack[++top] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(x)};
        return true;
      }
    }
    return false;
  };
  for (;;) {
    // The top span starts as a single seed cell. It is widened left and then right, and its real
    // ends are written back for the neighbour searches.
    Span& e = stack[top];
    const int y = e.row;
    int x = e.left;
    int left = x;
    for (int i = 0; i < W && x >= 0 && isOld(x, y); ++i, --x) {
      Terrain(x, y) = newCode;
      g_lastFill.push_back(x + y * W);
      left = x;
    }
    int right = e.left;
    for (x = e.left + 1; x < W && isOld(x, y); ++x) {
      Terrain(x, y) = newCode;
      g_lastFill.push_back(x + y * W);
      right = x;
    }
    e.left = static_cast<std::uint8_t>(left);
    e.right = static_cast<std::uint8_t>(right);
    if (top > 0) {
      const int below = top - 1;
      // A span filled at index 30 is dropped and work goes on from index 29, so the 32 entries are
      // never overrun.
      if (below >= 29) {
        top = below;
      } else if (!hasOldNeighbour(stack[below])) {
        // The span below has nothing left to seed, so the new one takes its place, which keeps the
        // stack shallow.
        stack[below] = stack[top];
        top = below;
      }
    }
    if (pushSeed()) continue;
    bool found = false;
    // The top span has no open neighbour, so the search backs down the stack. When even the bottom
    // span yields no seed, the fill is done.
    while (top > 0) {
      --top;
      if (pushSeed()) {
        found = true;
        break;
      }
    }
    if (!found) return;
  }
}

void ReplaceTerrain(int oldCode, int newCode) {
  for (WorldCell& c : g_World.cells)
    if (c.terrain == oldCode) c.terrain = newCode;
}

int CountWorldCells(int code, int flag) {
  int count = 0;
  for (const WorldCell& c : g_World.cells) count += c.terrain == code;
  // Flag 0 asks for whole percent, rounded down: on a 100 by 100 map 2,050 cells give 20. The map
  // needs at least 100 cells, or the divisor would be 0.
  if (flag == 0) return count / (Wd() * Ht() / 100);
  return count;
}

int TerrainExists(int code) {
  for (const WorldCell& c : g_World.cells)
    if (c.terrain == code) return 1;
  return 0;
}

// Does no bounds check, so callers test OnWorld first. Forests, hills and special areas count as
// open too.
int IsOpenGround(int x, int y) {
  const int t = Terrain(x, y);
  return t != TerrainSea && t != TerrainMountains ? 1 : 0;
}

namespace {
FeatureSearchStats g_featureStats;

// The window must match the one DrawFeatureStart draws from, or the give-up decision would be
// wrong.
bool AnyInFeatureWindow(int code) {
  const int W = Wd(), H = Ht();
  for (int j = 5; j < H - 5; ++j)
    for (int i = 5; i < W - 5; ++i)
      if (Terrain(i, j) == code) return true;
  return false;
}

// The start of a feature: drawn inside the window 5 cells off the edges.
// The deluxe search stops after 200 draws and grows from the last cell drawn.
// The standard search draws until the cell has the old code; after 4,096
// misses one exact look says whether the window holds such a cell at all,
// and when it does not the run gives up (the new-game step runs it again).
void DrawFeatureStart(int oldCode, int& x, int& y) {
  const int W = Wd(), H = Ht();
  if constexpr (IsDeluxe) {
    for (int t = 0; t < 200; ++t) {
      x = Draw() % (W - 10) + 5;
      y = Draw() % (H - 10) + 5;
      if (Terrain(x, y) == oldCode) break;
    }
    return;
  }
  ++g_featureStats.searches;
  for (long misses = 0;;) {
    x = Draw() % (W - 10) + 5;
    y = Draw() % (H - 10) + 5;
    if (Terrain(x, y) == oldCode) return;
    ++misses;
    // The equality makes the full scan run once per search. If it finds a cell, drawing goes on up
    // to the hard bound.
    if (misses == FeatureSearchCheckAfter) {
      ++g_featureStats.checked;
      if (!AnyInFeatureWindow(oldCode)) {
        ++g_featureStats.giveUps;
        GiveUpWorld("PlaceWorldFeatures");
      }
    }
    if (misses >= FeatureSearchHardBound) {
      ++g_featureStats.giveUps;
      GiveUpWorld("PlaceWorldFeatures");
    }
  }
}
}  // namespace

const FeatureSearchStats& WorldFeatureSearchStats() { return g_featureStats; }
// Clears the give-up place along with the counts, so a new run does not report an old one.
void ResetWorldFeatureSearchStats() {
  g_featureStats = FeatureSearchStats{};
  g_giveUpPlace = "";
}

// The walk crosses any open ground but changes only cells of the old code, so a patch may hold far
// fewer cells than steps. A blocked move uses up its step in place. The first move comes before
// the first change, so the start cell may keep its code.
int ScatterTerrain(int oldCode, int newCode, int steps) {
  int x = 0, y = 0;
  DrawFeatureStart(oldCode, x, y);
  for (int s = 0; s < steps; ++s) {
    const int dir = Draw() % 4;
    const int nx = x + DirX[dir], ny = y + DirY[dir];
    if (OnWorld(nx, ny) && IsOpenGround(nx, ny)) {
      x = nx;
      y = ny;
    }
    if (Terrain(x, y) == oldCode) Terrain(x, y) = newCode;
  }
  return 1;
}

// Only the start must lie five cells off the edges; the fill itself may run into that rim. Large
// bodies are hit more often because they cover more of the window.
void FillRandomBody(int code, int newCode) {
  const int W = Wd(), H = Ht();
  EndlessSearchGuard guard("FillRandomBody");
  for (;;) {
    const int x = Draw() % (W - 10) + 5;
    const int y = Draw() % (H - 10) + 5;
    if (Terrain(x, y) == code) {
      FloodFillTerrain(x, y, code, newCode);
      return;
    }
    guard.Miss([&] {
      for (int j = 5; j < H - 5; ++j)
        for (int i = 5; i < W - 5; ++i)
          if (Terrain(i, j) == code) return true;
      return false;
    });
  }
}

// This is a sample and not a full survey: the largest body among the random tries. Each fill is
// undone before the next, so the map is unchanged on return.
int LargestBodySize(int code, int tries) {
  int largest = 0;
  for (int t = 0; t < tries; ++t) {
    FillRandomBody(code, TerrainScratch);
    largest = std::max(largest, LastFillSize());
    UndoLastFill(code);
  }
  return largest;
}

void SplitMountainBodies() {
  for (int i = 0; i < 15; ++i) {
    FillRandomBody(TerrainMountains, TerrainScratch);
    // A drawn body below 2 percent of the map becomes basin. On 100 by 100 cells a body of 199
    // gives 1 and is changed, while 200 gives 2 and stays.
    UndoLastFill(LastFillSize() / (Wd() * Ht() / 100) >= 2 ? TerrainMountains : TerrainBasin);
  }
}

namespace {

int CanGrowArea(int x, int y, int dir, int base, int area) {
  const int W = Wd(), H = Ht();
  // At the hard limit the answer is no without a draw, while the wider margin below is tested
  // after the draw. Merging the two tests would shift the random sequence.
  if ((dir == 0 && y == H - 3) || (dir == 1 && x == 2) || (dir == 2 && y == 2) || (dir == 3 && x == W - 3)) return 0;
  if (Draw() % 100 >= 50) return 0;
  if ((dir == 0 && y > H - 6) || (dir == 1 && x < 5) || (dir == 2 && y < 5) || (dir == 3 && x > W - 6)) return 0;
  // Looks two cells ahead and one to each side, so a rim of base terrain stays around the area.
  // Going down from (10, 10) tests x 9 to 11 at y 12.
  const int ax = x + 2 * DirX[dir], ay = y + 2 * DirY[dir];
  for (int k = -1; k <= 1; ++k) {
    const int cx = DirX[dir] == 0 ? ax + k : ax;
    const int cy = DirY[dir] == 0 ? ay + k : ay;
    const int t = Terrain(cx, cy);
    if (t != base && t != area) return 0;
  }
  return 1;
}

int PlaceSeaSpecialArea() { return GrowSpecialArea(TerrainSea, TerrainSeaArea, 300); }

// Marks a mountain body as large as the biggest one sampled with the scratch code and grows the
// area inside it, so the area cannot spread to other mountains. TerrainMountains as kind keeps the
// body as mountains; otherwise the rest of it becomes lake.
int PlaceInlandSpecialArea(int kind) {
  int m;
  do {
    m = LargestBodySize(TerrainMountains, 20);
  } while (m <= 0);
  FillRandomBody(TerrainMountains, TerrainScratch);
  long turns = 0;
  while (LastFillSize() < m) {
    CountTurn(turns, 1000000, "PlaceInlandSpecialArea");
    UndoLastFill(TerrainMountains);
    FillRandomBody(TerrainMountains, TerrainScratch);
  }
  if (kind == TerrainMountains) {
    const int r = GrowSpecialArea(TerrainScratch, TerrainMountainArea, 100);
    ReplaceTerrain(TerrainScratch, TerrainMountains);
    return r == -1 ? -1 : 1;
  }
  if (GrowSpecialArea(TerrainScratch, TerrainLakeArea, 100) == -1) {
    // A failed growth has already turned its cells back to scratch, so this one replacement
    // restores the mountains completely.
    ReplaceTerrain(TerrainScratch, TerrainMountains);
    return -1;
  }
  ReplaceTerrain(TerrainScratch, TerrainLake);
  return 1;
}

}  // namespace

// Returns 1 once the area stands and -1 with its cells turned back to base. It needs a 3 by 3
// block of base with plain two cells from the centre, so the area begins close to land.
int GrowSpecialArea(int base, int area, int steps) {
  const int W = Wd(), H = Ht();
  int x = 0, y = 0;
  bool found = false;
  for (int t = 0; t < 2000 && !found; ++t) {
    x = Draw() % (W - 10) + 5;
    y = Draw() % (H - 10) + 5;
    bool all = true;
    for (int j = -1; j <= 1 && all; ++j)
      for (int i = -1; i <= 1; ++i)
        if (Terrain(x + i, y + j) != base) {
          all = false;
          break;
        }
    found = all && (Terrain(x, y + 2) == TerrainPlain || Terrain(x, y - 2) == TerrainPlain || Terrain(x + 2, y) == TerrainPlain ||
                    Terrain(x - 2, y) == TerrainPlain);
  }
  if (!found) return -1;
  Terrain(x, y) = area;
  for (int s = 0; s < steps; ++s) {
    const int dir = Draw() % 4;
    if (CanGrowArea(x, y, dir, base, area)) {
      x += DirX[dir];
      y += DirY[dir];
      Terrain(x, y) = area;
    }
  }
  // Counts the code over the whole map and demands ten cells. A failure likewise turns back each
  // cell with that code, so an area code should be used for one area at a time.
  if (CountWorldCells(area, 1) >= 10) return 1;
  ReplaceTerrain(area, base);
  return -1;
}

// The mountain share is taken before anything grows. From 20 percent the world gets sea, lake and
// mountain areas; below that it gets the sea area and one of the other two at random. Passing
// TerrainSea asks for the lake.
int PlaceSpecialAreas(int) {
  const int p = CountWorldCells(TerrainMountains, 0);
  if (PlaceSeaSpecialArea() == -1) return -1;
  int last;
  if (p >= 20) {
    if (PlaceInlandSpecialArea(TerrainSea) == -1) return -1;
    last = PlaceInlandSpecialArea(TerrainMountains);
  } else {
    last = Draw() % 100 < 50 ? PlaceInlandSpecialArea(TerrainSea) : PlaceInlandSpecialArea(TerrainMountains);
  }
  return last == -1 ? -1 : 1;
}

// Each blob starts from a fresh draw and changes plain cells only, so blobs never overwrite
// earlier forests or hills.
int ScatterPeaks(int blobs, int steps) {
  for (int i = 0; i < blobs; ++i) ScatterTerrain(TerrainPlain, TerrainPatches, steps);
  return 1;
}

int ScatterForests(int blobs, int steps) {
  for (int i = 0; i < blobs; ++i) ScatterTerrain(TerrainPlain, TerrainForest, steps);
  return 1;
}

int ScatterHills(int blobs, int steps) {
  for (int i = 0; i < blobs; ++i) ScatterTerrain(TerrainPlain, TerrainHills, steps);
  return 1;
}

void AddFoothills(int difficulty) {
  const int W = Wd(), H = Ht();
  // Difficulty 0 gives 70 percent and 1 gives 86; from 2 the value is 102, so each plain cell
  // passes.
  const int chance = 16 * difficulty + 70;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (Terrain(x, y) != TerrainPlain) continue;
      // The draw is made for each plain cell before its neighbours are checked, so the random
      // sequence depends on the number of plain cells, not on the mountains.
      if (Draw() % 100 >= chance) continue;
      bool nearMountain = false;
      for (int j = -1; j <= 1 && !nearMountain; ++j)
        for (int i = -1; i <= 1; ++i)
          if ((i || j) && OnWorld(x + i, y + j) && Terrain(x + i, y + j) == TerrainMountains) {
            nearMountain = true;
            break;
          }
      // Changing cells during the scan is harmless, because only mountains count as neighbours and
      // new hills do not spread further.
      if (nearMountain) Terrain(x, y) = TerrainHills;
    }
}
