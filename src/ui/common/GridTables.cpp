#include "ui/common/GridTables.h"

#include <algorithm>

namespace {

struct CornerRow {
  int y, left, right;
};

// Each corner row: its y and the x of its first and last corner. The x of the
// corners between are spread evenly and rounded to whole pixels.
constexpr CornerRow kCornerRows[kGridSize + 1] = {
    {224, 155, 868}, {239, 148, 875}, {254, 141, 882}, {270, 133, 890}, {287, 125, 898}, {304, 117, 906},
    {322, 109, 914}, {342, 100, 923}, {361, 91, 932},  {382, 81, 942},  {404, 71, 952},  {427, 60, 963},
    {450, 49, 974},  {476, 37, 986},  {502, 25, 998},  {530, 12, 1011}, {559, 0, 1023},
};

// Half away from zero, usable while the tables are built at compile time.
constexpr int Round(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

constexpr GridCornerTable MakeCorners() {
  GridCornerTable c{};
  for (int r = 0; r <= kGridSize; ++r)
    for (int j = 0; j <= kGridSize; ++j) {
      const CornerRow& row = kCornerRows[r];
      c[r][j] = {row.left + Round((row.right - row.left) * j / 16.0), row.y};
    }
  return c;
}

constexpr GridCornerTable kCorners = MakeCorners();

// The centre of a cell: the mean x of its four corners, the mean y of its
// upper and lower edges.
constexpr GridPoint Centre(int cell) {
  const int r = cell / kGridSize, c = cell % kGridSize;
  const double x = (kCorners[r][c].x + kCorners[r][c + 1].x + kCorners[r + 1][c].x + kCorners[r + 1][c + 1].x) / 4.0;
  return {Round(x), Round((kCorners[r][c].y + kCorners[r + 1][c].y) / 2.0)};
}

constexpr GridCellTable CentreTable(int dx, int dy) {
  GridCellTable t{};
  for (int i = 0; i < kGridCells; ++i) {
    const GridPoint p = Centre(i);
    t[i] = {p.x + dx, p.y + dy};
  }
  return t;
}

// A cell picture's box starts at the cell's leftmost corner: the lower-left
// one on the left half of the grid, the upper-left one on the right half where
// the cells lean the other way.
constexpr GridCellTable PictureTable() {
  GridCellTable t{};
  for (int i = 0; i < kGridCells; ++i) {
    const int r = i / kGridSize, c = i % kGridSize;
    t[i] = {std::min(kCorners[r][c].x, kCorners[r + 1][c].x), kCorners[r][c].y};
  }
  return t;
}

// The battle effect points sit above and left of the cell centre, by an offset
// that shifts evenly from (-43, -53) on the top row to (-83, -10) on row 14.
constexpr std::array<GridPoint, kEffectPointCells> EffectTableE() {
  std::array<GridPoint, kEffectPointCells> t{};
  for (int i = 0; i < kEffectPointCells; ++i) {
    const double f = (i / kGridSize) / 14.0;
    const GridPoint p = Centre(i);
    t[i] = {p.x + Round(-43 - 40 * f), p.y + Round(-53 + 43 * f)};
  }
  return t;
}

template <std::size_t N>
GridPoint At(const std::array<GridPoint, N>& table, int cell) {
  return cell >= 0 && cell < static_cast<int>(N) ? table[static_cast<std::size_t>(cell)] : GridPoint{0, 0};
}

}  // namespace

constexpr GridCornerTable CornerGrid = kCorners;
constexpr GridCellTable CellPicturePositions = PictureTable();
constexpr GridCellTable CellMarkerPositions = CentreTable(0, 0);
constexpr GridCellTable EffectAnchorsA = CentreTable(-24, -38);
constexpr GridCellTable EffectAnchorsB = CentreTable(-40, -68);
constexpr GridCellTable EffectAnchorsC = CentreTable(-64, -112);
constexpr GridCellTable EffectPointsD = CentreTable(-32, -68);
constexpr std::array<GridPoint, kEffectPointCells> EffectPointsE = EffectTableE();

void GetCellMarkerPos(int cell, int* x, int* y) {
  const GridPoint p = At(CellMarkerPositions, cell);
  *x = p.x - 14;
  *y = p.y;
}

GridPoint GetLayoutPointA(int cell) { return At(EffectAnchorsA, cell); }
GridPoint GetLayoutPointB(int cell) { return At(EffectAnchorsB, cell); }
GridPoint GetLayoutPointC(int cell) { return At(EffectAnchorsC, cell); }
GridPoint GetEffectPointD(int cell) { return At(EffectPointsD, cell); }
GridPoint GetEffectPointE(int cell) { return At(EffectPointsE, cell); }

GridPoint GetBigObstacleFoot(int cell) {
  const int r = cell / kGridSize, c = cell % kGridSize;
  if (cell < 0 || r > kGridSize - 2 || c > kGridSize - 2) return {0, 0};
  const GridPoint& inner = kCorners[r + 1][c + 1];
  const GridPoint& front = kCorners[r + 2][c + 1];
  return {Round((inner.x + front.x) / 2.0), Round((inner.y + front.y) / 2.0)};
}

// Bounds are exclusive on the left and top, inclusive on the right and
// bottom, so a point on a shared edge belongs to the cell left of or above it.
int HitTestLayoutGrid(int x, int y, int* cell) {
  for (int r = 0; r < kGridSize; ++r)
    for (int c = 0; c < kGridSize; ++c) {
      const GridPoint& a = CornerGrid[r][c];
      const GridPoint& b = CornerGrid[r + 1][c + 1];
      if (x > a.x && x <= b.x && y > a.y - kGridTop && y <= b.y - kGridTop) {
        *cell = r * kGridSize + c;
        return 1;
      }
    }
  return 0;
}
