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

// One dungeon of two 7 x 7 floors, all floor, each with a locked door.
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
      f.head.exitState = 1;
      f.head.backX = 1;
      f.head.backY = 1;
      f.head.onwardX = 5;
      f.head.onwardY = 5;
      f.cells[3 + 3 * 7].type = CellPitHidden;
    }
  }
  void TearDown() override { g_ScenarioHeader = saved_; }
  ScenarioHeader saved_;
};

TEST_F(PitFloors, PitsGoWhereTheExitCorridorStartsOnTheStairs) {
  if (!IsStandard) GTEST_SKIP() << "the deluxe edition asks whether the stairs are reached";
  DungeonRecord& d = g_ScenarioHeader.dungeons[0];
  // Floor 0: the corridor starts on the stairs onward; floor 1: elsewhere.
  d.floors[0].head.exitStartX = 5;
  d.floors[0].head.exitStartY = 5;
  d.floors[1].head.exitStartX = 4;
  d.floors[1].head.exitStartY = 5;
  ClearPitsNearExits();
  EXPECT_EQ(d.floors[0].cells[3 + 3 * 7].type, CellFloor);
  EXPECT_EQ(d.floors[1].cells[3 + 3 * 7].type, CellPitHidden);
  // The stairs back count as well.
  d.floors[1].head.exitStartX = 1;
  d.floors[1].head.exitStartY = 1;
  ClearPitsNearExits();
  EXPECT_EQ(d.floors[1].cells[3 + 3 * 7].type, CellFloor);
}

TEST_F(PitFloors, AFloorWithoutALockKeepsItsPits) {
  if (!IsStandard) GTEST_SKIP() << "the deluxe edition asks whether the stairs are reached";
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
