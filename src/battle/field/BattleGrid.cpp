/*
 * Builds the terrain and exits of a battlefield and answers questions about its cells.
 * BuildBattlefield seeds a private random generator from the place, floor and map position already
 * stored in g_BattleGrid, so the same spot yields the same field for the same data. It scatters
 * obstacles over a grid marked unreachable, floods it to find the free area, and retries until
 * that area joins the sides. The order and number of random draws decide the result, so adding or
 * dropping a draw changes the fields.
 */
#include "battle/field/BattleGrid.h"

#include <algorithm>
#include <cstring>

#include "world/records/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/maps/WorldTiles.h"
#include "world/state/PlaceQueries.h"

BattleGrid g_BattleGrid;

namespace {
constexpr std::uint32_t LcgMultiplier = 1103515245u;
constexpr std::uint32_t LcgIncrement = 12345u;
constexpr double FieldRandomScale = 3.0518416338339375e-05;  // 1 / 32767.1
constexpr int MaxBigObstacles = 5;
constexpr int BigObstacleCells = 4;
constexpr int ConnectivityTryLimit = 10000;

// Index of the last attempt made: 0 when the first layout was accepted or no layout was drawn.
int g_LastRetries = 0;

bool InGrid(int column, int row) { return column >= 0 && column < GridSide && row >= 0 && row < GridSide; }
std::uint8_t& TerrainCell(int column, int row) { return g_BattleGrid.terrain[row * GridSide + column]; }
bool NearBig(int column, int row) {
  return IsNearTerrain(column, row, TerrainBigObstacleCorner) || IsNearTerrain(column, row, TerrainBigObstacle);
}

// Takes row before column, the reverse of TerrainCell. The corner must not lie in the last row or
// column, because the cells right of and below it are read.
bool SquareFree(int row, int column) {
  return TerrainCell(column, row) == TerrainUnreachable && TerrainCell(column + 1, row) == TerrainUnreachable &&
         TerrainCell(column, row + 1) == TerrainUnreachable && TerrainCell(column + 1, row + 1) == TerrainUnreachable;
}

void PutBig(int row, int column) {
  TerrainCell(column, row) = TerrainBigObstacleCorner;
  TerrainCell(column + 1, row) = TerrainBigObstacle;
  TerrainCell(column, row + 1) = TerrainBigObstacle;
  TerrainCell(column + 1, row + 1) = TerrainBigObstacle;
}

// Places one 2 x 2 block at a drawn corner; after DrawMissLimit misses the
// first free corner in row-major order, or none. True when placed.
bool PlaceBigObstacle() {
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    // The draw includes 15, which the remainder turns into 0, so corners run 0 to 14 and 0 comes
    // up twice as often. The block then still fits in the grid.
    const int row = static_cast<int>(FieldRandom(15, 0) % 15);
    const int column = static_cast<int>(FieldRandom(15, 0) % 15);
    if (SquareFree(row, column)) {
      PutBig(row, column);
      return true;
    }
  }
  for (int row = 0; row < GridSide - 1; ++row)
    for (int column = 0; column < GridSide - 1; ++column)
      if (SquareFree(row, column)) {
        PutBig(row, column);
        return true;
      }
  return false;
}

// Turns one small obstacle back at a drawn cell; after DrawMissLimit misses
// the first in row-major order. False when none is left.
bool RemoveSmallObstacle() {
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    const int row = static_cast<int>(FieldRandom(16, 0) & 15);
    const int column = static_cast<int>(FieldRandom(16, 0) & 15);
    if (TerrainCell(column, row) == TerrainSmallObstacle) {
      // Back to unreachable rather than free: this runs before the flood fill, which only spreads
      // through unreachable cells.
      TerrainCell(column, row) = TerrainUnreachable;
      return true;
    }
  }
  for (std::uint8_t& t : g_BattleGrid.terrain)
    if (t == TerrainSmallObstacle) {
      t = TerrainUnreachable;
      return true;
    }
  return false;
}

}  // namespace

// Clears the place, map position and random state as well, so it has to come before those are set
// for a new battle.
void ClearBattleGrid() { std::memset(static_cast<void*>(&g_BattleGrid), 0, sizeof g_BattleGrid); }

// Draws a whole number between a and b, both included and in either order. The scale keeps the
// fraction just below 1, so the upper end is reachable but never exceeded: for 15 and 0 the
// largest draw gives 16 * 0.999997, cut to 15.
std::uint32_t FieldRandom(std::uint32_t a, std::uint32_t b) {
  g_BattleGrid.randomState = g_BattleGrid.randomState * LcgMultiplier + LcgIncrement;
  const std::uint32_t v = (g_BattleGrid.randomState >> 16) & 0x7fff;
  // The state has already advanced, so a draw with equal bounds still uses up one number.
  if (a == b) return b;
  const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
  const double span = static_cast<double>(hi - lo) + 1.0;
  return lo + static_cast<std::uint32_t>(span * (static_cast<double>(v) * FieldRandomScale));
}

// Discards battlefieldSkip draws, so that game header value also shapes the fields.
void WarmUpFieldRandom(std::uint32_t seed) {
  g_BattleGrid.randomState = seed;
  for (int i = 0; i < g_GameHeader.battlefieldSkip; ++i) FieldRandom(1, 0);
}

// Packs one byte each, place highest and x lowest: place 2, floor 1, y 3, x 4 give 0x02010304.
// Values above 255 run into the byte above.
std::uint32_t BattlefieldSeed(std::int32_t placeIndex, std::int32_t floor, std::int32_t y, std::int32_t x) {
  std::uint32_t seed = static_cast<std::uint32_t>(placeIndex);
  seed = (seed << 8) | static_cast<std::uint32_t>(floor);
  seed = (seed << 8) | static_cast<std::uint32_t>(y);
  seed = (seed << 8) | static_cast<std::uint32_t>(x);
  return seed;
}

// Ranges by tile: 20 to 45, 0 to 25, 15 to 40, and 5 to 25 for the rest or a position off the map.
// Exactly one number is drawn on each path.
int WorldObstacleBudget() {
  const int x = g_BattleGrid.mapX, y = g_BattleGrid.mapY;
  const bool known = x >= 0 && y >= 0 && x < g_World.width && y < g_World.height &&
                     static_cast<std::size_t>(x + y * g_World.width) < g_World.cells.size();
  if (known && IsTileIn1To16(x, y)) return static_cast<int>(FieldRandom(26, 0) % 26) + 20;
  if (known && IsTileIn17To32(x, y)) return static_cast<int>(FieldRandom(26, 0) % 26);
  if (known && IsTileIn33To48(x, y)) return static_cast<int>(FieldRandom(26, 0) % 26) + 15;
  return static_cast<int>(FieldRandom(21, 0) % 21) + 5;
}

// Gives 0 to 20 for dungeon class 1 and 5 to 25 otherwise, including when the index matches no
// dungeon.
int DungeonObstacleBudget() {
  int dungeonClass = -1;
  const int index = g_BattleGrid.placeIndex;
  if (index >= 0 && index < static_cast<int>(g_ScenarioHeader.dungeons.size()))
    dungeonClass = g_ScenarioHeader.dungeons[static_cast<std::size_t>(index)].dungeonClass;
  const int budget = static_cast<int>(FieldRandom(21, 0) % 21);
  return dungeonClass == 1 ? budget : budget + 5;
}

// Lays out one attempt and returns the number of obstacles, a 2 x 2 block counting as one. It
// starts from unreachable cells, not free ones, because CheckFieldConnectivity later turns the
// reachable part free.
int PlaceObstacles(int budget) {
  std::memset(g_BattleGrid.terrain, TerrainUnreachable, sizeof g_BattleGrid.terrain);
  if (budget <= 0) return 0;
  int blocks = 0;
  if (budget >= BigObstacleCells) {
    // The number of blocks is drawn from 1 to m, and each costs four cells of budget. A budget of
    // 22 gives m = 5; with n = 3 there are 10 left for small obstacles.
    const int m = std::min(budget / BigObstacleCells, MaxBigObstacles);
    const int n = static_cast<int>(FieldRandom(static_cast<std::uint32_t>(m), 0) % static_cast<std::uint32_t>(m)) + 1;
    for (int i = 0; i < n; ++i) blocks += PlaceBigObstacle();
    budget -= BigObstacleCells * n;
  }
  int small = 0;
  for (int row = 0; row < GridSide; row += 2)
    for (int column = 0; column < GridSide; column += 2) {
      // Small obstacles keep at least one cell away from blocks, diagonals included. Skipping here
      // also skips the draws for this position.
      if (NearBig(column, row)) continue;
      // One of three equally likely values, so about a third of these positions get an obstacle.
      if (FieldRandom(2, 0) == 1) {
        TerrainCell(column, row) = TerrainSmallObstacle;
        ++small;
      }
      static constexpr int Dx[3] = {1, 0, 1}, Dy[3] = {0, 1, 1};
      // The value 3 wraps to 0, so the cell to the right is chosen about half the time and the
      // other two about a quarter each.
      const std::uint32_t f = FieldRandom(3, 0) % 3;
      const int c = column + Dx[f], r = row + Dy[f];
      if (InGrid(c, r) && !NearBig(c, r)) {
        // A neighbour already made an obstacle is not counted twice.
        if (TerrainCell(c, r) != TerrainSmallObstacle) ++small;
        TerrainCell(c, r) = TerrainSmallObstacle;
      }
    }
  const int remaining = std::max(budget, 0);
  // The pass above ignores the budget, so the surplus is taken away at random afterwards. With 10
  // allowed and 70 placed, 60 are removed.
  for (int excess = small - remaining; excess > 0; --excess) {
    if (!RemoveSmallObstacle()) break;
    --small;
  }
  return blocks + small;
}

// Spreads over the four direct neighbours, never diagonally. Equal codes are refused because
// filled cells would then keep matching and the loop would not end.
void FloodFillTerrain(int column, int row, std::uint8_t from, std::uint8_t to) {
  if (!InGrid(column, row) || from == to) return;
  int stack[GridCells * 4 + 1];
  int top = 0;
  if (TerrainCell(column, row) == from) TerrainCell(column, row) = to;
  // The start is pushed even when it does not hold the from code, so a fill begun on an obstacle
  // still spreads from its neighbours.
  stack[top++] = row * GridSide + column;
  while (top > 0) {
    const int cell = stack[--top];
    const int c = cell % GridSide, r = cell / GridSide;
    static constexpr int Dx[4] = {-1, 1, 0, 0}, Dy[4] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
      const int nc = c + Dx[d], nr = r + Dy[d];
      if (!InGrid(nc, nr) || TerrainCell(nc, nr) != from) continue;
      // Marked before it is pushed, so no cell is stacked again and the stack cannot overflow.
      TerrainCell(nc, nr) = to;
      stack[top++] = nr * GridSide + nc;
    }
  }
}

// Tries each cell of the top row as a start and accepts the first area that touches the west, east
// and south sides. On success that area stays marked free and closed-off pockets stay unreachable.
int CheckFieldConnectivity() {
  for (int start = 0; start < GridSide; ++start) {
    FloodFillTerrain(start, 0, TerrainUnreachable, TerrainFree);
    bool west = false, east = false, south = false;
    for (int i = 0; i < GridSide; ++i) {
      west = west || TerrainCell(0, i) == TerrainFree;
      east = east || TerrainCell(GridSide - 1, i) == TerrainFree;
      south = south || TerrainCell(i, GridSide - 1) == TerrainFree;
    }
    if (west && east && south) return 1;
    // Undoes the failed fill, so the next start is judged by its own area only.
    for (std::uint8_t& t : g_BattleGrid.terrain)
      if (t == TerrainFree) t = TerrainUnreachable;
  }
  return 0;
}

namespace {
using PassableTest = bool (*)(int x, int y);

void SetExits(int x, int y, PassableTest passable) {
  // Exits are stored in the order up, left, right, down.
  static constexpr int Dx[ExitSideCount] = {0, -1, 1, 0}, Dy[ExitSideCount] = {-1, 0, 0, 1};
  for (int s = 0; s < ExitSideCount; ++s) g_BattleGrid.exits[s] = passable(x + Dx[s], y + Dy[s]) ? 1 : 0;
}

// The passable test is a plain function pointer, so its lambda cannot capture anything.
// SetDungeonExits passes dungeon and floor through these two instead, and must set them before
// calling SetExits.
int g_ExitDungeon = 0, g_ExitFloor = 0;
const FloorRecord* ExitFloor() {
  if (g_ExitDungeon < 0 || g_ExitDungeon >= static_cast<int>(g_ScenarioHeader.dungeons.size())) return nullptr;
  const auto& floors = g_ScenarioHeader.dungeons[static_cast<std::size_t>(g_ExitDungeon)].floors;
  return g_ExitFloor >= 0 && g_ExitFloor < static_cast<int>(floors.size()) ? &floors[static_cast<std::size_t>(g_ExitFloor)]
                                                                           : nullptr;
}
}  // namespace

void SetWorldExits(int x, int y) {
  SetExits(x, y, [](int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= g_World.width || cy >= g_World.height) return false;
    if (static_cast<std::size_t>(cx + cy * g_World.width) >= g_World.cells.size()) return false;
    const int tile = g_World.At(cx, cy).tile;
    // Tiles 49 to 111 block the way; a neighbour off the map does so too.
    return !(tile >= 49 && tile <= 111);
  });
}

void SetTownExits(int x, int y) {
  SetExits(x, y, [](int cx, int cy) {
    // The town comes from the stored place index, which therefore has to be set first.
    const TownRecord* town = TownRecordAt(g_BattleGrid.placeIndex);
    if (town == nullptr || cx < 0 || cy < 0 || cx >= town->width || cy >= town->height) return false;
    const std::size_t i = static_cast<std::size_t>(cx + cy * town->width);
    if (i >= town->cells.size()) return false;
    const int type = town->cells[i].type;
    return type != 0 && type != 2;
  });
}

void SetDungeonExits(int dungeon, int floor, int x, int y) {
  g_ExitDungeon = dungeon;
  g_ExitFloor = floor;
  SetExits(x, y, [](int cx, int cy) {
    const FloorRecord* f = ExitFloor();
    if (f == nullptr || cx < 0 || cy < 0 || cx >= f->head.width || cy >= f->head.height) return false;
    const std::size_t i = static_cast<std::size_t>(cx + cy * f->head.width);
    if (i >= f->cells.size()) return false;
    // The edition's own numbers: the standard edition numbers its passages
    // one lower, so an opened passage there is 7 and a hidden one 5.
    const int type = f->cells[i].type;
    return !IsBlockedCellType(type) && type != CellExitDoor;
  });
}

// Needs place, floor and map position in g_BattleGrid beforehand. Returns the obstacle count and
// also fills in the exits; towns get an open field without any draws.
int BuildBattlefield(int kind) {
  const auto fieldKind = static_cast<std::uint8_t>(kind);
  const std::uint32_t seed =
      BattlefieldSeed(g_BattleGrid.placeIndex, g_BattleGrid.floor, g_BattleGrid.mapY, g_BattleGrid.mapX);
  g_BattleGrid.randomState = seed;
  std::memset(g_BattleGrid.terrain, TerrainFree, sizeof g_BattleGrid.terrain);
  g_LastRetries = 0;
  int count = 0;
  if (fieldKind != FieldKindTown) {
    WarmUpFieldRandom(seed);
    // Drawn once, so all attempts share the same budget.
    const int budget = fieldKind == FieldKindWorld ? WorldObstacleBudget() : DungeonObstacleBudget();
    bool crossable = false;
    // The generator is not reseeded between attempts; it runs on, which is why the next layout
    // differs.
    for (int attempt = 0; attempt < ConnectivityTryLimit && !crossable; ++attempt) {
      count = PlaceObstacles(budget);
      crossable = CheckFieldConnectivity() != 0;
      g_LastRetries = attempt;
    }
    // After the last failed attempt the field is left fully open, so a battle can always be
    // crossed.
    if (!crossable) {
      std::memset(g_BattleGrid.terrain, TerrainFree, sizeof g_BattleGrid.terrain);
      count = 0;
    }
  }
  const int x = g_BattleGrid.mapX, y = g_BattleGrid.mapY;
  if (fieldKind == FieldKindWorld) SetWorldExits(x, y);
  else if (fieldKind == FieldKindTown) SetTownExits(x, y);
  else SetDungeonExits(g_BattleGrid.placeIndex, g_BattleGrid.floor, x, y);
  return count;
}

int LastBattlefieldRetries() { return g_LastRetries; }

// --- terrain queries -----------------------------------------------------------------

std::uint8_t TerrainAt(int row, int column) { return InGrid(column, row) ? TerrainCell(column, row) : TerrainUnreachable; }
// A cell outside the grid reads as unreachable, so callers need no range check.
std::uint8_t TerrainAtIndex(int cell) {
  return cell >= 0 && cell < GridCells ? g_BattleGrid.terrain[cell] : TerrainUnreachable;
}

int IsNearTerrain(int column, int row, std::uint8_t code) {
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if (InGrid(column + dc, row + dr) && TerrainCell(column + dc, row + dr) == code) return 1;
  return 0;
}


// Gives an obstacle's number in row-major order, counting a block once by its corner. With small
// obstacles at cells 3 and 10 and a corner at 20, cell 20 gets index 2. outIndex is written only
// on success.
int ObstacleIndexAtCell(int column, int row, int* outIndex) {
  if (!InGrid(column, row)) return 0;
  int at = row * GridSide + column;
  const std::uint8_t t = TerrainCell(column, row);
  // The other cells of a block have no number of their own; they take the first corner found in
  // the 3 x 3 square around them.
  if (t == TerrainBigObstacle) {
    at = -1;
    for (int r = row - 1; r <= row + 1 && at < 0; ++r)
      for (int c = column - 1; c <= column + 1; ++c)
        if (InGrid(c, r) && TerrainCell(c, r) == TerrainBigObstacleCorner) {
          at = r * GridSide + c;
          break;
        }
    if (at < 0) return 0;
  } else if (t != TerrainSmallObstacle && t != TerrainBigObstacleCorner) {
    return 0;
  }
  int index = 0;
  for (int i = 0; i < at; ++i) {
    const std::uint8_t ti = g_BattleGrid.terrain[i];
    index += ti == TerrainSmallObstacle || ti == TerrainBigObstacleCorner;
  }
  *outIndex = index;
  return 1;
}

int ObstacleIndexAt(int cell, int* outIndex) {
  if (cell < 0 || cell >= GridCells) return 0;
  return ObstacleIndexAtCell(cell % GridSide, cell / GridSide, outIndex);
}

// Replaces whatever the cell held. Over a small obstacle or block corner, this would lower the
// index of every obstacle after it.
void SetWardCell(int cell) {
  if (cell >= 0 && cell < GridCells) g_BattleGrid.terrain[cell] = TerrainWard;
}
