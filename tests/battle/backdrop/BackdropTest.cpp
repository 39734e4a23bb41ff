#include "battle/backdrop/Backdrop.h"

#include "battle/backdrop/BattlefieldKind.h"
#include "battle/backdrop/ObstacleSprites.h"
#include "battle/field/BattleGrid.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/display/CellTable.h"
#include "field/FieldTestScenario.h"
#include "support/CurrentWorld.h"
#include "world/tables/TableRowQueries.h"

namespace {

class BackdropTest : public FieldScenario {
 protected:
  void SetUp() override {
    FieldScenario::SetUp();
    g_GameHeader.battlefieldSkip = 0;
  }
  void TearDown() override {
    DestroyBattlefieldSprites();
    ResetBattleState();
    FieldScenario::TearDown();
  }
  static void Tile(int x, int y, int tile) { g_World.At(x, y).tile = tile; }
};

TEST_F(BackdropTest, KindAndPlaceComeFromTheLocation) {
  g_SceneBlock.worldX = 4;
  g_SceneBlock.worldY = 6;
  g_SceneBlock.worldFacing = 2;
  g_World.blocks.assign(4, RegionBlock{});
  g_World.blocksPerRow = 2;
  g_World.blocks[0].danger = 7;
  g_GameHeader.partOfDay = 2;
  SelectBattlefieldKind(LocationWorldMap);
  EXPECT_EQ(g_BattleGrid.kind, FieldKindWorld);
  EXPECT_EQ(g_BattleGrid.level, 3);
  EXPECT_EQ(g_BattleGrid.night, 1);
  EXPECT_EQ(g_BattleState.mapFacing, 2);
  EXPECT_EQ(g_BattleGrid.mapX, 4);
  EXPECT_EQ(PlaceContext(), 4);
  EXPECT_EQ(EffectContext(), 10);

  InDungeon(1, 2, 3, 4);
  g_ScenarioHeader.dungeons[1].dungeonClass = 2;
  g_ScenarioHeader.dungeons[1].level = 9;
  SelectBattlefieldKind(LocationDungeon);
  EXPECT_EQ(g_BattleGrid.kind, FieldKindDungeon);
  EXPECT_EQ(g_BattleGrid.placeIndex, 1);
  EXPECT_EQ(g_BattleGrid.floor, 2);
  EXPECT_EQ(g_BattleGrid.look, 2);
  EXPECT_EQ(g_BattleGrid.level, 9);
  EXPECT_EQ(PlaceContext(), 6);
  EXPECT_EQ(EffectContext(), 6);

  // A dungeon index from a broken save: the field still comes, level 0.
  g_SceneBlock.dungeonIndex = 40;
  SelectBattlefieldKind(LocationDungeon);
  EXPECT_EQ(g_BattleGrid.level, 0);
  SelectBattlefieldKind(5000);  // not a map: nothing changes
  EXPECT_EQ(g_BattleGrid.placeIndex, 40);
}

TEST_F(BackdropTest, WorldPiecesFollowTheTilesAround) {
  // Top row: the north strip sees B and both corners index 5.
  const BackdropChoice top = SelectWorldBackdrop(5, 0, 0);
  EXPECT_EQ(top.cells[1], 2107 + 16 + 1);
  EXPECT_EQ(top.cells[0], 2107 + 5);
  EXPECT_EQ(top.cells[2], 2107 + 8 + 5);
  EXPECT_EQ(top.cells[4], 2107 + 30 + 1);  // tile 1: ground group 1
  // Sea (A) to the west, mountains (B) east with B above it.
  Tile(4, 8, 50);
  Tile(6, 8, 70);
  Tile(6, 7, 70);
  Tile(5, 7, 20);
  Tile(5, 8, 40);
  const BackdropChoice c = SelectWorldBackdrop(5, 8, 3);
  EXPECT_EQ(c.cells[3], 2301 + 19 + 3);
  EXPECT_EQ(c.cells[5], 2301 + 23 + 2);
  EXPECT_EQ(c.cells[4], 2301 + 30 + 3);
  EXPECT_EQ(c.cells[1], 2301 + 16 + 0);
  EXPECT_EQ(c.cells[2], 2301 + 8 + 3);  // D and S are B, N is not
  EXPECT_EQ(c.obstacles[0], 2419 + 48 + 6 + 36);
  // The sets: main world by day 0, second world by night 3 (deluxe only).
  g_BattleGrid.night = 1;
  SetCurrentWorld(1);
  EXPECT_EQ(WorldBackdropSet(), IsDeluxe ? 3 : 1);
  g_BattleGrid.night = 0;
  SetCurrentWorld(0);
  EXPECT_EQ(WorldBackdropSet(), 0);
}

TEST_F(BackdropTest, TownAndDungeonTables) {
  g_BattleGrid.placeIndex = 0;
  TownRecord& t = g_ScenarioHeader.towns[0];
  t.cells[static_cast<std::size_t>(3 + 4 * t.width)].type = 4;
  EXPECT_EQ(SelectTownBackdrop(3, 5, 1, 0).cells[0], 2335);        // north cell of type 4: variant 0
  // The standard table has no sets 4 and 5: its last set stands in.
  EXPECT_EQ(SelectTownBackdrop(3, 5, 10, 1).cells[4], IsDeluxe ? 2335 + 56 + 7 + 6 : 2335 + 42 + 7 + 6);
  EXPECT_EQ(SelectTownBackdrop(3, 0, 10, 0).cells[4], IsDeluxe ? 2335 + 70 + 6 : 2335 + 42 + 6);  // row 0
  EXPECT_EQ(SelectTownBackdrop(3, 0, 5, 0).cells[1], 2335 + 28 + 2);
  // A broken look, or a world look such as 41, stays in the table.
  EXPECT_EQ(SelectTownBackdrop(3, 0, 9999, 0).cells[0], IsDeluxe ? 2335 + 70 : 2335 + 42);
  // Every piece of every town backdrop is a picture of the edition's table.
  for (int look = 0; look < 256; ++look)
    for (const int y : {0, 5})
      for (const int night : {0, 1}) {
        const BackdropChoice c = SelectTownBackdrop(3, y, look, night);
        for (int p = 0; p < BackdropPieces; ++p)
          EXPECT_GE(EditionCell(c.cells[p]), 0) << "look " << look << " y " << y << " night " << night << " piece " << p;
      }

  // Dungeon 0, floor 0: rock border around open cells.
  const BackdropChoice corner = SelectDungeonBackdrop(0, 0, 1, 1, 2);
  EXPECT_EQ(corner.cells[4], 2243);
  EXPECT_EQ(corner.cells[1], 2234);  // north is rock
  EXPECT_EQ(corner.cells[0], 2226);  // D, S and N all walls: index 6
  // Class 2, only the side cell walled: index 1 shares index 0's id.
  SetCell(0, 0, 1, 2, CellRock);
  const BackdropChoice side = SelectDungeonBackdrop(0, 0, 2, 2, 2);
  EXPECT_EQ(side.cells[0], 2221);
  EXPECT_EQ(side.obstacles[6], 2515 + 20 + 6);
  // Off the floor everything counts as wall; a missing floor as well.
  EXPECT_EQ(SelectDungeonBackdrop(0, 9, 1, 1, 7).cells[0], 2181);
}

TEST_F(BackdropTest, ObstaclePicturesContinueTheFieldSequence) {
  int animated = 0, small = 0;
  for (int place = 0; place < 40; ++place) {
    g_BattleGrid.kind = FieldKindDungeon;
    g_BattleGrid.placeIndex = 0;
    g_BattleGrid.mapX = place % 7;
    g_BattleGrid.mapY = place / 7;
    BuildBattlefield(FieldKindDungeon);
    const BackdropChoice choice = SelectBackdrop();
    CreateObstacleSprites(choice);
    int cells = 0;
    for (std::uint8_t t : g_BattleGrid.terrain) cells += t == TerrainSmallObstacle || t == TerrainBigObstacleCorner;
    EXPECT_EQ(static_cast<int>(g_ObstacleSprites.size()), cells);
    for (std::size_t i = 0; i < g_ObstacleSprites.size(); ++i) {
      animated += g_ObstacleSprites[i].animated;
      EXPECT_TRUE(g_ObstacleSprites[i].animated == 0 || g_ObstacleSprites[i].cell == choice.obstacles[6]);
    }
    for (std::uint8_t t : g_BattleGrid.terrain) small += t == TerrainSmallObstacle;
    DestroyBattlefieldSprites();
  }
  ASSERT_GT(small, 200);
  EXPECT_NEAR(static_cast<double>(animated) / small, 0.1, 0.05);
  // The same place draws the same pictures.
  BuildBattlefield(FieldKindDungeon);
  CreateObstacleSprites(SelectBackdrop());
  const std::vector<ObstacleSprite> first = g_ObstacleSprites;
  DestroyBattlefieldSprites();
  BuildBattlefield(FieldKindDungeon);
  CreateObstacleSprites(SelectBackdrop());
  ASSERT_EQ(first.size(), g_ObstacleSprites.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].cell, g_ObstacleSprites[i].cell);
  // None on the world map is animated.
  DestroyBattlefieldSprites();
  g_BattleGrid.kind = FieldKindWorld;
  BuildBattlefield(FieldKindWorld);
  CreateObstacleSprites(SelectBackdrop());
  for (const ObstacleSprite& o : g_ObstacleSprites) EXPECT_EQ(o.animated, 0);
}

}  // namespace
