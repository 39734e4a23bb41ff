// Blocks of 10 x 10 cells: their classes, peninsulas, islands and bays,
// terrain kinds, the regions they form and the regions' names.

#include <cstring>

#include "world/common/RandomName.h"
#include "world/gen/world/WorldGenInternal.h"

namespace {

// Area counters by land class: 0 lakes, 1 mountains, 2 forest, 3 basins,
// 4 plains, 5 sea. Some rules lower a counter before asking for dominance.
int g_area[6];
// Entry a stands for terrain code a + 3. PrepareSpecialAreaLooks fills it and TakeSpecialAreaLook
// uses it up.
bool g_areaAvailable[3];

// Codes answering -1 are counted nowhere, so the six counters can add up to less than the area.
int LandClass(int code) {
  switch (code) {
    case 1: case 5: return 0;
    case TerrainMountainArea: case TerrainMountains: case TerrainHills: return 1;
    case TerrainForest: return 2;
    case TerrainBasin: case TerrainDesert: return 3;
    case TerrainPlain: case TerrainPatches: return 4;
    case TerrainSeaArea: case TerrainSea: return 5;
    default: return -1;
  }
}

// Overwrites g_area, so a count must be used before the next one. The square has to lie on the
// world, as Terrain checks no range.
void CountTerrainInArea(int x, int y, int n) {
  for (int& c : g_area) c = 0;
  for (int j = y; j < y + n; ++j)
    for (int i = x; i < x + n; ++i) {
      const int c = LandClass(Terrain(i, j));
      if (c >= 0) ++g_area[c];
    }
}

// Sea is left out of the comparison and a tie still counts as dominant, so several classes can be
// dominant at once.
bool IsDominantTerrain(int c) {
  for (int k = 0; k < 5; ++k)
    if (g_area[k] > g_area[c]) return false;
  return true;
}

int Rows() { return g_World.blocksPerColumn; }
int Cols() { return g_World.blocksPerRow; }
RegionBlock& Block(int x, int y) { return g_World.blocks[static_cast<std::size_t>(x + y * Cols())]; }

// Off the map reads as sea (5), which lets the ring tests run over the edge and treats the border
// as open water.
int BlockClassAt(int x, int y) {
  if (x < 0 || y < 0 || x >= Cols() || y >= Rows()) return 5;
  return Block(x, y).blockClass;
}

void ReplaceBlockClass(int oldClass, int newClass) {
  for (RegionBlock& b : g_World.blocks)
    if (b.blockClass == oldClass) b.blockClass = newClass;
}

// The dominance rules shared by the classing of blocks and of lone coasts.
int DominantClass() {
  // Later tests overrule earlier ones, so ties go to basins, then plains, lakes, forest and
  // mountains. With 30 forest and 30 plains cells c becomes 4, then 6. If all five counters are 0,
  // all tie and the answer is 2.
  int c = 0;
  if (IsDominantTerrain(1)) c = 0;
  if (IsDominantTerrain(2)) c = 4;
  if (IsDominantTerrain(0)) c = 1;
  if (IsDominantTerrain(4)) c = 6;
  if (IsDominantTerrain(3)) c = 2;
  return c;
}

void ClassifyBlocks() {
  for (int y = 0; y < Rows(); ++y)
    for (int x = 0; x < Cols(); ++x) {
      CountTerrainInArea(10 * x, 10 * y, 10);
      int c;
      if (g_area[5] < 50) {
        // Mountains must lead clearly to win: 40 mountain cells against 30 plains drop to 24, and
        // the block becomes plains.
        if (g_area[1] > 20) g_area[1] -= 16;
        c = DominantClass();
        // From 16 cells on, basins or lakes take the block whatever dominates. Lakes are tested
        // last and win when both reach that.
        if (g_area[3] > 15) c = 2;
        if (g_area[0] > 15) c = 1;
      } else {
        // 50 to 89 sea cells make a coast (7), 90 or more open sea (5).
        c = g_area[5] < 90 ? 7 : 5;
      }
      Block(x, y).blockClass = c;
    }
}

bool IsBlockSquareOpen(int x, int y) {
  return BlockClassAt(x, y) != 5 && BlockClassAt(x + 1, y) != 5 && BlockClassAt(x, y + 1) != 5 &&
         BlockClassAt(x + 1, y + 1) != 5;
}

// The ring around a 2 x 2 square, clockwise from the top-left. The
// bottom-right corner stands twice and the block below the square's
// left column is never looked at: peninsulas are found as they always were.
bool IsPeninsulaRing(int x, int y) {
  const int ring[12][2] = {{x - 1, y - 1}, {x, y - 1},     {x + 1, y - 1}, {x + 2, y - 1},
                           {x + 2, y},     {x + 2, y + 1}, {x + 2, y + 2}, {x + 2, y + 2},
                           {x + 1, y + 2}, {x - 1, y + 2}, {x - 1, y + 1}, {x - 1, y}};
  // Each start covers three sides of the ring and leaves the fourth free to join the land: 1
  // leaves the left side open, 10 the bottom, 7 the right and 4 the top.
  for (const int s : {1, 10, 7, 4}) {
    bool all = true;
    for (int k = 0; k < 8 && all; ++k) {
      const int* p = ring[(s + k) % 12];
      all = BlockClassAt(p[0], p[1]) == 5;
    }
    if (all) return true;
  }
  return false;
}

void MarkPeninsulas() {
  for (int y = 0; y <= Rows() - 2; ++y)
    for (int x = 0; x <= Cols() - 2; ++x)
      if (IsBlockSquareOpen(x, y) && IsPeninsulaRing(x, y)) {
        // Only blocks that are not sea change, and class 3 is not sea either, so overlapping
        // squares can all be marked and the scan order does not matter.
        Block(x, y).blockClass = 3;
        Block(x + 1, y).blockClass = 3;
        Block(x, y + 1).blockClass = 3;
        Block(x + 1, y + 1).blockClass = 3;
      }
}

bool IsLandClass(int c) { return c == 0 || c == 1 || c == 2 || c == 4 || c == 6; }

// Looks at all eight neighbours. Coasts (7) and blocks already marked 3 are tolerated; only the
// classes of IsLandClass spoil it.
bool IsSeaSurrounded(int x, int y) {
  for (int i = x - 1; i <= x + 1; ++i)
    if (IsLandClass(BlockClassAt(i, y - 1)) || IsLandClass(BlockClassAt(i, y + 1))) return false;
  for (int j = y - 1; j <= y + 1; ++j)
    if (IsLandClass(BlockClassAt(x - 1, j)) || IsLandClass(BlockClassAt(x + 1, j))) return false;
  return true;
}

// The island test counts the cells of the square at the block's own
// indices, not of the block; the islands found depend on that.
bool IsIslandRing(int x, int y) {
  const int ring[8][2] = {{x - 1, y - 1}, {x, y - 1},     {x + 1, y - 1}, {x + 1, y},
                          {x - 1, y + 1}, {x, y + 1},     {x + 1, y + 1}, {x - 1, y}};
  for (const int s : {1, 7, 5, 3}) {
    bool all = true;
    for (int k = 0; k < 5 && all; ++k) {
      const int* p = ring[(s + k) % 8];
      all = BlockClassAt(p[0], p[1]) == 5;
    }
    if (!all) continue;
    CountTerrainInArea(x, y, 10);
    if (g_area[5] < 40) return true;
  }
  return false;
}

void MarkIslands() {
  for (int y = 0; y < Rows(); ++y)
    for (int x = 0; x < Cols(); ++x)
      if (Block(x, y).blockClass == 7 && IsSeaSurrounded(x, y) && IsIslandRing(x, y)) Block(x, y).blockClass = 3;
}

// Handles coasts with no coast directly beside them. Such blocks never touch each other, so
// changing them in place does not affect later ones.
void ResolveLoneCoasts() {
  for (int y = 0; y < Rows(); ++y)
    for (int x = 0; x < Cols(); ++x) {
      if (Block(x, y).blockClass != 7) continue;
      if (BlockClassAt(x - 1, y) == 7 || BlockClassAt(x, y - 1) == 7 || BlockClassAt(x + 1, y) == 7 ||
          BlockClassAt(x, y + 1) == 7)
        continue;
      CountTerrainInArea(x, y, 10);
      if (g_area[5] >= 60) {
        const bool open = BlockClassAt(x + 1, y) == 5 || BlockClassAt(x - 1, y) == 5 || BlockClassAt(x, y + 1) == 5 ||
                          BlockClassAt(x, y - 1) == 5;
        // Water touching open sea joins it; otherwise it becomes an enclosed bay (8). The map edge
        // counts as sea here.
        Block(x, y).blockClass = open ? 5 : 8;
      } else {
        if (g_area[1] > 16) g_area[1] -= 8;
        Block(x, y).blockClass = DominantClass();
      }
    }
}

// Separates the sea joined to the map edge from enclosed water, using class 10 as a temporary
// mark. Sea more than three blocks in from every edge is never reached and ends as 8.
void MarkBorderSea() {
  const int cols = Cols(), rows = Rows();
  auto markEdge = [](RegionBlock& b) {
    if (b.blockClass == 5) b.blockClass = 10;
  };
  for (int x = 0; x < cols; ++x) markEdge(Block(x, 0));
  for (int x = cols - 1; x >= 0; --x) markEdge(Block(x, rows - 1));
  for (int y = 0; y < rows; ++y) markEdge(Block(0, y));
  for (int y = rows - 1; y >= 0; --y) markEdge(Block(cols - 1, y));
  auto spread = [](int x, int y, int ax, int ay, int bx, int by, int cx, int cy) {
    if (BlockClassAt(x, y) != 5) return;
    if (BlockClassAt(ax, ay) == 10 || BlockClassAt(bx, by) == 10 || BlockClassAt(cx, cy) == 10)
      Block(x, y).blockClass = 10;
  };
  // A row is walked in one direction, so the mark runs far that way but only one block the other
  // way per pass; the repeats make up for it.
  for (int pass = 0; pass < 10; ++pass)
    for (int i = 1; i <= 3 && i < cols - i; ++i) {
      for (int x = i; x <= cols - i - 1; ++x) spread(x, i, x, i - 1, x - 1, i, x + 1, i);
      const int b = rows - i - 1;
      for (int x = i; x <= cols - i - 1; ++x) spread(x, b, x, b + 1, x - 1, b, x + 1, b);
      for (int y = i; y <= rows - i - 1; ++y) spread(i, y, i - 1, y, i, y - 1, i, y + 1);
      const int r = cols - i - 1;
      for (int y = i; y <= rows - i - 1; ++y) spread(r, y, r + 1, y, r, y - 1, r, y + 1);
    }
  // The order matters: turning 10 back into 5 first would make the border sea a bay as well.
  ReplaceBlockClass(5, 8);
  ReplaceBlockClass(10, 5);
}

void SetBlockTerrainKinds(int basinRule) {
  for (RegionBlock& b : g_World.blocks) {
    switch (b.blockClass) {
      case 0: b.kind = 6; break;
      case 1: b.kind = 3; break;
      case 2: b.kind = basinRule == 1 ? 5 : 4; break;
      case 3: case 5: case 7: b.kind = 2; break;
      case 4: b.kind = 1; break;
      case 6: b.kind = 0; break;
      // Class 8 lands here and keeps the kind that BuildRegions' reset gave it.
      default: break;
    }
  }
}

// Grows a region of equal class from (x, y), gives it name k and returns its size in blocks.
// Returns 0 for sea, which shares the fixed name 3, and for blocks already claimed. Class 10 marks
// the region being grown, so the caller must turn it into 11 before the next call, or the old
// region would spread as well.
int AssignRegion(int x, int y, int k) {
  RegionBlock& start = Block(x, y);
  if (start.blockClass >= 10) return 0;
  if (start.blockClass == 5) {
    start.nameIndex = 3;
    return 0;
  }
  const int c = start.blockClass;
  start.blockClass = 10;
  start.nameIndex = k;
  int count = 1;
  const int cols = Cols(), rows = Rows();
  // Growth to the right and down can run through in one sweep, but left and up gain one step per
  // sweep. Blocks not reached after 16 sweeps start a region of their own.
  for (int sweep = 0; sweep < 16; ++sweep)
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < cols; ++i) {
        if (Block(i, j).blockClass != 10) continue;
        const int nb[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
        for (const auto& p : nb) {
          if (p[0] < 0 || p[1] < 0 || p[0] >= cols || p[1] >= rows) continue;
          RegionBlock& b = Block(p[0], p[1]);
          if (b.blockClass != c) continue;
          b.blockClass = 10;
          b.nameIndex = k;
          ++count;
        }
      }
  return count;
}

const char* RegionSuffix(int basinRule, int c, int size) {
  switch (c) {
    case 0: return size == 1 ? "山" : size <= 3 ? "山地" : "山塊";
    case 1: return "湖畔";
    case 2:
      if (basinRule == 1) return "砂漠";
      if (size > 1) return "湿地帯";
      // The only suffix that costs a draw; adding or dropping one would shift every name after it.
      return Draw() % 100 < 50 ? "の沼" : "湖畔";
    case 3: return "半島";
    case 4: return "の森";
    case 6: return size == 1 ? "の地" : size == 2 ? "の原" : size == 3 ? "の草原" : "の平原";
    case 7: return "海岸";
    case 8: return "湾";
    default: return "";
  }
}

char* RegionName(int k) { return g_World.regionNames[k]; }

// Compares just 12 bytes. A random part of six characters fills them all, while one of three
// leaves room for suffix bytes, so short names can also differ by suffix.
bool RegionNameClashes(int k) {
  for (int i = 0; i < RegionNameCount; ++i)
    if (i != k && std::memcmp(RegionName(i), RegionName(k), 12) == 0) return true;
  return false;
}

}  // namespace

// Order matters. Blocks are classed and islands found while lakes still count as lakes; afterwards
// those cells count as sea, which ResolveLoneCoasts sees. Kinds come last, from the final classes.
void BuildRegions(int basinRule) {
  for (RegionBlock& b : g_World.blocks) b = RegionBlock{};
  ClassifyBlocks();
  MarkPeninsulas();
  MarkIslands();
  ReplaceTerrain(TerrainLake, TerrainSea);
  ReplaceTerrain(TerrainBasin, basinRule == 1 ? TerrainDesert : TerrainSea);
  ResolveLoneCoasts();
  MarkBorderSea();
  SetBlockTerrainKinds(basinRule);
}

// Runs once after BuildRegions, because it uses up the block classes: claimed blocks end as 11.
// Returns -1 as soon as the name table is full, on which RaiseTerrain raises new land.
int NameRegions(int basinRule) {
  std::memset(g_World.regionNames, 0, sizeof g_World.regionNames);
  const char* fixedSuffix[4] = {"島", "の秘境", "島", "海沿岸"};
  for (int i = 0; i < 4; ++i) {
    const int n = Draw() % 4 + 3;
    RandomName(RegionName(i), 0, n);
    std::memcpy(RegionName(i) + 2 * n, fixedSuffix[i], std::strlen(fixedSuffix[i]));
  }
  int k = 4;
  for (int y = 0; y < Rows(); ++y)
    for (int x = 0; x < Cols(); ++x) {
      // Read before AssignRegion overwrites the class, as the suffix depends on it.
      const int c = Block(x, y).blockClass;
      const int s = AssignRegion(x, y, k);
      if (s == 0) continue;
      std::memset(RegionName(k), 0, RegionNameSize);
      const int n = Draw() % 4 + 3;
      const char* suffix = RegionSuffix(basinRule, c, s);
      // The suffix goes in behind the 2 * n bytes of the random part, so retries need only redraw
      // that part and its length stays fixed.
      std::memcpy(RegionName(k) + 2 * n, suffix, std::strlen(suffix));
      ReplaceBlockClass(10, 11);
      RandomName(RegionName(k), 0, n);
      long turns = 0;
      while (RegionNameClashes(k)) {
        CountTurn(turns, 100000, "NameRegions");
        RandomName(RegionName(k), 0, n);
      }
      if (++k == RegionNameCount) return -1;
    }
  return 1;
}

int BlockKindExists(int kind) {
  for (const RegionBlock& b : g_World.blocks)
    if (b.kind == kind) return 1;
  return 0;
}

// Must run before TakeSpecialAreaLook; 255 stays as the look of an area that is never taken.
void PrepareSpecialAreaLooks() {
  for (int a = 0; a < 3; ++a) {
    g_areaAvailable[a] = TerrainExists(a + 3) != 0;
    g_World.specialAreaLook[a] = 255;
  }
}

// Hands out each existing area once, in random order. Returns -1 when none is left, with area and
// look untouched. That check also ensures the draw loop below can end.
int TakeSpecialAreaLook(int& area, int& look) {
  if (!g_areaAvailable[0] && !g_areaAvailable[1] && !g_areaAvailable[2]) return -1;
  int a;
  do {
    a = Draw() % 3;
  } while (!g_areaAvailable[a]);
  look = Draw() % 2 + TerrainForest;
  g_areaAvailable[a] = false;
  g_World.specialAreaLook[a] = look;
  area = a + 3;
  return 1;
}
