/*
 * Checks the cell arithmetic of the 16 x 16 battle grid: where formations stand, which way one
 * unit lies from another, which neighbour a unit can step to and which edge cell is drawn. Each
 * test sets units and walls through the fixture and compares the answers with cells worked out by
 * hand. Facing, depth and side numbers have to agree between these functions, since a facing from
 * one is turned into a side by another.
 */
#include "battle/BattleFixture.h"

namespace {

using GridGeometryTest = BattleFixture;

// Depth counts away from the middle line and lateral runs along it. Facing west gives column 8 +
// depth and row 4 + lateral, so (7, 7) is cell (15, 11). Facing north gives row 8 + depth and
// column 11 - lateral. The centre cell is the same place moved four cells forward, here to (11,
// 11).
TEST_F(GridGeometryTest, FormationCellsCoverEachHalfFromTheMiddleLineBack) {
  struct Case {
    int facing, depth, lateral, cell, centre;
  };
  const Case cases[] = {
      {DirWest, 0, 0, CellOf(8, 4), CellOf(4, 4)},      {DirWest, 7, 7, CellOf(15, 11), CellOf(11, 11)},
      {DirNorth, 0, 0, CellOf(11, 8), CellOf(11, 4)},   {DirNorth, 7, 7, CellOf(4, 15), CellOf(4, 11)},
      {DirEast, 0, 0, CellOf(7, 11), CellOf(11, 11)},   {DirEast, 7, 7, CellOf(0, 4), CellOf(4, 4)},
      {DirSouth, 0, 0, CellOf(4, 7), CellOf(4, 11)},    {DirSouth, 7, 7, CellOf(11, 0), CellOf(11, 4)},
      {9, 7, 7, CellOf(11, 0), CellOf(11, 4)},  // a facing from a broken save counts as south
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.facing << " " << c.depth << " " << c.lateral);
    EXPECT_EQ(FormationCell(c.facing, c.depth, c.lateral), c.cell);
    EXPECT_EQ(CentreFormationCell(c.facing, c.depth, c.lateral), c.centre);
  }
}

TEST_F(GridGeometryTest, DirectionsBetweenUnits) {
  Put(0, 5, 5);
  Put(5, 7, 3);  // two east, two north: ties go horizontal
  EXPECT_EQ(FacingToward(0, 5), DirEast);
  // From a unit to itself both differences are 0, which is again a tie and falls to the horizontal
  // side, east.
  EXPECT_EQ(FacingToward(0, 0), DirEast);
  EXPECT_EQ(UnitDistance(0, 5), 4);
  EXPECT_EQ(IsWithinSquare(0, 5, 2), 1);
  EXPECT_EQ(IsWithinSquare(0, 5, 1), 0);
  int dir = -1;
  EXPECT_EQ(InLineDirection(0, 5, &dir), 0);
  Unit(5)->cell = CellOf(5, 1);
  EXPECT_EQ(InLineDirection(0, 5, &dir), 1);
  EXPECT_EQ(dir, DirNorth);
  Unit(5)->cell = CellOf(5, 5);  // the same cell: the shared column comes first
  EXPECT_EQ(InLineDirection(0, 5, &dir), 1);
  EXPECT_EQ(dir, DirSouth);
  Unit(5)->cell = CellOf(9, 5);
  EXPECT_EQ(InLineDirection(0, 5, &dir), 1);
  EXPECT_EQ(dir, DirEast);
  Unit(5)->cell = CellOf(4, 5);
  EXPECT_EQ(AdjacentDirection(0, 5, &dir), 1);
  EXPECT_EQ(dir, DirWest);
  EXPECT_EQ(HasAdjacentEnemy(0), 1);
  EXPECT_EQ(OppositeSide(DirWest), DirEast);
  EXPECT_EQ(OppositeSide(DirSouth), DirNorth);
}

TEST_F(GridGeometryTest, StepsNeverLeaveTheGridOrEnterObstaclesOnFoot) {
  Put(0, 0, 0);
  int cell = -1;
  ASSERT_EQ(FindFreeNeighbour(0, &cell), 1);
  EXPECT_EQ(cell, CellOf(1, 0));  // no north or west neighbour: east comes next
  EXPECT_EQ(CanStep(0, DirNorth), 0);
  EXPECT_EQ(CanStep(0, DirWest), 0);
  Wall(1, 0);
  Put(1, 0, 1);
  EXPECT_EQ(FindFreeNeighbour(0, &cell), 0);
  Fighter(0)->templ[tpl::Attribute] = 1;  // a flyer passes over the obstacle
  ASSERT_EQ(FindFreeNeighbour(0, &cell), 1);
  EXPECT_EQ(cell, CellOf(1, 0));
}

TEST_F(GridGeometryTest, AnOpenEdgeIsDrawnAndAClosedFieldStillGivesACell) {
  for (int s = 0; s < ExitSideCount; ++s) g_BattleGrid.exits[s] = 0;
  g_BattleGrid.exits[ExitEast] = 1;
  // The cell along the edge is random, so many draws are made; only the column and the facing are
  // fixed.
  for (int i = 0; i < 50; ++i) {
    int facing = -1;
    const int cell = RandomEdgeCell(AnySide, &facing);
    EXPECT_EQ(CellColumn(cell), GridSide - 1);
    EXPECT_EQ(facing, DirWest);
  }
  g_BattleGrid.exits[ExitEast] = 0;
  for (int i = 0; i < 50; ++i) {
    int facing = -1;
    const int cell = RandomEdgeCell(AnySide, &facing);
    // The facing looks into the field, so its opposite names the edge drawn. A corner cell lies on
    // two edges, and the facing tells which is meant.
    const int side = OppositeSide(facing);
    const bool onEdge = (side == DirWest && CellColumn(cell) == 0) || (side == DirNorth && CellRow(cell) == 0) ||
                        (side == DirEast && CellColumn(cell) == 15) || (side == DirSouth && CellRow(cell) == 15);
    EXPECT_TRUE(onEdge) << cell;
  }
}

}  // namespace
