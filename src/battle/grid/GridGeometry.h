#pragma once
// The battle grid's geometry: cell numbering, directions, formation cells,
// the occupancy map and the small queries the battle asks all the time.
// Cells are row x 16 + column; row 0 is the north edge, column 0 the west.

#include <cstdint>

#include "battle/field/BattleGrid.h"
#include "battle/state/BattleState.h"
#include "ui/common/GridTables.h"

// Direction, facing and edge codes (one set for all three).
inline constexpr int DirWest = 0;
inline constexpr int DirNorth = 1;
inline constexpr int DirEast = 2;
inline constexpr int DirSouth = 3;
inline constexpr int AnySide = 255;  // RandomEdgeCell: choose an open side
// A unit off the ground: its movement byte says it flies, or a levitation
// buff (kind LevitationKind) holds its buff slot LevitationBuffSlot.
inline constexpr int FliesMovement = 1;
inline constexpr int LevitationBuffSlot = 2;
inline constexpr int LevitationKind = 39;

inline constexpr int CellOf(int column, int row) { return row * GridSide + column; }
inline constexpr int CellColumn(int cell) { return cell % GridSide; }
inline constexpr int CellRow(int cell) { return cell / GridSide; }
inline constexpr bool InsideGrid(int column, int row) {
  return column >= 0 && column < GridSide && row >= 0 && row < GridSide;
}
inline constexpr bool IsGridCell(int cell) { return cell >= 0 && cell < GridCells; }

// Column and row steps of the four directions.
inline constexpr int DirColumnStep[4] = {-1, 0, 1, 0};
inline constexpr int DirRowStep[4] = {0, -1, 0, 1};

int OppositeSide(int code);
// The exit flag of an edge side (side codes, not the exit order).
int EdgeExitOpen(int side);

// Formation cells; a facing outside 0-3 counts as south, places wrap to 0-7.
int FormationCell(int facing, int depth, int lateral);
int CentreFormationCell(int facing, int depth, int lateral);
int RandomFormationCell(int facing);
int RandomCentreCell(int facing);
// The cell in the half opposite the facing's; *outFacing the facing to give.
int RandomOpposingCell(int facing, int* outFacing);
// A cell on the side's edge (AnySide: a drawn open side); *outFacing inward.
int RandomEdgeCell(int side, int* outFacing);

// --- occupancy ---------------------------------------------------------------------
int IsCellFree(int k, int cell);
void SetOccupant(int slot, int cell);
int OccupantAt(int row, int column);
// The slot standing on the cell: 1 and *outSlot, or 0. Inline: the sprite
// depth sort asks it for every cell on every frame of a walk.
inline int UnitAtCellIndex(int cell, int* outSlot) {
  if (!IsGridCell(cell)) return 0;
  const int slot = g_BattleGrid.occupancy[cell];
  if (slot >= BattleSlotCount) return 0;
  if (outSlot != nullptr) *outSlot = slot;
  return 1;
}
int UnitAtCell(int column, int row, int* outSlot);
void SetUnitCell(int k, int cell, int facing);
void ClearOccupancy();

// --- unit tests ----------------------------------------------------------------------
// Flies (template movement byte 1) or levitates (timed buff slot 2).
int PassesObstacles(int k);
int IsObstacleTerrain(std::uint8_t terrain);
int FindFreeNeighbour(int k, int* outCell);
int CanStep(int k, int dir);

// --- distances and directions --------------------------------------------------------
int GridDistance(int column, int row, int column2, int row2);
int UnitDistance(int a, int b);
int AdjacentDirection(int a, int b, int* outDir);
int InLineDirection(int a, int b, int* outDir);
int FacingToward(int a, int b);
int IsWithinSquare(int a, int b, int r);
int HasAdjacentEnemy(int k);
