// Route markers laid with the mouse: where a click lays a leg, the second
// leg and the refused third, a target that cannot be reached, the steps that
// eat the marks with their glide, and what clears the routes.

#include "field/route/RouteMarkers.h"

#include <vector>

#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "field/FieldTestScenario.h"
#include "field/view/FieldView.h"
#include "ui/MouseCursor.h"
#include "support/ToolkitTestKit.h"
#include "world/records/TerrainCodes.h"
#include "world/tables/CharaTable.h"

namespace {

using namespace toolkit;

class RouteMarkersTest : public FieldScenario {
 protected:
  void SetUp() override {
    FieldScenario::SetUp();
    AllocCharaTable();
    g_GameHeader.options.controlMode = 0;
    g_GameHeader.options.movementSpeed = 4;
    OnWorld(10, 10);
    CenterFieldView();
  }
  void TearDown() override {
    words[1] = 1;
    frames.Frames(2);
    KillAllTasks();
    FieldViewState = ViewStop;
    FieldScenario::TearDown();
  }
  void Start() {
    words[0] = 1;
    words[1] = 0;
    StartRouteMarkerTask(words);
    frames.Frame();
  }
  // The middle of window cell (column, row).
  static int Mx(int column) { return ViewLeft + 48 * column + 24; }
  static int My(int row) { return ViewTop + 48 * row + 24; }
  void Click(int column, int row, int button = 1) {
    frames.Frame({MoveTo(Mx(column), My(row))});
    frames.Frame({events::Press(button, Mx(column), My(row))});
    frames.Frame({Release(button, Mx(column), My(row))});
  }
  // The window cells of group g's marks.
  std::vector<std::pair<int, int>> MarkCells(int g) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < RouteMarkCount(g); ++i) {
      const int cell = RouteMarkAt(g, i)->cell;
      out.push_back({cell % g_World.width - (FieldViewOrigin().x + 1), cell / g_World.width - FieldViewOrigin().y});
    }
    return out;
  }
  ToolkitDisplay display;
  ToolkitFrames frames;
  std::int32_t words[2] = {1, 0};
};

using RouteCells = std::vector<std::pair<int, int>>;

TEST_F(RouteMarkersTest, ClicksBeyondThePartysSquareLayUpToTwoLegs) {
  Start();
  int column = 0, row = 0;
  PartyRouteCell(column, row);
  ASSERT_EQ(column, 10);
  ASSERT_EQ(row, 6);
  // On the party and within two cells of it: nothing.
  for (const auto& [c, r] : RouteCells{{10, 6}, {12, 6}, {8, 4}, {12, 8}}) {
    Click(c, r);
    EXPECT_EQ(RouteGroupCount(), 0) << c << "," << r;
  }
  // Three cells east: two step marks and the target mark, all eastwards.
  Click(13, 6);
  ASSERT_EQ(RouteGroupCount(), 1);
  EXPECT_EQ(MarkCells(0), (RouteCells{{11, 6}, {12, 6}, {13, 6}}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RouteMarkAt(0, i)->direction, 2);
    EXPECT_EQ(RouteMarkAt(0, i)->kind, i == 2 ? RouteTargetMark : RouteStepMark);
  }
  int x = 0, y = 0;
  ASSERT_EQ(GetSpritePos(RouteMarkAt(0, 2)->sprite, &x, &y), 1);
  EXPECT_EQ(x, 48 * 13 + 18);
  EXPECT_EQ(y, 48 * 6 + 42);
  // The second leg starts where the first ends: two cells south of it.
  Click(13, 8);
  ASSERT_EQ(RouteGroupCount(), 2);
  EXPECT_EQ(MarkCells(1), (RouteCells{{13, 7}, {13, 8}}));
  EXPECT_EQ(RouteMarkAt(1, 0)->direction, 3);
  // No third leg; the route cursor is no longer offered.
  SetCursorShape0();
  Click(3, 2);
  EXPECT_EQ(RouteGroupCount(), 2);
  EXPECT_NE(g_Cursor.shape, 6);
  // The steps eat the marks, the first leg before the second.
  std::vector<int> steps;
  for (int d; (d = TakeRouteStep()) >= 0;) {
    steps.push_back(d);
    EXPECT_EQ(RouteGlidePending(), 1);
  }
  EXPECT_EQ(steps, (std::vector<int>{2, 2, 2, 3, 3}));
  EXPECT_EQ(RouteExists(), 0);
}

TEST_F(RouteMarkersTest, AnUnreachableTargetEndsAtTheNearestCell) {
  // Sea all round window cell (15, 6).
  const int ox = FieldViewOrigin().x + 1, oy = FieldViewOrigin().y;
  for (const auto& [c, r] : RouteCells{{15, 6}, {14, 6}, {16, 6}, {15, 5}, {15, 7}})
    g_World.At(ox + c, oy + r).shown = TerrainSea;
  g_World.At(ox + 15, oy + 6).shown = TerrainPlain;
  Start();
  Click(15, 6);
  ASSERT_EQ(RouteGroupCount(), 1);
  const RouteCells cells = MarkCells(0);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.back(), (std::pair<int, int>{13, 6}));
  EXPECT_EQ(RouteMarkAt(0, RouteMarkCount(0) - 1)->kind, RouteTargetMark);
  // Mountains block too: a click onto a mountain next to the party's row.
  ResetRouteMarkers();
  for (int r = 0; r < RouteWindowRows; ++r) g_World.At(ox + 12, oy + r).shown = TerrainMountains;
  Click(16, 6);
  ASSERT_EQ(RouteGroupCount(), 1);  // walled off: the target mark stands before the wall
  EXPECT_EQ(MarkCells(0), (RouteCells{{11, 6}}));
}

TEST_F(RouteMarkersTest, RightClickAndKeyboardModeClearTheRoutes) {
  Start();
  Click(14, 6);
  ASSERT_EQ(RouteExists(), 1);
  Click(3, 3, 2);
  EXPECT_EQ(RouteExists(), 0);
  Click(14, 6);
  ASSERT_EQ(RouteExists(), 1);
  g_GameHeader.options.controlMode = 1;
  frames.Frame();
  EXPECT_EQ(RouteExists(), 0);
  // Keyboard mode lays none.
  Click(14, 6);
  EXPECT_EQ(RouteExists(), 0);
  // While the field step runs (busy clear) nothing is read.
  g_GameHeader.options.controlMode = 0;
  words[0] = 0;
  Click(14, 6);
  EXPECT_EQ(RouteExists(), 0);
  words[0] = 1;
  Click(14, 6);
  EXPECT_EQ(RouteExists(), 1);
  // The task's end clears them.
  words[1] = 1;
  frames.Frames(2);
  EXPECT_EQ(RouteExists(), 0);
}

TEST_F(RouteMarkersTest, MarksGlideWithTheViewsStep) {
  StartFieldViewTask();
  Start();
  frames.Frames(2);
  Click(14, 6);
  ASSERT_EQ(RouteMarkCount(0), 4);
  // One step east: the marks left slide one cell west with the view.
  ASSERT_EQ(TakeRouteStep(), 2);
  g_SceneBlock.worldX = 11;
  g_FieldAction.moved = 1;
  static int waited;
  waited = -1;
  StartTask([](std::uintptr_t) {
    AfterStepViewUpdate();
    waited = 0;
  }, 0);
  int x = 0, y = 0;
  bool between = false;  // seen on its way
  for (int i = 0; i < 12 && waited != 0; ++i) {
    frames.Frame();
    ASSERT_EQ(GetSpritePos(RouteMarkAt(0, 0)->sprite, &x, &y), 1);
    between = between || (x < 48 * 12 + 18 && x > 48 * 11 + 18);
  }
  EXPECT_TRUE(between);
  EXPECT_EQ(waited, 0);
  EXPECT_EQ(RouteGlidePending(), 0);
  ASSERT_EQ(GetSpritePos(RouteMarkAt(0, 0)->sprite, &x, &y), 1);
  EXPECT_EQ(x, 48 * 11 + 18);
  EXPECT_EQ(y, 48 * 6 + 42);
  EXPECT_EQ(MarkCells(0), (RouteCells{{11, 6}, {12, 6}, {13, 6}}));
  g_FieldAction.moved = 0;
}

TEST_F(RouteMarkersTest, TownRoutesWalkAroundBlockedTiles) {
  InTown(0, 4, 3);
  CenterFieldView();
  TownRecord& t = g_ScenarioHeader.towns[0];
  // A wall in column 6 from row 0 to row 5, and a door at (6, 6).
  for (int y = 0; y <= 5; ++y) t.cells[static_cast<std::size_t>(6 + y * TownMapWidth)].type = TownCellBlocked;
  t.cells[6 + 6 * TownMapWidth].type = TownCellDoor;
  Start();
  int column = 0, row = 0;
  PartyRouteCell(column, row);
  EXPECT_EQ(column, 4);
  EXPECT_EQ(row, 3);
  Click(8, 3);
  ASSERT_EQ(RouteGroupCount(), 1);
  for (int i = 0; i < RouteMarkCount(0); ++i) {
    const int cell = RouteMarkAt(0, i)->cell;
    const int x = cell % TownMapWidth, y = cell / TownMapWidth;
    EXPECT_FALSE(x == 6 && y <= 6) << x << "," << y;
  }
  EXPECT_EQ(RouteMarkAt(0, RouteMarkCount(0) - 1)->cell, 8 + 3 * TownMapWidth);
}

TEST_F(RouteMarkersTest, NoRouteIsLaidInADungeon) {
  InDungeon(0, 0, 3, 3);
  CenterFieldView();
  Start();
  Click(14, 8);
  EXPECT_EQ(RouteExists(), 0);
}

TEST_F(RouteMarkersTest, KilledWithARouteLaidItLeavesNothingAndOpensAfresh) {
  const int nodes = GetSpriteScreen()->nodeCount;
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    Start();
    EXPECT_EQ(RouteExists(), 0);
    Click(14, 6);
    ASSERT_EQ(RouteGroupCount(), 1);
    KillAllTasks();
    // No route is left to walk, and none of its marks on screen.
    EXPECT_EQ(RouteExists(), 0);
    EXPECT_EQ(TakeRouteStep(), -1);
    EXPECT_EQ(GetSpriteScreen()->nodeCount, nodes);
  }
}

}  // namespace
