#pragma once
// The battle's one path finder over the terrain and occupancy maps, with the
// two blocking lists, and the searches built on it: an open cell along a row
// or column, the cell that lines a unit up with its target, the nearest
// reachable cell of an edge.

#include <cstdint>

#include "engine/common/PathFinder.h"

inline constexpr int BlockingTileCount = 21;
// Other units, cut-off cells and obstacles block a ground unit.
extern const std::uint8_t GroundBlockingTiles[BlockingTileCount];
// Other units and cut-off cells block a unit that passes over obstacles.
extern const std::uint8_t FlyerBlockingTiles[BlockingTileCount];

extern GridPath g_BattlePathFinder;

// 16 x 16 over the battle grid's two maps, with the ground list.
void SetUpBattlePathFinder();
void FreeBattlePathFinder();
// Gives the finder k's blocking list (none when ignoreBlocking is set).
void UseBlockingOf(int k, int ignoreBlocking);
// 1 when the cell's terrain or occupancy is in k's blocking list.
int IsCellBlockedFor(int k, int cell);

int FindOpenCellInRow(int k, int column, int row, int* outColumn, int* outRow);
int FindOpenCellInColumn(int k, int column, int row, int* outColumn, int* outRow);
int FindLineUpCell(int a, int b, int* outCell);
// Step counts from k's cell over what k may walk on (its blocking list),
// read with StepsFromFlood until the finder is used again; 0 when k has no
// cell.
int FloodFromUnit(int k);
// Steps from the flood's start to the cell; GridUnreached when the flood
// did not come there (or the cell lies off the grid).
std::uint32_t StepsFromFlood(int cell);
// The reachable cell of the side's edge with the shortest path from k; its
// path length counts the start. 0 when none (or side above 3).
int FindEdgeExit(int k, int side, int* outCell, int* outLength, int ignoreBlocking);
