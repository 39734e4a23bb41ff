// The map screen's picture colours, its place list in both modes, the list
// options, and the warp of mode 1.

#include <gtest/gtest.h>

#include <cstring>

#include "camp/map/MapScreen.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "support/CurrentWorld.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"

namespace {

class MapScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedScene_ = g_SceneBlock;
    // A world of 4 x 2 cells in two blocks.
    g_World.width = 4;
    g_World.height = 2;
    g_World.cells.assign(8, WorldCell{});
    const int terrain[8] = {TerrainSea, TerrainMountains, TerrainTown, TerrainDungeon,
                            TerrainForest, TerrainDesert, 0, 0};
    for (int i = 0; i < 8; ++i) g_World.cells[static_cast<std::size_t>(i)].terrain = terrain[i];
    g_World.cells[6].tile = 3;    // a forest tile
    g_World.cells[7].tile = 124;  // patches
    g_World.blocksPerRow = 2;
    g_World.blocks.assign(3, RegionBlock{});
    g_World.blocks[0] = {1, 0, 0, 4, 0};
    g_World.blocks[1] = {0, 0, 0, 5, 0};  // not explored
    g_World.blocks[2] = {1, 0, 0, 4, 0};  // the same region again
    std::strcpy(g_World.regionNames[4], "North");
    g_ScenarioHeader.towns.assign(2, TownRecord{});
    g_ScenarioHeader.townCount = 12;  // no wandering town among these
    g_ScenarioHeader.towns[0].x = 2;
    std::strcpy(g_ScenarioHeader.towns[0].name, "Aton");
    g_ScenarioHeader.towns[1].x = 9;
    g_ScenarioHeader.towns[1].visited = 1;
    g_ScenarioHeader.dungeons.assign(3, DungeonRecord{});
    g_ScenarioHeader.dungeons[0].x = 3;
    g_ScenarioHeader.dungeons[1].visited = 1;
    g_ScenarioHeader.dungeons[2].visited = 1;  // the last dungeon: never listed
    SetCurrentWorld(0);
  }
  void TearDown() override {
    g_SceneBlock = savedScene_;
  }

 private:
  SceneBlock savedScene_{};
};

TEST_F(MapScreenTest, ColoursByMode) {
  const int look[8] = {53, 54, 55, 55, 56, 59, 56, 57};   // places not visited look like the land
  const int warp[8] = {53, 54, 60, 61, 56, 59, 56, 57};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(MapCellColour(i % 4, i / 4, MapModeLook), look[i]) << i;
    EXPECT_EQ(MapCellColour(i % 4, i / 4, MapModeWarp), warp[i]) << i;
  }
  g_ScenarioHeader.towns[0].visited = 1;
  g_ScenarioHeader.dungeons[0].lookFlag = 1;
  g_ScenarioHeader.dungeons[0].look = 0x22;
  EXPECT_EQ(MapCellColour(2, 0, MapModeLook), 60);
  EXPECT_EQ(MapCellColour(3, 0, MapModeLook), 57);
  EXPECT_EQ(MapCellColour(40, 40, MapModeLook), 53);  // off the map
}

TEST_F(MapScreenTest, EachModeListsItsPlaces) {
  const auto look = MapPlaces(MapModeLook);
  ASSERT_EQ(look.size(), 3u);  // the visited town and dungeon, one region
  EXPECT_EQ(look[0].kind, MapPlaceTown);
  EXPECT_EQ(look[0].index, 1);
  EXPECT_EQ(look[1].kind, MapPlaceDungeon);
  EXPECT_EQ(look[1].index, 1);
  EXPECT_EQ(look[2].kind, MapPlaceRegion);
  EXPECT_STREQ(MapPlaceName(look[2]), "North");
  const auto warp = MapPlaces(MapModeWarp);
  ASSERT_EQ(warp.size(), 4u);  // every town, every dungeon but the last, no region
  EXPECT_STREQ(MapPlaceName(warp[0]), "Aton");
  EXPECT_EQ(warp[3].kind, MapPlaceDungeon);
  EXPECT_EQ(warp[3].index, 1);
}

TEST_F(MapScreenTest, ListOptions) {
  g_GameHeader.options.controlMode = 1;
  EXPECT_STREQ(MapListKeys(15, 0, MapModeLook, true), "289");
  EXPECT_STREQ(MapListKeys(16, 0, MapModeLook, true), "289+");
  EXPECT_STREQ(MapListKeys(16, 1, MapModeWarp, true), "2809-");
  EXPECT_STREQ(MapListKeys(16, 1, MapModeWarp, false), "289-");
  EXPECT_STREQ(MapListKeys(0, 0, MapModeLook, false), "9");
  g_GameHeader.options.controlMode = 0;
  EXPECT_STREQ(MapListKeys(16, 0, MapModeWarp, true), "09+");
}

TEST_F(MapScreenTest, TheWarpMovesThePartyToThePlace) {
  g_ScenarioHeader.towns[0].y = 1;
  LocationKind = LocationTown;
  MovePartyTo({MapPlaceTown, 0});
  EXPECT_EQ(LocationKind, LocationWorldMap);
  EXPECT_EQ(g_SceneBlock.worldX, 2);
  EXPECT_EQ(g_SceneBlock.worldY, 1);
  EXPECT_EQ(g_SceneBlock.worldPlaceKind, 1);
  EXPECT_EQ(g_SceneBlock.worldPlaceIndex, 0);
  MovePartyTo({MapPlaceDungeon, 0});
  EXPECT_EQ(g_SceneBlock.worldX, 3);
  EXPECT_EQ(g_SceneBlock.worldPlaceKind, 2);
  // A place off the map moves nobody.
  MovePartyTo({MapPlaceTown, 1});
  EXPECT_EQ(g_SceneBlock.worldX, 3);
}

}  // namespace
