#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

#include "battle/field/BattleGrid.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"

namespace {

class BattleGridTest : public ::testing::Test {
 protected:
  // No map around the party: the world and the scenario are empty as every
  // test starts.
  void SetUp() override { ClearBattleGrid(); }
  static int Count(std::uint8_t code) {
    int n = 0;
    for (std::uint8_t t : g_BattleGrid.terrain) n += t == code;
    return n;
  }
};

TEST_F(BattleGridTest, FieldRandomFollowsItsFormula) {
  g_BattleGrid.randomState = 1;
  EXPECT_EQ(FieldRandom(0, 9), 5u);
  EXPECT_EQ(FieldRandom(26, 0), 4u);
  EXPECT_EQ(FieldRandom(100, 1), 31u);
  EXPECT_EQ(FieldRandom(5, 5), 5u);  // a = b still advances
  EXPECT_EQ(FieldRandom(0xffffffffu, 0), 4070028458u);
  EXPECT_EQ(g_BattleGrid.randomState, 4182499122u);
  // The largest v gives hi, never hi + 1: find a state that yields v = 32767.
  std::uint32_t s = 0;
  while ((((s * 1103515245u + 12345u) >> 16) & 0x7fff) != 0x7fff) ++s;
  g_BattleGrid.randomState = s;
  EXPECT_EQ(FieldRandom(0, 9), 9u);
}

TEST_F(BattleGridTest, TheModTwentySixFoldFavoursOnlyZero) {
  std::array<int, 26> seen{};
  int raw26 = 0;
  g_BattleGrid.randomState = 77;
  for (int i = 0; i < 270000; ++i) {
    const std::uint32_t v = FieldRandom(26, 0);
    raw26 += v == 26;
    ++seen[v % 26];
  }
  EXPECT_GT(raw26, 0);
  for (int k = 1; k < 26; ++k) EXPECT_NEAR(seen[k], 10000, 500) << k;
  EXPECT_NEAR(seen[0], 20000, 800);
}

TEST_F(BattleGridTest, TheSeedShiftsWholeFieldsWithoutMasking) {
  EXPECT_EQ(BattlefieldSeed(0, 0, 1, 300), 300u);  // 0x100 | 0x12c
  EXPECT_EQ(BattlefieldSeed(300, 1, 2, 3), 738263555u);
}

TEST_F(BattleGridTest, OnePlaceGivesOneFieldAndLeavesTheGameGeneratorAlone) {
  SeedRandom(5);
  const int expectedDraw = Random();
  g_GameHeader.battlefieldSkip = 3;
  for (int kind : {FieldKindWorld, FieldKindDungeon}) {
    SCOPED_TRACE(kind);
    SeedRandom(5);
    g_BattleGrid.mapX = 12;
    g_BattleGrid.mapY = 40;
    g_BattleGrid.placeIndex = kind == FieldKindDungeon ? 3 : 0;
    const int first = BuildBattlefield(kind);
    std::uint8_t terrain[GridCells];
    std::memcpy(terrain, g_BattleGrid.terrain, sizeof terrain);
    EXPECT_EQ(BuildBattlefield(kind), first);
    EXPECT_EQ(std::memcmp(terrain, g_BattleGrid.terrain, sizeof terrain), 0);
    EXPECT_EQ(Random(), expectedDraw);
    EXPECT_EQ(Count(TerrainSmallObstacle) + Count(TerrainBigObstacleCorner), first);
    EXPECT_EQ(Count(TerrainBigObstacle), 3 * Count(TerrainBigObstacleCorner));
    // Without a map around the party every exit is closed.
    for (int s = 0; s < ExitSideCount; ++s) EXPECT_EQ(g_BattleGrid.exits[s], 0);
  }
}

TEST_F(BattleGridTest, ATownFieldIsOpenGround) {
  g_BattleGrid.mapX = 3;
  EXPECT_EQ(BuildBattlefield(FieldKindTown), 0);
  EXPECT_EQ(Count(TerrainFree), GridCells);
}

TEST_F(BattleGridTest, BudgetsDecideTheBigObstacles) {
  g_BattleGrid.randomState = 99;
  EXPECT_EQ(PlaceObstacles(0), 0);
  EXPECT_EQ(Count(TerrainUnreachable), GridCells);
  for (int seed = 0; seed < 200; ++seed) {
    g_BattleGrid.randomState = static_cast<std::uint32_t>(seed);
    const int budget = seed % 8;
    const int count = PlaceObstacles(budget);
    SCOPED_TRACE(budget);
    EXPECT_EQ(Count(TerrainBigObstacleCorner), budget < 4 ? 0 : 1);
    const int big = Count(TerrainBigObstacleCorner);
    EXPECT_LE(count - big, budget - 4 * big);
    EXPECT_EQ(count, Count(TerrainSmallObstacle) + big);
    // No small obstacle touches a big one.
    for (int cell = 0; cell < GridCells; ++cell)
      if (g_BattleGrid.terrain[cell] == TerrainSmallObstacle) {
        EXPECT_FALSE(IsNearTerrain(cell % GridSide, cell / GridSide, TerrainBigObstacleCorner));
        EXPECT_FALSE(IsNearTerrain(cell % GridSide, cell / GridSide, TerrainBigObstacle));
      }
  }
}

TEST_F(BattleGridTest, ConnectivityFindsTheLaterCrossingAndLeavesPockets) {
  std::memset(g_BattleGrid.terrain, TerrainUnreachable, GridCells);
  for (int c = 0; c < GridSide; ++c) {
    if (c != 0 && c != 9) g_BattleGrid.terrain[c] = TerrainSmallObstacle;
    if (c != 9) g_BattleGrid.terrain[GridSide + c] = TerrainSmallObstacle;
  }
  ASSERT_EQ(CheckFieldConnectivity(), 1);
  EXPECT_EQ(TerrainAt(0, 0), TerrainUnreachable);  // the pocket the first fills reached
  EXPECT_EQ(TerrainAt(0, 9), TerrainFree);
  EXPECT_EQ(TerrainAt(15, 0), TerrainFree);
  EXPECT_EQ(Count(TerrainFree), GridCells - 2 * GridSide + 2);  // rows 2-15 and the crossing

  // A wall across row 1 closes everything.
  std::memset(g_BattleGrid.terrain, TerrainUnreachable, GridCells);
  for (int c = 0; c < GridSide; ++c) g_BattleGrid.terrain[GridSide + c] = TerrainSmallObstacle;
  EXPECT_EQ(CheckFieldConnectivity(), 0);
  EXPECT_EQ(Count(TerrainFree), 0);
}

TEST_F(BattleGridTest, ObstacleIndicesFollowRowMajorOrder) {
  std::memset(g_BattleGrid.terrain, TerrainFree, GridCells);
  g_BattleGrid.terrain[3] = TerrainSmallObstacle;
  g_BattleGrid.terrain[17] = TerrainBigObstacleCorner;
  g_BattleGrid.terrain[18] = g_BattleGrid.terrain[33] = g_BattleGrid.terrain[34] = TerrainBigObstacle;
  g_BattleGrid.terrain[40] = TerrainSmallObstacle;
  g_BattleGrid.terrain[200] = TerrainBigObstacle;  // no corner near it
  struct Case {
    int cell, found, index;
  } cases[] = {{3, 1, 0}, {17, 1, 1}, {34, 1, 1}, {18, 1, 1}, {40, 1, 2}, {200, 0, -1}, {5, 0, -1}, {256, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    int index = -1;
    EXPECT_EQ(ObstacleIndexAt(c.cell, &index), c.found);
    EXPECT_EQ(index, c.index);
  }
  SetWardCell(5);
  EXPECT_EQ(TerrainAtIndex(5), TerrainWard);
  EXPECT_EQ(TerrainAt(-1, 0), TerrainUnreachable);
}

// A battle on a dungeon floor may be left on each side whose cell beside the
// party is open ground; the standard edition numbers its passages one lower,
// so the test names the cells as the edition does. An opened passage is a way
// out and a hidden or a found (still closed) one is rock, in both editions.
TEST_F(BattleGridTest, ADungeonBattleMayBeLeftThroughTheOpenCellsBesideTheParty) {
  struct Case {
    const char* what;
    int north, west, east, south;
    std::array<int, ExitSideCount> exits;  // north, west, east, south
  } cases[] = {
      {"opened passage; hidden, found passage; locked door", CellPassageOpen, CellPassageHidden, CellPassageFound,
       CellExitDoor, {1, 0, 0, 0}},
      {"rock; shaft; opened door; floor", CellRock, CellShaft, CellExitOpen, CellFloor, {0, 1, 1, 1}},
      {"both stairs; warp; found teleporter; hidden trap", CellStairsBoth, CellWarp, CellTeleFound, CellTrapHidden,
       {1, 1, 1, 1}},
  };
  constexpr int Dungeon = 2, Floor = 1, Side = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_ScenarioHeader.dungeons.assign(Dungeon + 1, DungeonRecord{});
    auto& floors = g_ScenarioHeader.dungeons[Dungeon].floors;
    floors.assign(Floor + 1, FloorRecord{});
    FloorRecord& f = floors[Floor];
    f.head.width = f.head.height = Side;
    f.cells.assign(Side * Side, DungeonCell{CellFloor, 0, 0, 0});
    f.cells[1].type = c.north;
    f.cells[3].type = c.west;
    f.cells[5].type = c.east;
    f.cells[7].type = c.south;
    ClearBattleGrid();
    g_BattleGrid.placeIndex = Dungeon;
    g_BattleGrid.floor = Floor;
    g_BattleGrid.mapX = g_BattleGrid.mapY = 1;
    BuildBattlefield(FieldKindDungeon);
    for (int s = 0; s < ExitSideCount; ++s) EXPECT_EQ(g_BattleGrid.exits[s], c.exits[static_cast<std::size_t>(s)]) << s;
  }
  g_ScenarioHeader.dungeons.clear();
}

}  // namespace
