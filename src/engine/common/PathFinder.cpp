#include "engine/common/PathFinder.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

GridPath::~GridPath() { FreeGridPath(*this); }

int SetupGridPath(GridPath& grid, int columns, int rows, const std::uint8_t* blocking, int blockingCount,
                  const std::uint8_t* layerA, const std::uint8_t* layerB) {
  FreeGridPath(grid);
  if (columns < 0 || rows < 0) return 0;
  grid.columns = columns;
  grid.rows = rows;
  grid.arrayBytes = columns * rows * 4;
  grid.blocking = blocking;
  grid.blockingCount = blockingCount;
  grid.layerA = layerA;
  grid.layerB = layerB;
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  grid.distance.assign(cells, 0);
  // One entry more than there are cells: a route can hold every cell once.
  grid.path.assign(cells + 1, 0);
  return 1;
}

void SetGridLayerA(GridPath& grid, const std::uint8_t* layer) { grid.layerA = layer; }

void SetBlockingTiles(GridPath& grid, const std::uint8_t* blocking, int count) {
  grid.blocking = blocking;
  grid.blockingCount = count;
}

void FreeGridPath(GridPath& grid) {
  grid.distance.clear();
  grid.distance.shrink_to_fit();
  grid.path.clear();
  grid.path.shrink_to_fit();
}

bool GridCellPassable(const GridPath& grid, int cell) {
  if (grid.blocking == nullptr) return true;
  for (int i = 0; i < grid.blockingCount; ++i) {
    const std::uint8_t tile = grid.blocking[i];
    if (grid.layerA != nullptr && grid.layerA[cell] == tile) return false;
    if (grid.layerB != nullptr && grid.layerB[cell] == tile) return false;
  }
  return true;
}

namespace {

// The mark of an open cell next to the cell a walk starts from (see Flood).
constexpr std::uint8_t NextToWalkStart = 2;

bool Inside(const GridPath& grid, int column, int row) {
  return column >= 0 && row >= 0 && column < grid.columns && row < grid.rows;
}

// Step distances from `origin` to every cell the flood reaches through
// passable cells (the shortest number of orthogonal steps). The origin itself
// need not be passable. Breadth first, so the first offer a cell gets is its
// distance.
//
// Given a cell `walkFrom`, the flood ends early: once a neighbour of that
// cell is reached it only finishes the cells as near the origin as that
// neighbour. A walk from there down the distances looks at nothing farther:
// its first step takes the nearest neighbour, every later one a cell nearer
// still. Cells left out keep GridUnreached.
//
// The flood runs on a copy of the grid framed by a border one cell wide that
// is never open, so that a cell's four neighbours lie at fixed offsets and
// need no bounds test. A framed cell is open while it may still be entered:
// passable and not yet reached.
void Flood(GridPath& grid, int origin, int walkFrom = -1) {
  const std::size_t cells = grid.distance.size();
  if (origin < 0 || static_cast<std::size_t>(origin) >= cells) {
    grid.distance.assign(cells, GridUnreached);
    return;
  }
  const int stride = grid.columns + 2;
  const std::size_t framedCells = static_cast<std::size_t>(stride) * static_cast<std::size_t>(grid.rows + 2);
  static thread_local std::vector<int> queue;
  static thread_local std::vector<std::uint8_t> open;
  static thread_local std::vector<std::uint32_t> distance;
  queue.resize(cells);
  open.assign(framedCells, 0);
  distance.assign(framedCells, GridUnreached);
  // The blocking codes as a table: a cell is passable when neither layer
  // holds one of them (as GridCellPassable says).
  bool blocked[256] = {};
  if (grid.blocking != nullptr)
    for (int i = 0; i < grid.blockingCount; ++i) blocked[grid.blocking[i]] = true;
  auto framed = [stride](int column, int row) { return (row + 1) * stride + column + 1; };
  for (int row = 0, cell = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column, ++cell)
      open[static_cast<std::size_t>(framed(column, row))] = (grid.layerA == nullptr || !blocked[grid.layerA[cell]]) &&
                                                             (grid.layerB == nullptr || !blocked[grid.layerB[cell]]);

  const int steps[4] = {-stride, stride, -1, 1};  // up, down, left, right
  const int start = framed(origin % grid.columns, origin / grid.columns);
  // The neighbours of walkFrom are marked: reaching one sets how far to go.
  std::uint32_t last = GridUnreached;
  if (walkFrom >= 0 && static_cast<std::size_t>(walkFrom) < cells) {
    const int from = framed(walkFrom % grid.columns, walkFrom / grid.columns);
    for (const int step : steps) {
      const auto next = static_cast<std::size_t>(from + step);
      if (static_cast<int>(next) == start) last = 0;
      else if (open[next]) open[next] = NextToWalkStart;
    }
  }
  std::size_t head = 0, tail = 0;
  open[static_cast<std::size_t>(start)] = 0;
  distance[static_cast<std::size_t>(start)] = 0;
  queue[tail++] = start;
  while (head < tail) {
    const int at = queue[head++];
    if (distance[static_cast<std::size_t>(at)] >= last) break;
    const std::uint32_t offer = distance[static_cast<std::size_t>(at)] + 1;
    for (const int step : steps) {
      const auto next = static_cast<std::size_t>(at + step);
      if (!open[next]) continue;
      if (open[next] == NextToWalkStart && last == GridUnreached) last = offer;
      open[next] = 0;
      distance[next] = offer;
      queue[tail++] = static_cast<int>(next);
    }
  }
  // Back to the grid's own layout, row by row.
  for (int row = 0; row < grid.rows; ++row) {
    const auto from = distance.begin() + framed(0, row);
    std::copy(from, from + grid.columns, grid.distance.begin() + row * grid.columns);
  }
}

bool AnyNeighbourReached(const GridPath& grid, int column, int row) {
  const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& s : steps) {
    const int c = column + s[0];
    const int r = row + s[1];
    if (Inside(grid, c, r) && grid.distance[r * grid.columns + c] != GridUnreached) return true;
  }
  return false;
}

// The reached cell (after a flood from the start) nearest to the target:
// smallest Manhattan distance, then smallest flood distance, then first in
// row-major order.
int NearestReachedCell(const GridPath& grid, int targetColumn, int targetRow) {
  int best = 0;
  int bestManhattan = -1;
  std::uint32_t bestDistance = GridUnreached;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const int cell = row * grid.columns + column;
      const std::uint32_t d = grid.distance[cell];
      if (d == GridUnreached) continue;
      const int manhattan = std::abs(column - targetColumn) + std::abs(row - targetRow);
      if (bestManhattan < 0 || manhattan < bestManhattan || (manhattan == bestManhattan && d < bestDistance)) {
        best = cell;
        bestManhattan = manhattan;
        bestDistance = d;
      }
    }
  }
  return best;
}

}  // namespace

int FindGridPath(GridPath& grid, int startColumn, int startRow, int targetColumn, int targetRow, int stepLimit,
                 int* reached, int scanOrder) {
  if (reached != nullptr) *reached = 0;
  if (grid.distance.empty() || !Inside(grid, startColumn, startRow) || !Inside(grid, targetColumn, targetRow))
    return 0;
  grid.path.assign(grid.path.size(), -1);
  const int start = startRow * grid.columns + startColumn;
  Flood(grid, targetRow * grid.columns + targetColumn, start);

  bool reachedDecided = false;
  if (!AnyNeighbourReached(grid, startColumn, startRow)) {
    Flood(grid, start);
    Flood(grid, NearestReachedCell(grid, targetColumn, targetRow), start);
    reachedDecided = true;
    if (!AnyNeighbourReached(grid, startColumn, startRow)) return 0;
  }

  static constexpr int Steps[2][4][2] = {
      {{0, -1}, {0, 1}, {-1, 0}, {1, 0}},  // up, down, left, right
      {{1, 0}, {-1, 0}, {0, 1}, {0, -1}},  // right, left, down, up
  };
  int order = scanOrder == 1 ? 1 : 0;
  int count = 0;
  int column = startColumn;
  int row = startRow;
  int cell = row * grid.columns + column;
  grid.path[count++] = cell;
  std::uint32_t current = grid.distance[cell];
  int stepsLeft = stepLimit;
  while (current != 0) {
    if (stepLimit != 0) {
      if (stepsLeft <= 0) break;
      --stepsLeft;
    }
    int nextColumn = -1;
    int nextRow = -1;
    std::uint32_t smallest = current;
    for (const auto& s : Steps[order]) {
      const int c = column + s[0];
      const int r = row + s[1];
      if (!Inside(grid, c, r)) continue;
      const std::uint32_t d = grid.distance[r * grid.columns + c];
      if (d < smallest) {
        smallest = d;
        nextColumn = c;
        nextRow = r;
      }
    }
    if (nextColumn < 0) break;
    column = nextColumn;
    row = nextRow;
    cell = row * grid.columns + column;
    // A target that cannot be entered is not stepped on: the route ends next to it.
    if (GridCellPassable(grid, cell) && count < static_cast<int>(grid.path.size())) grid.path[count++] = cell;
    current = smallest;
    order ^= 1;
  }
  if (reached != nullptr && !reachedDecided) *reached = current == 0 ? 1 : 0;
  return count;
}

int FloodGridDistances(GridPath& grid, int column, int row) {
  if (grid.distance.empty() || !Inside(grid, column, row)) return 0;
  Flood(grid, row * grid.columns + column);
  return 1;
}

int GetPathStepDirection(const GridPath& grid, int index, int* direction) {
  if (index < 0 || index >= static_cast<int>(grid.path.size())) return -1;
  const int cell = grid.path[index];
  if (direction == nullptr || index == 0 || cell < 0 || grid.columns <= 0) return cell;
  const int previous = grid.path[index - 1];
  if (previous < 0) return cell;
  const int dc = cell % grid.columns - previous % grid.columns;
  const int dr = cell / grid.columns - previous / grid.columns;
  if (dc < 0) *direction = 0;
  else if (dr < 0) *direction = 1;
  else if (dc > 0) *direction = 2;
  else if (dr > 0) *direction = 3;
  return cell;
}
