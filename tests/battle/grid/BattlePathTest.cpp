#include "battle/BattleFixture.h"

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
