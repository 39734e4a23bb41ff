#pragma once
// The dungeon cell types the standard edition numbers its own way, and the
// cell-type tests that name them.

#include "edition/Edition.h"
#include "world/maps/DungeonCells.h"

inline constexpr int CellStairsBoth = EditionDungeonCellType(4);
inline constexpr int CellShaft = EditionDungeonCellType(5);
inline constexpr int CellPassageHidden = EditionDungeonCellType(6);
inline constexpr int CellPassageFound = EditionDungeonCellType(7);
inline constexpr int CellPassageOpen = EditionDungeonCellType(8);
inline constexpr int CellWarp = EditionDungeonCellType(9);
inline constexpr int CellTeleHidden = EditionDungeonCellType(10);
inline constexpr int CellTeleFound = EditionDungeonCellType(11);

// Blocked for walking and for the wall patterns: rock and the closed passage.
constexpr bool IsBlockedCellType(int t) { return t == CellRock || t == CellPassageHidden || t == CellPassageFound; }
// Open neighbour of the passage and safe-spot tests: floor, stairs, shaft.
constexpr bool IsWalkwayCellType(int t) {
  return t == CellFloor || t == CellStairsBack || t == CellStairsOnward || t == CellStairsBoth || t == CellShaft;
}

#if defined(ORV_EDITION_STANDARD)
// The shaft test under the standard edition's own number of the shaft cell.
inline int IsDungeonCell4(int n, int f, int x, int y) { return IsDungeonCell5(n, f, x, y); }
static_assert(CellShaft == 4);
#endif
