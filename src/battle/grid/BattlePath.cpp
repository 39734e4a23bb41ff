/*
 * Answers where a unit can go by running one shared path finder over the grid's terrain and
 * occupancy maps. A search first gives the finder the unit's blocking list, then floods or finds a
 * path, then reads the result from the finder. Blocking list, distances and last path are shared
 * state, so a result has to be read before the next search replaces it. The finder is set up on
 * first use when SetUpBattlePathFinder was not called before.
 */
#include "battle/grid/BattlePath.h"

#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/state/BattleState.h"

// One list serves both maps: 0 to 15 match slot numbers in the occupancy map, the rest terrain
// codes. The free code 240 and the ward's 244 must stay out, or open ground would block. Repeated
// 255s only fill the list up to its fixed length.
const std::uint8_t GroundBlockingTiles[BlockingTileCount] = {0,  1,  2,  3,  4,  5,   6,   7,   8,   9,  10,
                                                             11, 12, 13, 14, 15, 255, 241, 242, 243, 255};
const std::uint8_t FlyerBlockingTiles[BlockingTileCount] = {0,  1,  2,  3,  4,  5,   6,   7,   8,   9,  10,
                                                            11, 12, 13, 14, 15, 255, 255, 255, 255, 255};

GridPath g_BattlePathFinder;

namespace {
const std::uint8_t* BlockingListOf(int k) { return PassesObstacles(k) ? FlyerBlockingTiles : GroundBlockingTiles; }

bool Ready() { return g_BattlePathFinder.columns == GridSide && !g_BattlePathFinder.distance.empty(); }

// Falls back to cell 0, the north-west corner, when the unit is missing or off the grid; a caller
// that must tell the two apart checks for itself, as FloodFromUnit does.
int UnitCellOf(int k) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && IsGridCell(u->cell) ? u->cell : 0;
}

// After a flood from the cell: a neighbour of it was reached.
bool CanLeaveCell(int cell) {
  for (int dir = 0; dir < 4; ++dir) {
    const int column = CellColumn(cell) + DirColumnStep[dir], row = CellRow(cell) + DirRowStep[dir];
    if (!InsideGrid(column, row)) continue;
    if (g_BattlePathFinder.distance[static_cast<std::size_t>(CellOf(column, row))] != GridUnreached) return true;
  }
  return false;
}

// Path from k's cell to the target cell, no step limit; its length or 0.
int PathTo(int k, int cell, int* reached) {
  // Sets no blocking list of its own: it searches with the one given last, which FindLineUpCell
  // gets for its unit from the open cell search just before.
  if (!Ready()) SetUpBattlePathFinder();
  const int from = UnitCellOf(k);
  return FindGridPath(g_BattlePathFinder, CellColumn(from), CellRow(from), CellColumn(cell), CellRow(cell), 0,
                      reached, 0);
}

// Walks the path found last from its second cell; the cell sharing b's
// column or row nearest to a's cell (first on ties), or -1.
int NearestInLineOnPath(int a, int b, int length, int* outDistance) {
  const int ca = UnitCellOf(a);
  const int cb = UnitCellOf(b);
  int best = -1;
  int bestDistance = 0;
  // Step 0 is the start, so a length of 0 or 1 leaves the result at -1.
  for (int i = 1; i < length; ++i) {
    const int cell = GetPathStepDirection(g_BattlePathFinder, i, nullptr);
    if (cell < 0) break;
    if (CellColumn(cell) != CellColumn(cb) && CellRow(cell) != CellRow(cb)) continue;
    const int d = GridDistance(CellColumn(ca), CellRow(ca), CellColumn(cell), CellRow(cell));
    if (best < 0 || d < bestDistance) {
      best = cell;
      bestDistance = d;
    }
  }
  *outDistance = bestDistance;
  return best;
}
}  // namespace

void SetUpBattlePathFinder() {
  SetupGridPath(g_BattlePathFinder, GridSide, GridSide, GroundBlockingTiles, BlockingTileCount,
                g_BattleGrid.terrain, g_BattleGrid.occupancy);
}

void FreeBattlePathFinder() { FreeGridPath(g_BattlePathFinder); }

void UseBlockingOf(int k, int ignoreBlocking) {
  // Setup comes first because it installs the ground list, which would otherwise replace the one
  // chosen below.
  if (!Ready()) SetUpBattlePathFinder();
  if (ignoreBlocking) SetBlockingTiles(g_BattlePathFinder, nullptr, 0);
  else SetBlockingTiles(g_BattlePathFinder, BlockingListOf(k), BlockingTileCount);
}

int IsCellBlockedFor(int k, int cell) {
  if (!IsGridCell(cell)) return 1;
  const std::uint8_t* list = BlockingListOf(k);
  // The list holds k's own slot number too, so a cell marked with k itself counts as blocked.
  for (int i = 0; i < BlockingTileCount; ++i)
    if (g_BattleGrid.terrain[cell] == list[i] || g_BattleGrid.occupancy[cell] == list[i]) return 1;
  return 0;
}

namespace {
int FindOpenAlong(int k, int column, int row, bool alongRow, int* outColumn, int* outRow) {
  UseBlockingOf(k, 0);
  auto open = [&](int c, int r) {
    if (!InsideGrid(c, r) || IsCellBlockedFor(k, CellOf(c, r))) return false;
    *outColumn = c;
    *outRow = r;
    return true;
  };
  if (open(column, row)) return 1;
  // Tries both sides at growing distance, west or north before east or south: from column 5 the
  // order is 5, 4, 6, 3, 7. Distances up to 16 cover the whole line from any start on the grid.
  for (int d = 0; d < GridSide; ++d) {
    const int back = -(d + 1);
    const int ahead = d + 1;
    if (alongRow ? open(column + back, row) : open(column, row + back)) return 1;
    if (alongRow ? open(column + ahead, row) : open(column, row + ahead)) return 1;
  }
  return 0;
}
}  // namespace

int FindOpenCellInRow(int k, int column, int row, int* outColumn, int* outRow) {
  return FindOpenAlong(k, column, row, true, outColumn, outRow);
}

int FindOpenCellInColumn(int k, int column, int row, int* outColumn, int* outRow) {
  return FindOpenAlong(k, column, row, false, outColumn, outRow);
}

int FindLineUpCell(int a, int b, int* outCell) {
  const int ca = UnitCellOf(a);
  const int cb = UnitCellOf(b);
  int best[2] = {-1, -1};
  int distance[2] = {0, 0};
  // The two corners are where one unit's column meets the other's row: with a at column 2, row 3
  // and b at column 9, row 7 they are (9, 3) and (2, 7). A blocked corner is moved along b's own
  // column or row, so the replacement is still in line with b.
  for (int corner = 0; corner < 2; ++corner) {
    int column = 0, row = 0;
    const bool found = corner == 0 ? FindOpenCellInColumn(a, CellColumn(cb), CellRow(ca), &column, &row)
                                   : FindOpenCellInRow(a, CellColumn(ca), CellRow(cb), &column, &row);
    if (!found) continue;
    const int length = PathTo(a, CellOf(column, row), nullptr);
    // Read at once, since the second corner's search replaces this path.
    best[corner] = NearestInLineOnPath(a, b, length, &distance[corner]);
  }
  if (best[0] < 0 && best[1] < 0) return 0;
  // Corner 0 wins only when it is strictly nearer or the other failed; distances 4 and 4 give
  // corner 1.
  const int pick = best[1] < 0 || (best[0] >= 0 && distance[0] < distance[1]) ? 0 : 1;
  if (outCell != nullptr) *outCell = best[pick];
  return 1;
}

int FloodFromUnit(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || !IsGridCell(u->cell)) return 0;
  UseBlockingOf(k, 0);
  return FloodGridDistances(g_BattlePathFinder, CellColumn(u->cell), CellRow(u->cell));
}

std::uint32_t StepsFromFlood(int cell) {
  // Answers for whichever flood ran last, so another search in between changes the result.
  if (!IsGridCell(cell) || !Ready()) return GridUnreached;
  return g_BattlePathFinder.distance[static_cast<std::size_t>(cell)];
}

int FindEdgeExit(int k, int side, int* outCell, int* outLength, int ignoreBlocking) {
  if (side < 0 || side > 3) return 0;
  UseBlockingOf(k, ignoreBlocking);
  // One flood from k's cell serves every edge cell: the route to a cell the
  // flood reaches holds its steps and the start. k's own cell counts only
  // when k could step off it.
  const int from = UnitCellOf(k);
  FloodGridDistances(g_BattlePathFinder, CellColumn(from), CellRow(from));
  int bestCell = -1;
  int bestLength = 0;
  for (int i = 0; i < GridSide; ++i) {
    const int cell = side == DirWest    ? CellOf(0, i)
                     : side == DirNorth ? CellOf(i, 0)
                     : side == DirEast  ? CellOf(GridSide - 1, i)
                                        : CellOf(i, GridSide - 1);
    if (!ignoreBlocking && IsCellBlockedFor(k, cell)) continue;
    const std::uint32_t steps = g_BattlePathFinder.distance[static_cast<std::size_t>(cell)];
    if (steps == GridUnreached || (cell == from && !CanLeaveCell(from))) continue;
    // Five steps make a length of 6. Only a strictly shorter route replaces the best, so on ties
    // the northernmost or westernmost cell of the edge stays.
    const int length = static_cast<int>(steps) + 1;
    if (bestCell < 0 || length < bestLength) {
      bestCell = cell;
      bestLength = length;
    }
  }
  if (bestCell < 0) return 0;
  if (outCell != nullptr) *outCell = bestCell;
  if (outLength != nullptr) *outLength = bestLength;
  return 1;
}
