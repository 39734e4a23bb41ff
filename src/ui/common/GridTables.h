#pragma once
// Screen points of the 16 x 16 perspective grid shared by the battle field,
// the formation screen and the town rooms. Cell = row * 16 + column.

#include <array>

inline constexpr int kGridSize = 16;
inline constexpr int kGridCells = kGridSize * kGridSize;
inline constexpr int kEffectPointCells = 240;  // rows 0 to 14
// The grid's mouse y is taken relative to the top corner row.
inline constexpr int kGridTop = 224;
// The places of the party's formation (battle and formation screen).
inline constexpr int FormationPlaces = 8;

struct GridPoint {
  int x, y;
};

using GridCornerTable = std::array<std::array<GridPoint, kGridSize + 1>, kGridSize + 1>;
using GridCellTable = std::array<GridPoint, kGridCells>;

// 17 x 17 corners, row by row.
extern const GridCornerTable CornerGrid;

extern const GridCellTable CellPicturePositions;
extern const GridCellTable CellMarkerPositions;
extern const GridCellTable EffectAnchorsA;
extern const GridCellTable EffectAnchorsB;
extern const GridCellTable EffectAnchorsC;
extern const GridCellTable EffectPointsD;
extern const std::array<GridPoint, kEffectPointCells> EffectPointsE;

// Out-of-range cells give (0, 0).
void GetCellMarkerPos(int cell, int* x, int* y);
GridPoint GetLayoutPointA(int cell);
GridPoint GetLayoutPointB(int cell);
GridPoint GetLayoutPointC(int cell);
GridPoint GetEffectPointD(int cell);
GridPoint GetEffectPointE(int cell);
// Where a big obstacle whose 2 x 2 block has its north-west corner on `cell`
// (rows and columns 0 to 14) meets the ground: the middle of the block's
// front row, on the line between its two columns. Other cells give (0, 0).
GridPoint GetBigObstacleFoot(int cell);

// 1 with the first cell whose box holds (x, y), the y relative to kGridTop;
// else 0 and `cell` unchanged.
int HitTestLayoutGrid(int x, int y, int* cell);
