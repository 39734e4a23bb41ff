#include "battle/BattleFixture.h"

#include <random>

namespace {

using BattlePathTest = BattleFixture;

TEST_F(BattlePathTest, OpenCellsAlongARowTryWestBeforeEastAtEachDistance) {
  Put(0, 0, 15);
  Wall(5, 3);
  Put(5, 4, 3);
  int column = -1, row = -1;
  ASSERT_EQ(FindOpenCellInRow(0, 5, 3, &column, &row), 1);
  EXPECT_EQ(column, 6);  // 4 holds a unit: east at distance 1
  EXPECT_EQ(row, 3);
  ASSERT_EQ(FindOpenCellInColumn(0, 5, 3, &column, &row), 1);
  EXPECT_EQ(row, 2);  // north first
  Fighter(0)->templ[tpl::Attribute] = 1;
  ASSERT_EQ(FindOpenCellInRow(0, 5, 3, &column, &row), 1);
  EXPECT_EQ(column, 5);  // a flyer's list lets the obstacle be
  // A pocket nobody reaches blocks flyers too.
  Wall(5, 3, TerrainUnreachable);
  ASSERT_EQ(FindOpenCellInRow(0, 5, 3, &column, &row), 1);
  EXPECT_EQ(column, 6);
}

TEST_F(BattlePathTest, EdgeExitsTakeTheShortestReachablePath) {
  Put(0, 3, 5);
  int cell = -1, length = 0;
  ASSERT_EQ(FindEdgeExit(0, DirWest, &cell, &length, 0), 1);
  EXPECT_EQ(cell, CellOf(0, 5));
  EXPECT_EQ(length, 4);
  // Wall off the west edge: every cell of it is blocked.
  for (int row = 0; row < 16; ++row) Wall(0, row);
  EXPECT_EQ(FindEdgeExit(0, DirWest, &cell, &length, 0), 0);
  EXPECT_EQ(FindEdgeExit(0, DirWest, &cell, &length, 1), 1);  // ignoring blocking
  EXPECT_EQ(cell, CellOf(0, 5));
  // A closed column in front of the edge cuts the way off.
  for (int row = 0; row < 16; ++row) Wall(1, row);
  EXPECT_EQ(FindEdgeExit(0, DirWest, &cell, &length, 0), 0);
  EXPECT_EQ(FindEdgeExit(0, 7, &cell, &length, 0), 0);
}

// The edge exit as routes to each edge cell in turn would find it: the
// shortest route that reaches its cell, first on ties.
int EdgeExitByRoutes(int k, int side, int* outCell, int* outLength, int ignoreBlocking) {
  UseBlockingOf(k, ignoreBlocking);
  const int from = Unit(k)->cell;
  int best = -1, bestLength = 0;
  for (int i = 0; i < GridSide; ++i) {
    const int cell = side == DirWest    ? CellOf(0, i)
                     : side == DirNorth ? CellOf(i, 0)
                     : side == DirEast  ? CellOf(GridSide - 1, i)
                                        : CellOf(i, GridSide - 1);
    if (!ignoreBlocking && IsCellBlockedFor(k, cell)) continue;
    int reached = 0;
    const int length = FindGridPath(g_BattlePathFinder, CellColumn(from), CellRow(from), CellColumn(cell),
                                    CellRow(cell), 0, &reached, 0);
    if (!reached || length <= 0 || (best >= 0 && length >= bestLength)) continue;
    best = cell;
    bestLength = length;
  }
  *outCell = best;
  *outLength = bestLength;
  return best >= 0 ? 1 : 0;
}

TEST_F(BattlePathTest, EdgeExitsMatchTheRoutesToEachEdgeCellOnRandomFields) {
  std::mt19937 draw(7);
  for (int field = 0; field < 300; ++field) {
    ResetBattleState();
    std::memset(g_BattleGrid.terrain, TerrainFree, sizeof g_BattleGrid.terrain);
    ClearOccupancy();
    const int density = static_cast<int>(draw() % 60);
    for (int cell = 0; cell < GridCells; ++cell)
      if (static_cast<int>(draw() % 100) < density) Wall(CellColumn(cell), CellRow(cell));
    // Often on an edge; now and then walled in, or not marked on the occupancy map.
    const int column = draw() % 3 == 0 ? 0 : static_cast<int>(draw() % GridSide);
    const int row = static_cast<int>(draw() % GridSide);
    g_BattleGrid.terrain[CellOf(column, row)] = TerrainFree;
    Put(0, column, row);
    for (int k = FirstGroupSlot; k < FirstGroupSlot + 3; ++k) {
      const int cell = static_cast<int>(draw() % GridCells);
      if (g_BattleGrid.occupancy[cell] == CellUnoccupied) Put(k, CellColumn(cell), CellRow(cell));
    }
    if (draw() % 4 == 0) SetOccupant(CellUnoccupied, Unit(0)->cell);
    for (int side = DirWest; side <= DirSouth; ++side) {
      for (int ignore = 0; ignore < 2; ++ignore) {
        int cell = -1, length = 0, wantCell = -1, wantLength = 0;
        const int want = EdgeExitByRoutes(0, side, &wantCell, &wantLength, ignore);
        ASSERT_EQ(FindEdgeExit(0, side, &cell, &length, ignore), want) << field << " side " << side << " " << ignore;
        if (want == 0) continue;
        EXPECT_EQ(cell, wantCell) << field << " side " << side << " " << ignore;
        EXPECT_EQ(length, wantLength) << field << " side " << side << " " << ignore;
      }
    }
  }
}

TEST_F(BattlePathTest, LineUpCellComesOffThePathToTheNearerCorner) {
  Put(0, 2, 2);
  Put(5, 8, 6);
  int cell = -1;
  ASSERT_EQ(FindLineUpCell(0, 5, &cell), 1);
  const int column = CellColumn(cell), row = CellRow(cell);
  EXPECT_TRUE(column == 8 || row == 6) << column << "," << row;
  EXPECT_EQ(GridDistance(2, 2, column, row), 4);
  // Enclosed: no open cell in line anywhere along the way.
  for (int d = 0; d < 4; ++d) Wall(2 + DirColumnStep[d], 2 + DirRowStep[d]);
  EXPECT_EQ(FindLineUpCell(0, 5, &cell), 0);
}

}  // namespace
