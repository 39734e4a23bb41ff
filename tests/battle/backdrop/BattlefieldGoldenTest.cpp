// Golden frames of the battle field: the world map by day and the second
// world by night, a town and a dungeon, with units of the three size classes
// (one levitating, one flying over an obstacle), the ward, a missile and a
// breath half-way.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "battle/BattleGoldenDisplay.h"
#include "battle/backdrop/Backdrop.h"
#include "battle/backdrop/BattlefieldKind.h"
#include "battle/backdrop/ObstacleSprites.h"
#include "battle/effects/BattleEffects.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/Placement.h"
#include "battle/move/Walk.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "support/GoldenFrame.h"
#include "field/FieldTestScenario.h"
#include "support/CurrentWorld.h"
#include "support/ToolkitTestKit.h"
#include "ui/common/GridTables.h"
#include "world/state/Unit.h"

namespace {

using toolkit::ToolkitDisplay;
using toolkit::ToolkitFrames;

using battle_stage::Kinds;

class BattlefieldGoldenTest : public BattleGoldenTest {
 protected:
  BattlefieldGoldenTest() : BattleGoldenTest("tests/battle/backdrop/golden", false) {}
  UnitRecord records[4]{};

  void TearDown() override {
    SetCurrentWorld(0);
    BattleGoldenTest::TearDown();
  }

  void PutUnit(int slot, int record, int kind, int column, int row, int facing) {
    battle_stage::PutUnit(records[record], slot, kind, column, row, facing);
  }
  static void Stage(int location) { battle_stage::StageField(location); }
};

TEST_F(BattlefieldGoldenTest, Fields) {
  ToolkitDisplay display(BattleFieldCells());
  ToolkitFrames frames;
  PutUnit(0, 0, Kinds[0], 7, 9, 1);
  PutUnit(1, 1, Kinds[1], 9, 10, 1);
  SetTimedBuff(&records[1], 2, 5, 1);  // levitates: lifted over its shadow
  PutUnit(5, 2, Kinds[2], 7, 3, 3);
  records[2].templ[tpl::Attribute] = 1;  // flies
  PutUnit(6, 3, Kinds[1], 11, 4, 3);
  records[3].status = 128;  // bound
  g_BattleState.wardActive = 1;
  g_BattleState.wardCell = 8 * 16 + 5;

  // The world map by day among forest (tile 20), hills to the north-east.
  ForestWorld();
  g_World.At(11, 9).tile = 70;
  g_World.At(11, 8).tile = 70;
  g_World.At(10, 8).tile = 55;
  g_GameHeader.partOfDay = 0;
  Stage(LocationWorldMap);
  frames.Frames(1);
  Expect(display, "world-day");

  if (HasSecondWorld) {
    SetCurrentWorld(1);
    g_GameHeader.partOfDay = 3;
    g_SceneBlock.worldX = 3;
    Stage(LocationWorldMap);
    frames.Frames(1);
    Expect(display, "second-world-night");
    SetCurrentWorld(0);
  }

  g_GameHeader.partOfDay = 0;
  InTown(0, 10, 10);
  Stage(LocationTown);
  frames.Frames(1);
  Expect(display, "town");

  InDungeon(0, 1, 2, 2);
  g_ScenarioHeader.dungeons[0].dungeonClass = 2;
  Stage(LocationDungeon);
  frames.Frames(1);
  Expect(display, "dungeon");

  // A missile and a breath half-way, at the slowest and the fastest speed.
  for (int speed : {1, 4}) {
    g_GameHeader.options.animationSpeed = static_cast<std::uint8_t>(speed);
    Unit(0)->attackDirection = 1;
    EffectRequest missile;
    missile.cell = 3160;
    missile.source = 0;
    missile.target = 5;
    StartMissileEffect(&missile);
    frames.Frames(MissileFrames(0, 5) / 2 + 1);
    Expect(display, "missile-speed" + std::to_string(speed));
    frames.Frames(MissileFrames(0, 5) + 2);
    ASSERT_EQ(missile.done, 1);

    Unit(5)->attackDirection = 3;
    Unit(5)->attackElement = 1;
    EffectRequest breath;
    breath.source = 5;
    breath.target = 0;
    StartBreathEffect(&breath);
    frames.Frames(EffectDelay() * 3);
    Expect(display, "breath-speed" + std::to_string(speed));
    for (int i = 0; i < 400 && breath.done == 0; ++i) frames.Frames(1);
    ASSERT_EQ(breath.done, 1);
  }
}

// A big obstacle's picture stands on its own 2 x 2 block: its bottom lies in
// the block's front row and its middle between the block's sides, on the
// first rows and columns as on the last, where a picture hanging below the
// block would cover the field's front wall.
TEST_F(BattlefieldGoldenTest, BigObstaclesStandOnTheirBlocks) {
  ToolkitDisplay display(BattleFieldCells());
  InDungeon(0, 1, 2, 2);
  Stage(LocationDungeon);
  DestroyBattlefieldSprites();
  std::fill(std::begin(g_BattleGrid.terrain), std::end(g_BattleGrid.terrain), TerrainFree);
  const int corners[][2] = {{0, 0}, {0, 14}, {7, 7}, {14, 0}, {14, 14}};  // row, column
  for (const auto& [row, column] : corners) {
    for (int dr = 0; dr < 2; ++dr)
      for (int dc = 0; dc < 2; ++dc) g_BattleGrid.terrain[(row + dr) * 16 + column + dc] = TerrainBigObstacle;
    g_BattleGrid.terrain[row * 16 + column] = TerrainBigObstacleCorner;
  }
  g_BattleState.obstacleCount = static_cast<int>(std::size(corners));
  CreateBattlefieldSprites();
  ASSERT_EQ(g_ObstacleSprites.size(), std::size(corners));
  for (std::size_t i = 0; i < std::size(corners); ++i) {
    const auto [row, column] = corners[i];
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    int x = 0, y = 0;
    ASSERT_TRUE(GetSpritePos(g_ObstacleSprites[i].sprite, &x, &y));
    const CellRecord& c = CellTable[EditionCell(g_ObstacleSprites[i].cell)];
    const int bottom = y + (c.bottom - c.top), middle = x + (c.right - c.left) / 2;
    EXPECT_GT(bottom, CornerGrid[row + 1][column + 1].y);
    EXPECT_LE(bottom, CornerGrid[row + 2][column + 1].y);
    EXPECT_GT(middle, CornerGrid[row + 2][column].x);
    EXPECT_LT(middle, CornerGrid[row + 2][column + 2].x);
  }
}

}  // namespace
