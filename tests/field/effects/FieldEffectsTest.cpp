// The field effects of magic and items: detection at power 0 and at full
// power on the world map, in a dungeon and in a town; the revealed floor; the
// path openings at the world's edge; the place tests of the story items; the
// key-and-lock hints in their order; the field commands after the camp.

#include <gtest/gtest.h>

#include <string>

#include "field/FieldTestScenario.h"
#include "field/effects/FieldEffects.h"
#include "field/life/StepChecks.h"
#include "field/nav/Navigation.h"
#include "engine/common/TaskScheduler.h"
#include "field/view/FieldView.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/TerrainCodes.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/maps/WorldTiles.h"
#include "world/state/PlaceQueries.h"

namespace {

class FieldEffectsTest : public FieldScenario {
 protected:
  void SetUp() override {
    FieldScenario::SetUp();
    for (TownRecord& t : g_ScenarioHeader.towns) t.lookFlag = 1;
    for (DungeonRecord& d : g_ScenarioHeader.dungeons) d.lookFlag = 1;
  }
  void TearDown() override {
    KillAllTasks();  // the announcements' windows
    FieldScenario::TearDown();
  }
  static void World(int x, int y, int facing) {
    OnWorld(x, y);
    g_SceneBlock.worldFacing = facing;
    CenterFieldView();
  }
  static WorldCell& At(int x, int y) { return g_World.At(x, y); }
  static DungeonCell& Cell(int d, int f, int x, int y) {
    FloorRecord& fl = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)].floors[static_cast<std::size_t>(f)];
    return fl.cells[static_cast<std::size_t>(x + y * fl.head.width)];
  }
  // Ten towns and dungeons, for the story items that name town count - 2
  // and dungeons town count - 1 and - 3.
  static void TenPlaces() {
    g_ScenarioHeader.towns.resize(10);
    g_ScenarioHeader.townCount = 10;
    g_ScenarioHeader.dungeons.resize(10);
    g_ScenarioHeader.dungeonCount = 10;
    g_ScenarioHeader.dungeons[9].x = g_ScenarioHeader.dungeons[9].y = 15;
  }
};

TEST_F(FieldEffectsTest, DetectionOnTheWorldMapAtPowerZeroAndSixHundred) {
  World(6, 6, 2);
  g_ScenarioHeader.dungeons[1].town = 255;  // both dungeons in the open now
  g_ScenarioHeader.towns[1].x = 19;         // outside the window (columns -5 to 17)
  DetectAround(0, nullptr);
  EXPECT_EQ(g_ScenarioHeader.towns[0].lookFlag, 1);
  EXPECT_EQ(g_ScenarioHeader.dungeons[0].lookFlag, 1);
  DetectAround(600, nullptr);
  EXPECT_EQ(g_ScenarioHeader.towns[0].lookFlag, 0);
  EXPECT_EQ(At(8, 8).shown, LookTown);
  EXPECT_EQ(g_ScenarioHeader.dungeons[0].lookFlag, 0);
  EXPECT_EQ(g_ScenarioHeader.dungeons[1].lookFlag, 0);
  EXPECT_EQ(g_ScenarioHeader.towns[1].lookFlag, 1);
}

// Detection finds a town of any type standing in the window, the hidden
// special towns too; the wandering town while away stands on no cell.
TEST_F(FieldEffectsTest, DetectionFindsEveryTypeOfTownInTheWindow) {
  for (int type = 0; type <= 6; ++type) {
    SCOPED_TRACE(type);
    World(6, 6, 2);
    TownRecord& t = g_ScenarioHeader.towns[0];
    t.type = type;
    t.lookFlag = 1;
    DetectAround(600, nullptr);
    EXPECT_EQ(t.lookFlag, 0);
    KillAllTasks();
  }
  TownRecord& away = g_ScenarioHeader.towns[0];
  away.type = 5;
  away.lookFlag = 1;
  away.x = away.y = 255;
  DetectAround(600, nullptr);
  EXPECT_EQ(away.lookFlag, 1);
}

TEST_F(FieldEffectsTest, DetectionInADungeonFindsEveryHiddenThingAtFiveHundred) {
  InDungeon(0, 0, 3, 3);
  CenterFieldView();
  SetCell(0, 0, 2, 2, CellTrapHidden + 2);
  SetCell(0, 0, 4, 2, CellPitHidden);
  SetCell(0, 0, 2, 4, CellTeleHidden);
  SetCell(0, 0, 4, 4, CellPassageHidden);
  SetCell(0, 0, 3, 4, CellChestDoor);
  for (int y = 0; y < kFloor; ++y)
    for (int x = 0; x < kFloor; ++x) Cell(0, 0, x, y).extra = 0;  // nothing seen yet
  DetectAround(0, nullptr);
  EXPECT_EQ(Cell(0, 0, 2, 2).type, CellTrapHidden + 2);
  EXPECT_EQ(Cell(0, 0, 1, 1).extra, Cell(0, 0, 1, 1).featureTile);  // the stairs show at once
  EXPECT_EQ(Cell(0, 0, 3, 4).extra, 0);
  DetectAround(500, nullptr);
  EXPECT_EQ(Cell(0, 0, 2, 2).type, CellTrapFound + 2);
  EXPECT_EQ(Cell(0, 0, 4, 2).type, CellPitFound);
  EXPECT_EQ(Cell(0, 0, 2, 4).type, CellTeleFound);
  EXPECT_EQ(Cell(0, 0, 4, 4).type, CellPassageOpen);
  EXPECT_EQ(Cell(0, 0, 3, 4).extra, Cell(0, 0, 3, 4).featureTile);
  // The revealed floor shows every cell.
  Cell(0, 0, 5, 1).extra = 0;
  RevealFloor();
  for (int i = 0; i < kFloor * kFloor; ++i) {
    const DungeonCell& c = g_ScenarioHeader.dungeons[0].floors[0].cells[static_cast<std::size_t>(i)];
    EXPECT_EQ(c.extra, c.featureTile);
  }
}

TEST_F(FieldEffectsTest, DetectionInATownFindsTheEntranceOnlyAfterTheOmen) {
  InTown(0, 5, 5);
  CenterFieldView();
  TownRecord& t = g_ScenarioHeader.towns[0];
  t.cells[3 + 4 * TownMapWidth].type = TownCellChestHidden;
  t.cells[6 + 4 * TownMapWidth].type = TownCellEntranceHidden;
  DetectAround(600, nullptr);
  EXPECT_NE(t.cells[3 + 4 * TownMapWidth].type, TownCellChestHidden);
  EXPECT_EQ(t.cells[6 + 4 * TownMapWidth].type, TownCellEntranceHidden);
  g_GameHeader.sealedWeaponForetold = 1;
  DetectAround(600, nullptr);
  EXPECT_NE(t.cells[6 + 4 * TownMapWidth].type, TownCellEntranceHidden);
}

TEST_F(FieldEffectsTest, PathOpeningsSkipTheCellsOutsideTheWorld) {
  World(0, 0, 2);
  // (A changed look redraws the tiles around it: each tile is set just
  // before its opening.)
  EXPECT_EQ(OpenMountainPaths(), 0);
  At(1, 0).tile = 50;  // mountains right
  EXPECT_EQ(OpenMountainPaths(), 1);
  EXPECT_EQ(At(1, 0).shown, LookOpened);
  At(0, 1).tile = 70;  // water below
  EXPECT_EQ(OpenBlockedPaths(), 1);
  EXPECT_EQ(At(0, 1).shown, LookOpened);
  At(1, 1).tile = 60;
  EXPECT_EQ(OpenPathsAround(), 1);
  EXPECT_EQ(At(1, 1).shown, LookPath37);
  EXPECT_EQ(At(0, 0).shown, 32);
  World(19, 19, 0);
  EXPECT_EQ(OpenPathsAround(), 0);
  InTown(0, 5, 5);
  EXPECT_EQ(OpenPathsAround(), 0);
}

// What the README tells a party stranded on the lake's island: the frozen
// path closes behind the party cell by cell as it stands two cells away, the
// scroll opens it again, and the tear's bridge stays.
TEST_F(FieldEffectsTest, AnOpenedPathClosesBehindThePartyAndOpensAgain) {
  for (int y = 3; y <= 7; ++y)
    for (int x = 3; x <= 11; ++x) At(x, y).terrain = At(x, y).shown = TerrainSea;
  ComputeTileGraphics();
  World(5, 5, 0);
  At(9, 5).shown = LookPath38;  // the tear's bridge, beyond the frozen water
  ASSERT_EQ(OpenPathsAround(), 1);
  for (int x = 4; x <= 6; ++x) EXPECT_EQ(At(x, 5).shown, LookPath37) << x;
  // One step east: the column two cells behind closes, the rest stays open.
  World(6, 5, 0);
  WorldCellCheck();
  for (int y = 4; y <= 6; ++y) EXPECT_EQ(At(4, y).shown, TerrainSea) << y;
  for (int x = 5; x <= 6; ++x) EXPECT_EQ(At(x, 5).shown, LookPath37) << x;
  // Walking on, two cells beyond the last frozen cell nothing of the path
  // is left; the bridge stays behind the party too.
  for (int x = 7; x <= 11; ++x) {
    World(x, 5, 0);
    WorldCellCheck();
  }
  for (int x = 4; x <= 6; ++x) EXPECT_EQ(At(x, 5).shown, TerrainSea) << x;
  EXPECT_EQ(At(9, 5).shown, LookPath38);
  // Cast again where it was cast, the path opens again.
  World(5, 5, 0);
  EXPECT_EQ(OpenPathsAround(), 1);
  EXPECT_EQ(At(6, 5).shown, LookPath37);
}

TEST_F(FieldEffectsTest, TheStoryItemsActOnlyWhereTheirSiteLies) {
  TenPlaces();
  World(5, 5, 2);
  At(6, 5).tile = 70;  // water ahead
  const struct {
    int ahead2, lakeAtSite, here;
    int tear, horn;
  } cases[] = {
      {TerrainSeaArea, 0, TerrainPlain, 1, 1},    // the site's sea beyond the water
      {TerrainLakeArea, 0, TerrainPlain, 0, 0},   // a lake, but the site lies in the sea
      {TerrainLakeArea, 1, TerrainPlain, 1, 1},
      {TerrainFinalDungeon, 0, TerrainPlain, 1, 1},
      {TerrainPlain, 0, TerrainPlain, 0, 0},
      {TerrainPlain, 0, TerrainSeaArea, 0, 1},    // the horn back from the site's water
      {TerrainSeaArea, 0, TerrainSeaArea, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ahead2 * 100 + c.here);
    At(7, 5).terrain = c.ahead2;
    At(5, 5).terrain = c.here;
    At(16, 15).terrain = c.lakeAtSite ? TerrainLakeArea : TerrainPlain;
    EXPECT_EQ(CanUseTearHere(), c.tear);
    EXPECT_EQ(CanUseHornHere(), c.horn);
  }
  At(6, 5).tile = 1;
  At(7, 5).terrain = TerrainSeaArea;
  At(5, 5).terrain = TerrainPlain;
  EXPECT_EQ(CanUseTearHere(), 0);  // no water ahead
  // The chalice: dungeon town count - 3 entered last.
  g_SceneBlock.dungeonIndex = 7;
  EXPECT_EQ(CanUseChaliceHere(), 1);
  g_SceneBlock.dungeonIndex = 6;
  EXPECT_EQ(CanUseChaliceHere(), 0);
  // The town gem: the special town still hidden, the party on open land.
  g_ScenarioHeader.towns[8].id = 9;
  g_ScenarioHeader.towns[8].lookFlag = 1;
  EXPECT_EQ(CanUseTownGemHere(), 1);
  At(5, 5).terrain = TerrainSea;
  EXPECT_EQ(CanUseTownGemHere(), 0);
  At(5, 5).terrain = TerrainSeaFeature2;
  EXPECT_EQ(CanUseTownGemHere(), 1);
  g_ScenarioHeader.towns[8].secondWorld = 1;  // a town of the other world
  EXPECT_EQ(CanUseTownGemHere(), 0);
  g_ScenarioHeader.towns[8].secondWorld = 0;
  g_ScenarioHeader.towns[8].lookFlag = 0;
  EXPECT_EQ(CanUseTownGemHere(), 0);
  InTown(0, 5, 5);
  EXPECT_EQ(CanUseTearHere(), 0);
}

TEST_F(FieldEffectsTest, TheCommandsAfterTheCamp) {
  TenPlaces();
  World(5, 5, 3);
  At(5, 6).tile = 80;
  RunFieldEffect(275);
  EXPECT_EQ(At(5, 6).shown, LookPath38);
  g_ScenarioHeader.towns[8] = MakeTown(8, 0, 12, 3);
  g_ScenarioHeader.towns[8].lookFlag = 1;
  RunFieldEffect(278);
  EXPECT_EQ(g_ScenarioHeader.towns[8].lookFlag, 0);
  EXPECT_EQ(At(12, 3).shown, LookTown);
  // The wandering town, hidden with no place of its own, rises on the
  // party's cell: the party stands at its gate.
  g_ScenarioHeader.towns[8] = MakeTown(8, 0, 255, 255);
  g_ScenarioHeader.towns[8].type = 4;
  g_ScenarioHeader.towns[8].lookFlag = 1;
  RunFieldEffect(278);
  EXPECT_EQ(g_ScenarioHeader.towns[8].x, 5);
  EXPECT_EQ(g_ScenarioHeader.towns[8].y, 5);
  EXPECT_EQ(At(5, 5).shown, LookTown);
  int under = -1;
  EXPECT_EQ(TownAtCell(5, 5, &under), 1);
  EXPECT_EQ(under, 8);
  StepForward();
  EXPECT_EQ(g_SceneBlock.worldY, 6);
  EXPECT_EQ(FieldViewOrigin().y, 0);
}

TEST_F(FieldEffectsTest, UnsealAllScrollsAnswersWhetherAnyWasSealed) {
  ClearItemRegistry();
  g_ItemContainers.partyItems.serials.clear();
  EXPECT_EQ(UnsealAllScrolls(), 0);
  const std::int32_t s = CreateItemInstance(ItemKindScroll, 40, ItemStateSealed, 0);
  AddPartyItem(s);
  EXPECT_EQ(UnsealAllScrolls(), 1);
  EXPECT_EQ(ItemState(s), ItemStateReady);
  EXPECT_EQ(UnsealAllScrolls(), 0);
  g_ItemContainers.partyItems.serials.clear();
  ClearItemRegistry();
}

}  // namespace
