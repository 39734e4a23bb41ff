/*
 * Turns directions, formation places and unit slots into cells of the 16 x 16 grid and answers
 * questions about who stands where. Positions are held twice: in each unit's cell field and in the
 * occupancy map. SetUnitCell writes just the first and SetOccupant just the second, so a caller
 * that moves a unit has to keep them in step. Distance and direction queries read the units'
 * cells, while CanStep also reads the occupancy and terrain maps.
 */
#include "battle/grid/GridGeometry.h"

#include <cstdlib>

#include "battle/state/BattleState.h"
#include "world/common/GameRandom.h"
#include "world/state/Unit.h"

namespace {
constexpr int CentreFirst = 4;
constexpr int CentreLast = 11;
constexpr int MiddleFar = 8;   // first column or row behind the middle line
constexpr int MiddleNear = 7;  // last column or row before it
constexpr int EdgeDrawLimit = 4096;

// The remainder keeps the sign of a negative value, so the size is added and the remainder taken
// again: with 8 places, -1 becomes 7 and 9 becomes 1.
int WrapPlace(int value) { return ((value % FormationPlaces) + FormationPlaces) % FormationPlaces; }

int UnitCell(int k) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && IsGridCell(u->cell) ? u->cell : 0;
}
}  // namespace

// Works because opposite codes differ by 2: west 0 and east 2, north 1 and south 3.
int OppositeSide(int code) { return (code + 2) & 3; }

// The exit flags start with north and the side codes with west, so a side code must not index the
// flags directly.
int EdgeExitOpen(int side) {
  switch (side) {
    case DirWest: return g_BattleGrid.exits[ExitWest];
    case DirNorth: return g_BattleGrid.exits[ExitNorth];
    case DirEast: return g_BattleGrid.exits[ExitEast];
    case DirSouth: return g_BattleGrid.exits[ExitSouth];
    default: return 0;
  }
}

// A unit stands in the half behind its facing and looks across the middle line; depth 0 is next to
// that line and lateral grows to the unit's left. Facing west with depth 2 and lateral 3 gives
// column 10, row 7, cell 122; facing east gives column 5, row 8, cell 133.
int FormationCell(int facing, int depth, int lateral) {
  depth = WrapPlace(depth);
  lateral = WrapPlace(lateral);
  switch (facing) {
    case DirWest: return CellOf(MiddleFar + depth, CentreFirst + lateral);
    case DirNorth: return CellOf(CentreLast - lateral, MiddleFar + depth);
    case DirEast: return CellOf(MiddleNear - depth, CentreLast - lateral);
    default: return CellOf(CentreFirst + lateral, MiddleNear - depth);
  }
}

// All four facings share the block of columns and rows 4 to 11; depth 0 is the line on the side
// faced.
int CentreFormationCell(int facing, int depth, int lateral) {
  depth = WrapPlace(depth);
  lateral = WrapPlace(lateral);
  switch (facing) {
    case DirWest: return CellOf(CentreFirst + depth, CentreFirst + lateral);
    case DirNorth: return CellOf(CentreLast - lateral, CentreFirst + depth);
    case DirEast: return CellOf(CentreLast - depth, CentreLast - lateral);
    default: return CellOf(CentreFirst + lateral, CentreLast - depth);
  }
}

int RandomFormationCell(int facing) {
  // Drawn into variables one after the other, because the order in which call arguments are
  // evaluated is not fixed and would change which draw becomes the depth.
  const int depth = Random() % FormationPlaces;
  const int lateral = Random() % FormationPlaces;
  return FormationCell(facing, depth, lateral);
}

int RandomCentreCell(int facing) {
  const int depth = Random() % FormationPlaces;
  const int lateral = Random() % FormationPlaces;
  return CentreFormationCell(facing, depth, lateral);
}

int RandomOpposingCell(int facing, int* outFacing) {
  const int f = OppositeSide(facing);
  const int depth = Random() % FormationPlaces;
  const int lateral = Random() % FormationPlaces;
  if (outFacing != nullptr) *outFacing = f;
  return FormationCell(f, depth, lateral);
}

int RandomEdgeCell(int side, int* outFacing) {
  if (side == AnySide) {
    // Draw until an open side comes or every side came once.
    bool drawn[4] = {};
    int seen = 0;
    for (int n = 0; n < EdgeDrawLimit; ++n) {
      side = Random() % 4;
      if (!drawn[side]) {
        drawn[side] = true;
        ++seen;
      }
      // With all four sides seen and none open, the side drawn last stands although it is closed.
      if (EdgeExitOpen(side) || seen == 4) break;
    }
  }
  side &= 3;
  // A unit on the west edge looks east, into the field.
  if (outFacing != nullptr) *outFacing = OppositeSide(side);
  const int along = Random() % GridSide;
  switch (side) {
    case DirWest: return CellOf(0, along);
    case DirNorth: return CellOf(along, 0);
    case DirEast: return CellOf(GridSide - 1, along);
    default: return CellOf(along, GridSide - 1);
  }
}

// --- occupancy ---------------------------------------------------------------------

int IsCellFree(int k, int cell) {
  // Reads the units' own cells and not the occupancy map, so it also works during start placement,
  // when the map has just been cleared. The empty test comes before the unit is read.
  for (int i = 0; i < BattleSlotCount; ++i)
    if (i != k && !IsSlotEmpty(i) && Unit(i)->cell == cell) return 0;
  return 1;
}

void SetOccupant(int slot, int cell) {
  // The cell the slot held before keeps its mark.
  if (IsGridCell(cell)) g_BattleGrid.occupancy[cell] = static_cast<std::uint8_t>(slot);
}

int OccupantAt(int row, int column) {
  // Off the grid the answer is the same as for an empty cell, so a caller that cares checks the
  // bounds first.
  return InsideGrid(column, row) ? g_BattleGrid.occupancy[CellOf(column, row)] : CellUnoccupied;
}

int UnitAtCell(int column, int row, int* outSlot) {
  return InsideGrid(column, row) ? UnitAtCellIndex(CellOf(column, row), outSlot) : 0;
}

void SetUnitCell(int k, int cell, int facing) {
  if (BattleUnit* u = Unit(k)) {
    u->cell = cell;
    u->facing = static_cast<std::uint8_t>(facing);
  }
}

void ClearOccupancy() {
  for (std::uint8_t& b : g_BattleGrid.occupancy) b = CellUnoccupied;
}

// --- unit tests ----------------------------------------------------------------------

int PassesObstacles(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return 0;
  return UnitAttributeIs(u->fighter, FliesMovement) || HasTimedBuff(u->fighter, LevitationBuffSlot) ? 1 : 0;
}

// Ward and unreachable cells do not count as obstacles here.
int IsObstacleTerrain(std::uint8_t t) {
  return t == TerrainSmallObstacle || t == TerrainBigObstacleCorner || t == TerrainBigObstacle;
}

int CanStep(int k, int dir) {
  if (dir < 0 || dir > 3) return 0;
  const int cell = UnitCell(k);
  const int column = CellColumn(cell) + DirColumnStep[dir];
  const int row = CellRow(cell) + DirRowStep[dir];
  if (!InsideGrid(column, row)) return 0;
  const int next = CellOf(column, row);
  // Any occupant stops the step, even for a unit that passes over obstacles.
  if (g_BattleGrid.occupancy[next] != CellUnoccupied) return 0;
  return PassesObstacles(k) || !IsObstacleTerrain(g_BattleGrid.terrain[next]) ? 1 : 0;
}

int FindFreeNeighbour(int k, int* outCell) {
  static constexpr int Order[4] = {DirNorth, DirWest, DirEast, DirSouth};
  const int cell = UnitCell(k);
  for (int dir : Order) {
    if (!CanStep(k, dir)) continue;
    if (outCell != nullptr) *outCell = CellOf(CellColumn(cell) + DirColumnStep[dir], CellRow(cell) + DirRowStep[dir]);
    return 1;
  }
  return 0;
}

// --- distances and directions --------------------------------------------------------

int GridDistance(int column, int row, int column2, int row2) {
  return std::abs(column - column2) + std::abs(row - row2);
}

int UnitDistance(int a, int b) {
  const int ca = UnitCell(a);
  const int cb = UnitCell(b);
  return GridDistance(CellColumn(ca), CellRow(ca), CellColumn(cb), CellRow(cb));
}

// Only a difference of exactly one step matches, so diagonal neighbours and two units on the same
// cell give 0.
int AdjacentDirection(int a, int b, int* outDir) {
  const int ca = UnitCell(a);
  const int cb = UnitCell(b);
  const int dc = CellColumn(cb) - CellColumn(ca);
  const int dr = CellRow(cb) - CellRow(ca);
  for (int dir = 0; dir < 4; ++dir)
    if (dc == DirColumnStep[dir] && dr == DirRowStep[dir]) {
      if (outDir != nullptr) *outDir = dir;
      return 1;
    }
  return 0;
}

int InLineDirection(int a, int b, int* outDir) {
  const int ca = UnitCell(a);
  const int cb = UnitCell(b);
  int dir;
  // Two units on the same cell count as in line, with direction south.
  if (CellColumn(ca) == CellColumn(cb)) dir = CellRow(cb) < CellRow(ca) ? DirNorth : DirSouth;
  else if (CellRow(ca) == CellRow(cb)) dir = CellColumn(cb) >= CellColumn(ca) ? DirEast : DirWest;
  else return 0;
  if (outDir != nullptr) *outDir = dir;
  return 1;
}

int FacingToward(int a, int b) {
  const int ca = UnitCell(a);
  const int cb = UnitCell(b);
  const int dx = std::abs(CellColumn(ca) - CellColumn(cb));
  const int dy = std::abs(CellRow(ca) - CellRow(cb));
  // The longer axis decides and a tie goes to the columns: 3 columns west and 3 rows north gives
  // west.
  if (dx < dy) return CellRow(cb) < CellRow(ca) ? DirNorth : DirSouth;
  return CellColumn(cb) < CellColumn(ca) ? DirWest : DirEast;
}

int IsWithinSquare(int a, int b, int r) {
  const int ca = UnitCell(a);
  const int cb = UnitCell(b);
  // Each axis is tested alone, so diagonals count: r = 1 covers the 3 x 3 cells around a.
  return std::abs(CellColumn(ca) - CellColumn(cb)) <= r && std::abs(CellRow(ca) - CellRow(cb)) <= r ? 1 : 0;
}

int HasAdjacentEnemy(int k) {
  for (int i = 0; i < BattleSlotCount; ++i)
    if (i != k && !IsSlotEmpty(i) && IsOpponent(k, i) && AdjacentDirection(k, i, nullptr)) return 1;
  return 0;
}
