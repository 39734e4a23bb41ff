#pragma once
// Walking routes on a rectangular grid with moves up, down, left and right,
// for units on the battle grid and the route markers of the field.
//
// The finder floods step distances out from the target over the passable
// cells, then walks from the start down the distances. When the target
// cannot be reached the route leads to the reachable cell nearest to it.
// Passability comes from up to two byte layers of tile values (row-major,
// columns x rows) and a list of tile values that block; the caller owns all
// three and keeps them alive while the finder uses them.

#include <cstdint>
#include <vector>

inline constexpr std::uint32_t GridUnreached = 0xFFFFFFFFu;

// Step directions: 0 left (west), 1 up (north), 2 right (east), 3 down (south).
class GridPath {
 public:
  GridPath() = default;
  ~GridPath();
  GridPath(const GridPath&) = delete;
  GridPath& operator=(const GridPath&) = delete;

  int columns = 0;
  int rows = 0;
  int arrayBytes = 0;                  // columns x rows x 4
  // Per cell, from FloodGridDistances; GridUnreached where the flood did not
  // come. A route may leave it as it was or use it for its own flood.
  std::vector<std::uint32_t> distance;
  std::vector<int> path;                // cell indexes of the route, -1 after its end
  int pathWritten = 0;                  // entries from here on are -1 already
  const std::uint8_t* layerA = nullptr;
  const std::uint8_t* layerB = nullptr;
  const std::uint8_t* blocking = nullptr;
  int blockingCount = 0;
};

// Records the size and the caller's tables and makes both arrays, zeroed.
// Returns 1, or 0 for a negative size.
int SetupGridPath(GridPath& grid, int columns, int rows, const std::uint8_t* blocking, int blockingCount,
                  const std::uint8_t* layerA, const std::uint8_t* layerB);
void SetGridLayerA(GridPath& grid, const std::uint8_t* layer);
void SetBlockingTiles(GridPath& grid, const std::uint8_t* blocking, int count);
void FreeGridPath(GridPath& grid);

// True when the cell may be entered: no blocking list, or neither set
// layer's byte there is one of the blocking values.
bool GridCellPassable(const GridPath& grid, int cell);

// Fills the path and returns the number of cells in it, the start included;
// 0 when there is no route at all (or a cell lies outside the grid). A step
// limit of 0 means none. *reached is set to 1 when the route ends on the
// target. Scan order 0 looks up, down, left, right; 1 right, left, down, up;
// the order alternates on every step.
int FindGridPath(GridPath& grid, int startColumn, int startRow, int targetColumn, int targetRow, int stepLimit,
                 int* reached, int scanOrder);

// Step distances from the cell to every cell the flood reaches through
// passable cells, into grid.distance (GridUnreached where it does not come);
// the cell itself need not be passable. The path is left as it was. Returns
// 0 when the grid is not set up or the cell lies outside it.
int FloodGridDistances(GridPath& grid, int column, int row);

// The cell index of path entry `index` (-1 past the end). When `direction`
// is given and index is not 0, stores the direction of the step from entry
// index - 1 to this entry.
int GetPathStepDirection(const GridPath& grid, int index, int* direction);
