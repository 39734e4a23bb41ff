#include "battle/BattleFixture.h"
#include "battle/grid/Placement.h"

namespace {

class PlacementTest : public BattleFixture {
 protected:
  void PutAll() {
    for (int k : {0, 1, 2, 5, 6, 7, 10, 11}) Put(k, 0, 0);
    ClearOccupancy();
    for (int k = 0; k < 3; ++k) {
      GetPartyMemberBlock(k)->column = k;
      GetPartyMemberBlock(k)->row = 2 * k;
    }
  }
  static bool InRows(int k, int first, int last) {
    const int row = CellRow(Unit(k)->cell);
    return row >= first && row <= last;
  }
  static bool InCentre(int k) {
    const int c = CellColumn(Unit(k)->cell), r = CellRow(Unit(k)->cell);
    return c >= 4 && c <= 11 && r >= 4 && r <= 11;
  }
  static bool OnEdge(int k) {
    const int c = CellColumn(Unit(k)->cell), r = CellRow(Unit(k)->cell);
    return c == 0 || c == 15 || r == 0 || r == 15;
  }
};

TEST_F(PlacementTest, StartCellsFollowTheBattleKind) {
  struct Case {
    int kind;
    bool partyCentre;
    int partyFacing;
  };
  const Case cases[] = {{BattleKindPlain, false, DirNorth},
                        {BattleKindTouched, true, DirNorth},
                        {BattleKindSurprised, true, DirNorth},
                        {BattleKindFieldOnly, false, DirNorth},
                        {BattleKindMeetingFight, false, DirNorth}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PutAll();
    g_BattleRunFlags.battleKind = static_cast<std::uint8_t>(c.kind);
    g_BattleState.mapFacing = DirNorth;
    g_BattleState.groupSide = DirEast;
    PlaceAllUnits();
    for (int k : {0, 1, 2}) {
      EXPECT_EQ(Unit(k)->facing, c.partyFacing);
      const int place = c.partyCentre ? CentreFormationCell(DirNorth, k, 2 * k) : FormationCell(DirNorth, k, 2 * k);
      EXPECT_EQ(Unit(k)->cell, place) << k;
    }
    for (int k : {5, 6, 7}) {
      if (c.kind == BattleKindTouched) {
        // The half of a unit looking toward the group's side (east), facing it.
        EXPECT_EQ(Unit(k)->facing, DirEast);
        EXPECT_LE(CellColumn(Unit(k)->cell), 7);
      } else if (c.kind == BattleKindSurprised) {
        EXPECT_TRUE(OnEdge(k)) << k;
        EXPECT_EQ(Unit(k)->facing, OppositeSide(Unit(k)->cell % 16 == 0    ? DirWest
                                                 : Unit(k)->cell % 16 == 15 ? DirEast
                                                 : Unit(k)->cell / 16 == 0  ? DirNorth
                                                                            : DirSouth));
      } else {
        EXPECT_EQ(Unit(k)->facing, DirSouth);
        EXPECT_TRUE(InRows(k, 0, 7)) << k;
      }
    }
    for (int k : {10, 11}) {
      EXPECT_EQ(Unit(k)->facing, DirNorth);
      if (c.partyCentre) EXPECT_TRUE(InCentre(k)) << k;
      else EXPECT_TRUE(InRows(k, 15, 15)) << k;
    }
    for (int k : {0, 1, 2, 5, 6, 7, 10, 11}) EXPECT_EQ(g_BattleGrid.occupancy[Unit(k)->cell], k);
  }
}

TEST_F(PlacementTest, SceneKindsKeepTheirCells) {
  Put(0, 3, 3);
  Put(5, 9, 9);
  ClearOccupancy();
  g_BattleRunFlags.battleKind = 12;
  PlaceAllUnits();
  EXPECT_EQ(Unit(0)->cell, CellOf(3, 3));
  EXPECT_EQ(Unit(5)->cell, CellOf(9, 9));
  EXPECT_EQ(g_BattleGrid.occupancy[CellOf(9, 9)], 5);
}

TEST_F(PlacementTest, TheLowerSlotKeepsAContestedCell) {
  PutAll();
  GetPartyMemberBlock(1)->column = 0;
  GetPartyMemberBlock(1)->row = 0;
  GetPartyMemberBlock(0)->column = 0;
  GetPartyMemberBlock(0)->row = 0;
  g_BattleRunFlags.battleKind = BattleKindPlain;
  g_BattleState.mapFacing = DirNorth;
  PlaceAllUnits();
  const int wanted = FormationCell(DirNorth, 0, 0);
  EXPECT_EQ(Unit(0)->cell, wanted);
  EXPECT_EQ(Unit(1)->cell, wanted - 1);  // one west
  // A member without a place (0xffff) is drawn one.
  GetPartyMemberBlock(2)->column = 0xffff;
  ReplaceAllUnits();
  EXPECT_EQ(Unit(0)->cell, wanted);
  EXPECT_EQ(Unit(1)->cell, wanted - 1);
}

TEST_F(PlacementTest, GroundUnitsNeverTouchABigObstacle) {
  Big(6, 6);
  // Wanted cells around the block: the ground unit goes west, north, east,
  // south at growing distance until no cell of its 3 x 3 square is big.
  EXPECT_EQ(FindFreeCellNear(0, 8, 8), CellOf(9, 8));  // west and north touch it
  EXPECT_EQ(FindFreeCellNear(0, 5, 5), CellOf(4, 5));
  EXPECT_EQ(FindFreeCellNear(1, 8, 8), CellOf(8, 8));
  EXPECT_EQ(FindFreeCellNear(1, 6, 6), CellOf(6, 6));  // a flyer may stand on it
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 16; ++column) {
      const int cell = FindFreeCellNear(0, column, row);
      ASSERT_GE(cell, 0);
      EXPECT_EQ(IsNearTerrain(CellColumn(cell), CellRow(cell), TerrainBigObstacle), 0) << column << "," << row;
      EXPECT_EQ(IsNearTerrain(CellColumn(cell), CellRow(cell), TerrainBigObstacleCorner), 0);
    }
}

// Cut-off cells block flyers as well as ground units. A corner pocket of
// cut-off cells behind three small obstacles (north-east), and a small
// obstacle with cut-off cells on all four sides: a flyer wanted on either
// is set on the nearest cell from which it can reach the open ground (an
// obstacle beside it will do, as before), never where it could neither move
// nor be reached. A pocket of free cells walled off by obstacles (north-west,
// as the field's fill leaves one behind an obstacle of the north edge): a
// ground unit wanted there is set on the open ground the others stand on; a
// flyer can leave it over the obstacles and stays.
TEST_F(PlacementTest, NobodyIsSetWhereItCouldNeverMove) {
  for (const int cell : {CellOf(13, 0), CellOf(14, 1), CellOf(15, 2), CellOf(5, 5), CellOf(1, 0), CellOf(2, 1),
                         CellOf(1, 2), CellOf(0, 2)})
    Wall(CellColumn(cell), CellRow(cell));
  for (const int cell : {CellOf(14, 0), CellOf(15, 0), CellOf(15, 1), CellOf(4, 5), CellOf(6, 5), CellOf(5, 4),
                         CellOf(5, 6)})
    Wall(CellColumn(cell), CellRow(cell), TerrainUnreachable);
  const struct {
    int passes, column, row, cell;
  } cases[] = {
      {1, 15, 0, CellOf(13, 0)},  // the cut-off corner: onto the obstacle beside open ground
      {1, 14, 1, CellOf(14, 1)},  // an obstacle beside open ground stays a flyer's
      {1, 5, 5, CellOf(3, 5)},    // an obstacle ringed by cut-off cells
      {1, 5, 4, CellOf(4, 4)},    // a cut-off cell: the open ground beside it
      {0, 15, 0, CellOf(12, 0)},
      {0, 5, 5, CellOf(3, 5)},
      {0, 1, 1, CellOf(3, 1)},  // the walled-off pocket
      {0, 0, 0, CellOf(2, 0)},
      {1, 1, 1, CellOf(1, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "passes " << c.passes << " at " << c.column << "," << c.row);
    EXPECT_EQ(FindFreeCellNear(c.passes, c.column, c.row), c.cell);
  }
}

TEST_F(PlacementTest, AFullFieldGivesNoCellInsteadOfLoopingForever) {
  std::memset(g_BattleGrid.terrain, TerrainSmallObstacle, sizeof g_BattleGrid.terrain);
  ResetPlacementFallbacks();
  EXPECT_EQ(FindFreeCellNear(0, 4, 4), -1);
  EXPECT_EQ(PlacementFallbacks(), 1);
  Put(0, 4, 4);
  ClearOccupancy();
  PlaceUnitOnGrid(0);
  EXPECT_EQ(Unit(0)->cell, CellOf(4, 4));  // stays, and is not written on the grid
  EXPECT_EQ(g_BattleGrid.occupancy[CellOf(4, 4)], CellUnoccupied);
}

TEST_F(PlacementTest, EdgeAndFrontCells) {
  // Fifteen units hold the east edge but row 9.
  for (int k = 0, row = 0; k < BattleSlotCount; ++k) {
    if (k == 5) continue;
    if (row == 9) ++row;
    Put(k, 15, row++);
  }
  Put(5, 3, 3);
  ASSERT_EQ(PlaceUnitAtEdge(5, DirEast), 1);
  EXPECT_EQ(Unit(5)->cell, CellOf(15, 9));
  EXPECT_EQ(Unit(5)->facing, DirWest);
  int cell = -1;
  ASSERT_EQ(FindFrontCell(5, DirNorth, &cell), 1);
  EXPECT_EQ(CellRow(cell), 8);
  const int column = CellColumn(cell);
  EXPECT_TRUE(column >= 6 && column <= 9) << column;
}

}  // namespace
