#include "engine/common/PathFinder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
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
  grid.pathWritten = static_cast<int>(grid.path.size());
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
  grid.pathWritten = 0;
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

bool Inside(const GridPath& grid, int column, int row) {
  return column >= 0 && row >= 0 && column < grid.columns && row < grid.rows;
}

// The blocking codes as a table: a cell is passable when neither layer
// holds one of them (as GridCellPassable says).
struct BlockedTiles {
  bool blocked[256] = {};
  explicit BlockedTiles(const GridPath& grid) {
    if (grid.blocking != nullptr)
      for (int i = 0; i < grid.blockingCount; ++i) blocked[grid.blocking[i]] = true;
  }
  bool Passable(const GridPath& grid, int cell) const {
    return (grid.layerA == nullptr || !blocked[grid.layerA[cell]]) &&
           (grid.layerB == nullptr || !blocked[grid.layerB[cell]]);
  }
};

// Both floods below give the cells in waves: wave 0 is the origin, wave k
// the cells k steps from it (the shortest number of orthogonal steps through
// passable cells; the origin itself need not be passable). A cell's wave is
// its distance.
//
// Given a cell `walkFrom`, a flood ends early: at the first wave that holds
// a neighbour of that cell, whose number Run returns (GridUnreached when no
// neighbour is reached: the flood then went everywhere it could). A walk
// from there down the distances looks at nothing farther: its first step
// takes the nearest neighbour, every later one a cell nearer still.

// A set of cells as bits, cell i at bit i % 64 of word i / 64.
constexpr int MaskWords = 4;

struct CellMask {
  std::uint64_t word[MaskWords] = {};

  bool Has(int cell) const { return (word[cell >> 6] >> (cell & 63)) & 1u; }
  void Set(int cell) { word[cell >> 6] |= std::uint64_t{1} << (cell & 63); }
  bool Meets(const CellMask& o) const {
    std::uint64_t any = 0;
    for (int i = 0; i < MaskWords; ++i) any |= word[i] & o.word[i];
    return any != 0;
  }
  // Calls f(cell) for every cell in the set, in cell order.
  template <class F>
  void ForEach(F&& f) const {
    for (int i = 0; i < MaskWords; ++i)
      for (std::uint64_t bits = word[i]; bits != 0; bits &= bits - 1) f(i * 64 + std::countr_zero(bits));
  }
};

// Every cell moved `by` places later (by in 1..63); cells moved past the
// last word drop out.
CellMask Later(const CellMask& m, int by) {
  CellMask out;
  out.word[0] = m.word[0] << by;
  for (int i = 1; i < MaskWords; ++i) out.word[i] = m.word[i] << by | m.word[i - 1] >> (64 - by);
  return out;
}

// Every cell moved `by` places earlier (by in 1..63).
CellMask Earlier(const CellMask& m, int by) {
  CellMask out;
  for (int i = 0; i < MaskWords - 1; ++i) out.word[i] = m.word[i] >> by | m.word[i + 1] << (64 - by);
  out.word[MaskWords - 1] = m.word[MaskWords - 1] >> by;
  return out;
}

// The blocking codes as runs of consecutive values: a few runs (the battle's
// lists are two or three) test a byte with a subtraction and a comparison.
struct BlockedRuns {
  static constexpr int Most = 4;
  int count = 0;  // Most + 1 when there are more runs than that
  std::uint8_t first[Most] = {};
  std::uint8_t span[Most] = {};  // last - first

  explicit BlockedRuns(const GridPath& grid) {
    if (grid.blocking == nullptr) return;
    // As a 256-bit set, its words gathered in registers.
    std::uint64_t words[MaskWords] = {};
    for (int i = 0; i < grid.blockingCount; ++i) {
      const std::uint8_t v = grid.blocking[i];
      const std::uint64_t bit = std::uint64_t{1} << (v & 63);
      for (int w = 0; w < MaskWords; ++w) words[w] |= (v >> 6) == w ? bit : 0;
    }
    CellMask values;
    std::copy(words, words + MaskWords, values.word);
    for (int v = NextValue(values, 0, true); v < 256; v = NextValue(values, v, true)) {
      const int end = NextValue(values, v, false);
      if (count == Most) {
        count = Most + 1;
        return;
      }
      first[count] = static_cast<std::uint8_t>(v);
      span[count++] = static_cast<std::uint8_t>(end - 1 - v);
      v = end;
    }
  }

  // The first value from `from` on that is in the set (or is not); 256 when none is.
  static int NextValue(const CellMask& values, int from, bool in) {
    for (int i = from >> 6; i < MaskWords; ++i) {
      std::uint64_t bits = in ? values.word[i] : ~values.word[i];
      if (i == from >> 6) bits &= ~std::uint64_t{0} << (from & 63);
      if (bits != 0) return i * 64 + std::countr_zero(bits);
    }
    return 256;
  }
};

// Marks the cells where layer a or b holds a value of one of the runs, all
// runs in one pass over the cells that the compiler runs sixteen cells at a
// time.
template <int Runs>
void MarkRuns(const BlockedRuns& runs, const std::uint8_t* a, const std::uint8_t* b, int cells,
              std::uint8_t* blocked) {
  for (int cell = 0; cell < cells; ++cell) {
    std::uint8_t hit = 0;
    for (int r = 0; r < Runs; ++r)
      hit |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(a[cell] - runs.first[r]) <= runs.span[r]) |
             static_cast<std::uint8_t>(static_cast<std::uint8_t>(b[cell] - runs.first[r]) <= runs.span[r]);
    blocked[cell] = hit;
  }
}

// The passable cells of a small grid: a byte a cell, 1 where a layer holds
// a blocking value (from the runs, or through the table when the values are
// scattered); eight bytes at a time then become bits.
CellMask OpenCells(const GridPath& grid) {
  const int cells = grid.columns * grid.rows;
  alignas(8) std::uint8_t blocked[MaskWords * 64] = {};
  // A layer that is not set is stood in for by the other one.
  const std::uint8_t* a = grid.layerA != nullptr ? grid.layerA : grid.layerB;
  const std::uint8_t* b = grid.layerB != nullptr ? grid.layerB : grid.layerA;
  const BlockedRuns runs(grid);
  if (a != nullptr) {
    switch (runs.count) {
      case 0: break;
      case 1: MarkRuns<1>(runs, a, b, cells, blocked); break;
      case 2: MarkRuns<2>(runs, a, b, cells, blocked); break;
      case 3: MarkRuns<3>(runs, a, b, cells, blocked); break;
      case 4: MarkRuns<4>(runs, a, b, cells, blocked); break;
      default: {
        const BlockedTiles tiles(grid);
        for (int cell = 0; cell < cells; ++cell) blocked[cell] = tiles.blocked[a[cell]] | tiles.blocked[b[cell]];
      }
    }
  }
  CellMask open;
  for (int w = 0; w < MaskWords; ++w) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
      const std::uint8_t* eight = blocked + w * 64 + i * 8;
      std::uint64_t bytes = 0;
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bytes, eight, 8);
        // Byte j (0 or 1) lands on bit 56 + j: the products never overlap.
        bytes = (bytes * 0x0102040810204080u) >> 56;
      } else {
        for (int j = 0; j < 8; ++j) bytes |= std::uint64_t{eight[j]} << j;
      }
      bits |= bytes << (i * 8);
    }
    open.word[w] = ~bits;
  }
  // Only the grid's own cells are open.
  for (int i = 0; i < MaskWords; ++i) {
    const int inWord = std::clamp(cells - i * 64, 0, 64);
    if (inWord < 64) open.word[i] &= (std::uint64_t{1} << inWord) - 1;
  }
  return open;
}

// The flood of small grids (up to 256 cells, rows narrower than a word):
// one wave at a time for all cells at once, each wave kept as a mask, so
// that a cell's distance is the wave that holds it. A route reads only the
// few waves it walks down; nothing is written per cell.
class MaskFlood {
 public:
  static bool Fits(const GridPath& grid) {
    return grid.columns > 0 && grid.columns < 64 && grid.rows <= MaskWords * 64 / grid.columns;
  }

  explicit MaskFlood(const GridPath& grid) : grid_(grid) {
    // The waves live on between floods: a grid needs at most one per cell,
    // and a flood makes one more that comes out empty.
    static thread_local std::vector<CellMask> waves;
    waves.resize(MaskWords * 64 + 1);
    waves_ = waves.data();
    open_ = OpenCells(grid);
    // A step east may not land in the first column, nor one west in the
    // last (rows of FixedColumns cells have them at fixed bits).
    if (grid.columns != FixedColumns) {
      std::uint64_t first[MaskWords] = {}, last[MaskWords] = {};
      for (int row = 0; row < grid.rows; ++row) {
        const int cell = row * grid.columns, end = cell + grid.columns - 1;
        for (int w = 0; w < MaskWords; ++w) {
          first[w] |= (cell >> 6) == w ? std::uint64_t{1} << (cell & 63) : 0;
          last[w] |= (end >> 6) == w ? std::uint64_t{1} << (end & 63) : 0;
        }
      }
      std::copy(first, first + MaskWords, firstColumn_.word);
      std::copy(last, last + MaskWords, lastColumn_.word);
    }
  }

  std::uint32_t Run(int origin, int walkFrom) {
    CellMask near;  // the neighbours of walkFrom
    if (walkFrom >= 0) {
      const int column = walkFrom % grid_.columns, row = walkFrom / grid_.columns;
      if (row > 0) near.Set(walkFrom - grid_.columns);
      if (row + 1 < grid_.rows) near.Set(walkFrom + grid_.columns);
      if (column > 0) near.Set(walkFrom - 1);
      if (column + 1 < grid_.columns) near.Set(walkFrom + 1);
    }
    CellMask wave;
    wave.Set(origin);
    waves_[0] = wave;
    count_ = 1;
    if (wave.Meets(near)) return 0;
    return grid_.columns == FixedColumns ? Spread<FixedColumns>(wave, near) : Spread<0>(wave, near);
  }

  bool InWave(int cell, std::uint32_t wave) const { return waves_[wave].Has(cell); }

  // After a full flood: the reached cell nearest to the target, as
  // QueueFlood::NearestTo picks it. Waves in order and each in cell order:
  // the first cell at the smallest Manhattan distance wins.
  int NearestTo(int targetColumn, int targetRow) const {
    int best = 0;
    int bestManhattan = -1;
    for (int k = 0; k < count_; ++k)
      waves_[k].ForEach([&](int cell) {
        const int manhattan =
            std::abs(cell % grid_.columns - targetColumn) + std::abs(cell / grid_.columns - targetRow);
        if (bestManhattan < 0 || manhattan < bestManhattan) {
          best = cell;
          bestManhattan = manhattan;
        }
      });
    return best;
  }

  void WriteDistances(GridPath& grid) const {
    std::fill(grid.distance.begin(), grid.distance.end(), GridUnreached);
    for (int k = 0; k < count_; ++k)
      waves_[k].ForEach(
          [&](int cell) { grid.distance[static_cast<std::size_t>(cell)] = static_cast<std::uint32_t>(k); });
  }

 private:
  // Grids 16 cells wide (the battle's, the town rooms', the camp's): four
  // rows to a word, and the steps shift by constant amounts.
  static constexpr int FixedColumns = 16;

  // The waves after the first, until one meets `near` or none comes; the
  // columns fixed or (0) the grid's.
  template <int Columns>
  std::uint32_t Spread(CellMask wave, const CellMask& near) {
    const int stride = Columns != 0 ? Columns : grid_.columns;
    CellMask firstColumn = firstColumn_, lastColumn = lastColumn_;
    if constexpr (Columns != 0) {
      static_assert(64 % Columns == 0);
      std::uint64_t first = 0;
      for (int i = 0; i < 64; i += Columns) first |= std::uint64_t{1} << i;
      for (int w = 0; w < MaskWords; ++w) {
        firstColumn.word[w] = first;
        lastColumn.word[w] = first << (Columns - 1);
      }
    }
    // The cells a wave may still take: passable and in no wave yet.
    CellMask free;
    for (int i = 0; i < MaskWords; ++i) free.word[i] = open_.word[i] & ~wave.word[i];
    int count = 1;
    for (;;) {
      const CellMask east = Later(wave, 1), west = Earlier(wave, 1);
      const CellMask south = Later(wave, stride), north = Earlier(wave, stride);
      // Straight into its place word by word: the next wave is made from it.
      CellMask& next = waves_[count];
      std::uint64_t any = 0, meets = 0;
      for (int i = 0; i < MaskWords; ++i) {
        const std::uint64_t w = ((east.word[i] & ~firstColumn.word[i]) | (west.word[i] & ~lastColumn.word[i]) |
                                 south.word[i] | north.word[i]) &
                                free.word[i];
        next.word[i] = w;
        wave.word[i] = w;
        free.word[i] &= ~w;
        any |= w;
        meets |= w & near.word[i];
      }
      if (any == 0) {
        count_ = count;
        return GridUnreached;
      }
      ++count;
      if (meets != 0) {
        count_ = count;
        return static_cast<std::uint32_t>(count - 1);
      }
    }
  }

  const GridPath& grid_;
  CellMask* waves_ = nullptr;
  int count_ = 0;  // waves of the last flood
  CellMask open_;  // passable cells
  CellMask firstColumn_, lastColumn_;
};

// The flood of any grid: breadth first from a queue, the distances straight
// into grid.distance (the first offer a cell gets is its distance).
//
// It runs on a copy of the grid framed by a border one cell wide that is
// never open, so that a cell's four neighbours lie at fixed offsets and need
// no bounds test. A framed cell is open while it may still be entered:
// passable and not yet reached.
class QueueFlood {
 public:
  explicit QueueFlood(GridPath& grid) : grid_(grid) {}

  std::uint32_t Run(int origin, int walkFrom) {
    GridPath& grid = grid_;
    const std::size_t cells = grid.distance.size();
    const int stride = grid.columns + 2;
    const std::size_t framedCells = static_cast<std::size_t>(stride) * static_cast<std::size_t>(grid.rows + 2);
    static thread_local std::vector<int> queue;
    static thread_local std::vector<std::uint8_t> open;
    static thread_local std::vector<std::uint32_t> distance;
    queue.resize(cells);
    open.assign(framedCells, 0);
    distance.assign(framedCells, GridUnreached);
    const BlockedTiles tiles(grid);
    auto framed = [stride](int column, int row) { return (row + 1) * stride + column + 1; };
    for (int row = 0, cell = 0; row < grid.rows; ++row)
      for (int column = 0; column < grid.columns; ++column, ++cell)
        open[static_cast<std::size_t>(framed(column, row))] = tiles.Passable(grid, cell);

    const int steps[4] = {-stride, stride, -1, 1};  // up, down, left, right
    const int start = framed(origin % grid.columns, origin / grid.columns);
    // The neighbours of walkFrom are marked: reaching one sets how far to go.
    std::uint32_t last = GridUnreached;
    if (walkFrom >= 0) {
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
    return last;
  }

  bool InWave(int cell, std::uint32_t wave) const { return grid_.distance[static_cast<std::size_t>(cell)] == wave; }

  // After a full flood: the reached cell nearest to the target: smallest
  // Manhattan distance, then smallest flood distance, then first in
  // row-major order.
  int NearestTo(int targetColumn, int targetRow) const {
    int best = 0;
    int bestManhattan = -1;
    std::uint32_t bestDistance = GridUnreached;
    for (int row = 0; row < grid_.rows; ++row) {
      for (int column = 0; column < grid_.columns; ++column) {
        const int cell = row * grid_.columns + column;
        const std::uint32_t d = grid_.distance[static_cast<std::size_t>(cell)];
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

  void WriteDistances(GridPath&) const {}  // already there

 private:
  // The mark of an open cell next to the cell a walk starts from.
  static constexpr std::uint8_t NextToWalkStart = 2;
  GridPath& grid_;
};

// Flooded from the target, the route walks from the start down the
// distances. When no neighbour of the start is reached, the start floods
// everything it reaches to find the cell nearest the target, and the route
// leads there instead.
template <class Flood>
int Route(GridPath& grid, Flood& flood, int start, int target, int stepLimit, int* reached, int scanOrder) {
  int origin = target;
  // The wave of the start's nearest neighbour, the first the walk steps to.
  std::uint32_t nearest = flood.Run(origin, start);
  bool reachedDecided = false;
  if (nearest == GridUnreached) {
    flood.Run(start, -1);
    origin = flood.NearestTo(target % grid.columns, target / grid.columns);
    nearest = flood.Run(origin, start);
    reachedDecided = true;
  }
  int count = 0;
  if (nearest != GridUnreached) {
    static constexpr int Steps[2][4][2] = {
        {{0, -1}, {0, 1}, {-1, 0}, {1, 0}},  // up, down, left, right
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}},  // right, left, down, up
    };
    // Only the origin may lie on the route without being passable: every
    // other cell of a wave was entered.
    const bool originPassable = GridCellPassable(grid, origin);
    int order = scanOrder == 1 ? 1 : 0;
    int column = start % grid.columns;
    int row = start / grid.columns;
    grid.path[static_cast<std::size_t>(count++)] = start;
    // The start is the origin or in no wave (a neighbour of it would have
    // been in an earlier one): its first step goes to the nearest wave.
    std::uint32_t current = start == origin ? 0 : nearest + 1;
    int stepsLeft = stepLimit;
    while (current != 0) {
      if (stepLimit != 0) {
        if (stepsLeft <= 0) break;
        --stepsLeft;
      }
      // The first neighbour in scan order one wave nearer: every later
      // neighbour is as near at best.
      int next = -1;
      for (const auto& s : Steps[order]) {
        const int c = column + s[0];
        const int r = row + s[1];
        if (Inside(grid, c, r) && flood.InWave(r * grid.columns + c, current - 1)) {
          next = r * grid.columns + c;
          column = c;
          row = r;
          break;
        }
      }
      if (next < 0) break;
      // A target that cannot be entered is not stepped on: the route ends next to it.
      if ((next != origin || originPassable) && count < static_cast<int>(grid.path.size()))
        grid.path[static_cast<std::size_t>(count++)] = next;
      --current;
      order ^= 1;
    }
    if (reached != nullptr && !reachedDecided) *reached = current == 0 ? 1 : 0;
  }
  // The entries after the route's end hold -1; those the last route wrote
  // beyond it are cleared.
  if (grid.pathWritten > count)
    std::fill(grid.path.begin() + count, grid.path.begin() + grid.pathWritten, -1);
  grid.pathWritten = count;
  return count;
}

}  // namespace

int FindGridPath(GridPath& grid, int startColumn, int startRow, int targetColumn, int targetRow, int stepLimit,
                 int* reached, int scanOrder) {
  if (reached != nullptr) *reached = 0;
  if (grid.distance.empty() || !Inside(grid, startColumn, startRow) || !Inside(grid, targetColumn, targetRow))
    return 0;
  const int start = startRow * grid.columns + startColumn;
  const int target = targetRow * grid.columns + targetColumn;
  if (MaskFlood::Fits(grid)) {
    MaskFlood flood(grid);
    return Route(grid, flood, start, target, stepLimit, reached, scanOrder);
  }
  QueueFlood flood(grid);
  return Route(grid, flood, start, target, stepLimit, reached, scanOrder);
}

int FloodGridDistances(GridPath& grid, int column, int row) {
  if (grid.distance.empty() || !Inside(grid, column, row)) return 0;
  const int origin = row * grid.columns + column;
  if (MaskFlood::Fits(grid)) {
    MaskFlood flood(grid);
    flood.Run(origin, -1);
    flood.WriteDistances(grid);
  } else {
    QueueFlood(grid).Run(origin, -1);
  }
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
