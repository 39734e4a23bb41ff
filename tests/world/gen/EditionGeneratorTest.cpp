// Generator rules that differ between the editions: the feature search over
// plain ground, the pits near the exits, the word a cell change keeps, the
// portrait chosen again for an existing character.

#include <gtest/gtest.h>

#include <cstring>

#include "edition/Edition.h"
#include "world/common/GameRandom.h"
#include "world/gen/dungeon/DungeonGenInternal.h"
#include "world/gen/world/WorldGen.h"
#include "world/gen/world/WorldGenInternal.h"
#include "world/records/CharaRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/tables/CharaTable.h"

namespace {

// An 80 x 80 world of one terrain.
void FillWorld(int terrain) {
  g_World = WorldRecord{};
  g_World.width = g_World.height = 80;
  g_World.cellCount = 80 * 80;
  g_World.cells.assign(80 * 80, WorldCell{terrain, terrain, 0, 0});
}

TEST(EditionGenerator, SevenHundredFourMountainCellsAreElevenPercent) {
  FillWorld(TerrainPlain);
  for (int i = 0; i < 704; ++i) g_World.cells[static_cast<std::size_t>(i)].terrain = TerrainMountains;
  EXPECT_EQ(CountWorldCells(TerrainMountains, 0), 11);
  EXPECT_EQ(CountWorldCells(TerrainMountains, 1), 704);
  g_World = WorldRecord{};
}

TEST(EditionGenerator, AFeatureGrowsFromTheOnlyPlainCellOfItsWindow) {
  if (!IsStandard) GTEST_SKIP() << "the deluxe search stops after 200 draws";
  FillWorld(TerrainMountains);
  Terrain(40, 40) = TerrainPlain;
  SeedRandom(7);
  ResetRandomDrawCount();
  ResetWorldFeatureSearchStats();
  ScatterPeaks(1, 5);
  // Found by drawing, however many draws it took: the cell is the peak.
  EXPECT_EQ(Terrain(40, 40), TerrainPatches);
  EXPECT_GT(RandomDrawCount(), 400u);  // more than the deluxe search's 200 cells
  EXPECT_EQ(WorldFeatureSearchStats().searches, 1);
  EXPECT_EQ(WorldFeatureSearchStats().giveUps, 0);
  g_World = WorldRecord{};
}

TEST(EditionGenerator, AWindowWithoutPlainGroundGivesTheRunUp) {
  if (!IsStandard) GTEST_SKIP() << "the deluxe search stops after 200 draws";
  FillWorld(TerrainMountains);
  // Plain ground outside the window does not count.
  Terrain(2, 2) = TerrainPlain;
  Terrain(77, 40) = TerrainPlain;
  SeedRandom(7);
  ResetRandomDrawCount();
  ResetWorldFeatureSearchStats();
  EXPECT_THROW(ScatterForests(1, 5), WorldGenGiveUp);
  EXPECT_STREQ(WorldGenGiveUpPlace(), "PlaceWorldFeatures");
  EXPECT_EQ(RandomDrawCount(), 2u * FeatureSearchCheckAfter);
  EXPECT_EQ(WorldFeatureSearchStats().checked, 1);
  EXPECT_EQ(WorldFeatureSearchStats().giveUps, 1);
  g_World = WorldRecord{};
}

// One dungeon of two 7 x 7 floors, all floor but for a wall down column 4
// whose one opening, at 4,3, is a locked door; stairs back at 1,1, onward at
// 5,5, a hidden pit at 3,3.
class PitFloors : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_ScenarioHeader;
    g_ScenarioHeader = ScenarioHeader{};
    g_ScenarioHeader.dungeonCount = 1;
    g_ScenarioHeader.dungeons.assign(1, DungeonRecord{});
    DungeonRecord& d = g_ScenarioHeader.dungeons[0];
    d.floorCount = 2;
    d.floors.resize(2);
    for (FloorRecord& f : d.floors) {
      f.head.width = f.head.height = 7;
      f.head.cellCount = 49;
      f.cells.assign(49, DungeonCell{CellFloor, 0, 0, 0});
      for (int y = 0; y < 7; ++y) f.cells[static_cast<std::size_t>(4 + y * 7)].type = CellRock;
      f.cells[4 + 3 * 7].type = CellExitDoor;
      f.head.exitState = 1;
      f.head.exitX = 4;
      f.head.exitY = 3;
      f.head.backX = 1;
      f.head.backY = 1;
      f.head.onwardX = 5;
      f.head.onwardY = 5;
      f.cells[1 + 1 * 7].type = CellStairsBack;
      f.cells[5 + 5 * 7].type = CellStairsOnward;
      f.cells[3 + 3 * 7].type = CellPitHidden;
    }
  }
  void TearDown() override { g_ScenarioHeader = saved_; }
  ScenarioHeader saved_;
};

// A fall must not carry the party past a locked door: the pits of a floor
// go when either of its stairs lies behind the door (on the side where the
// door's corridor starts), wherever in that part the corridor starts.
TEST_F(PitFloors, PitsGoWhereStairsLieBehindTheLockedDoor) {
  struct Case {
    int startX, startY;    // the door's corridor start
    int onwardX, onwardY;  // the stairs onward
    bool pitStays;
  };
  const Case cases[] = {
      {5, 5, 5, 5, false},  // the corridor starts on the stairs onward
      {6, 1, 5, 5, false},  // further in: the stairs onward still lie behind the door
      {2, 5, 5, 5, false},  // the other side holds the stairs back
      {6, 1, 2, 2, true},   // both stairs before the door
  };
  for (const Case& c : cases) {
    SetUp();
    FloorRecord& f = g_ScenarioHeader.dungeons[0].floors[1];
    f.cells[5 + 5 * 7].type = CellFloor;
    f.head.onwardX = c.onwardX;
    f.head.onwardY = c.onwardY;
    f.cells[static_cast<std::size_t>(c.onwardX + c.onwardY * 7)].type = CellStairsOnward;
    f.head.exitStartX = c.startX;
    f.head.exitStartY = c.startY;
    // The corridor start holds a chest by now.
    f.cells[static_cast<std::size_t>(c.startX + c.startY * 7)].type = c.startX == c.onwardX && c.startY == c.onwardY
                                                                             ? CellStairsOnward
                                                                             : CellChestExit;
    ClearPitsNearExits();
    EXPECT_EQ(f.cells[3 + 3 * 7].type, c.pitStays ? CellPitHidden : CellFloor)
        << "start " << c.startX << "," << c.startY << " onward " << c.onwardX << "," << c.onwardY;
    TearDown();
  }
}

// The part behind a locked door is everything joined to the door's corridor
// start, whatever the start holds by now and whatever the way to the door
// crosses; the party's side is the door's other neighbour. Here the corridor
// starts at 1,1, left of the door, so the cell right of it, 5,3, is the
// stairs' side.
TEST_F(PitFloors, TheStairsSideOfADoorWhateverItsCorridorHolds) {
  struct Case {
    const char* what;
    int start;    // the type of the corridor start
    int across;   // the type of the cells across the way from it to the door (row 2)
  };
  const Case cases[] = {
      {"plain floor", CellFloor, CellFloor},
      {"the corridor's chest", CellChestExit, CellFloor},
      {"a blocking chest", CellChestDoor, CellFloor},
      {"the stairs", CellStairsBack, CellFloor},
      {"traps across the way", CellFloor, CellTrapHidden},
      {"stairs across the way", CellChestExit, CellStairsOnward},
  };
  for (const Case& c : cases) {
    SetUp();
    FloorRecord& f = g_ScenarioHeader.dungeons[0].floors[1];
    f.cells[3 + 3 * 7].type = CellFloor;
    f.cells[1 + 1 * 7].type = c.start;
    for (int x = 0; x < 4; ++x) f.cells[static_cast<std::size_t>(x + 2 * 7)].type = c.across;
    f.head.exitStartX = f.head.exitStartY = 1;
    int x = -1, y = -1;
    EXPECT_EQ(StairsPosition(ExitUp, 0, 1, x, y), 1) << c.what;
    EXPECT_EQ(x, 5) << c.what;
    EXPECT_EQ(y, 3) << c.what;
    EXPECT_EQ(ReachableFromStairs(ExitUp, 0, 1, 3, 3), 1) << c.what;
    EXPECT_EQ(ReachableFromStairs(ExitUp, 0, 1, 6, 6), 0) << c.what;
    // A cell that is not floor counts as reached, as it always did.
    EXPECT_EQ(ReachableFromStairs(ExitUp, 0, 1, 5, 5), 1) << c.what;
    TearDown();
  }
  // No door placed: no answer.
  g_ScenarioHeader.dungeons[0].floors[1].head.exitState = 0;
  int x = -1, y = -1;
  EXPECT_EQ(ReachableFromStairs(ExitUp, 0, 1, 3, 3), -1);
  EXPECT_EQ(StairsPosition(ExitUp, 0, 1, x, y), -1);
}

TEST_F(PitFloors, AFloorWithoutALockKeepsItsPits) {
  DungeonRecord& d = g_ScenarioHeader.dungeons[0];
  d.floors[0].head.exitState = 0;
  d.floors[0].head.exitStartX = 5;
  d.floors[0].head.exitStartY = 5;
  ClearPitsNearExits();
  EXPECT_EQ(d.floors[0].cells[3 + 3 * 7].type, CellPitHidden);
}

TEST_F(PitFloors, ACellChangeKeepsOrRefreshesThePlayWord) {
  DungeonCell& c = g_ScenarioHeader.dungeons[0].floors[0].cells[2 + 2 * 7];
  c.extra = 777;
  SetDungeonCell(0, 0, 2, 2, CellTrapFound);
  EXPECT_EQ(c.type, CellTrapFound);
  if constexpr (IsStandard) EXPECT_EQ(c.extra, 777);
  else EXPECT_EQ(c.extra, c.featureTile);
  // A word left at 0 stays 0 in both editions.
  DungeonCell& d = g_ScenarioHeader.dungeons[0].floors[0].cells[4 + 2 * 7];
  d.extra = 0;
  SetDungeonCell(0, 0, 4, 2, CellTrapFound);
  EXPECT_EQ(d.extra, 0);
}

TEST(EditionGenerator, Template32ChoosesAgainOnlyForAnExistingCharacter) {
  struct Case {
    int existing;
    int variant;
    int portrait;  // standard edition
  };
  for (const Case c : {Case{1, 3, 32}, Case{1, 2, 31}, Case{1, 0, 31}, Case{0, 3, 500}, Case{0, 0, 500}}) {
    UnitRecord u{};
    SetTplU16(u, tpl::Number, 32);
    SetTplU16(u, tpl::Portrait, 500);
    SetTplByte(u, tpl::Sex, static_cast<std::uint8_t>(c.variant));
    SeedRandom(3);
    ResetRandomDrawCount();
    RollSexAndPortrait(&u, c.existing);
    if constexpr (IsStandard) {
      EXPECT_EQ(UnitPortrait(u), c.portrait) << c.existing << " " << c.variant;
      EXPECT_EQ(RandomDrawCount(), 0u);  // no draw for the variant byte 0, 2 or 3, none for the portrait
    } else {
      // The deluxe table always holds the template, with a two-way draw.
      EXPECT_NE(UnitPortrait(u), 500);
    }
  }
}

}  // namespace
