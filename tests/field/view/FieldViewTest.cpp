// The field view: its geometry, the step's glide, what a dungeon shows as
// seen, the marker lists, and golden frames of each layer over the sample
// pictures.

#include "field/view/FieldView.h"

#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "field/FieldTestScenario.h"
#include "field/input/FieldInput.h"
#include "field/view/FieldPictures.h"
#include "support/ToolkitTestKit.h"
#include "ui/pictures/PictureIds.h"
#include "world/maps/WorldTiles.h"
#include "world/records/TerrainCodes.h"
#include "world/tables/CharaTable.h"
#include "world/maps/DungeonCellTypes.h"
#include "support/EditionName.h"

namespace {

using namespace toolkit;

using testedition::EditionName;

// Every picture the view can show, for the sample game folder.
std::vector<int> FieldCells() {
  std::vector<int> cells;
  for (int c = 62; c <= 1425; c += 40) cells.push_back(c);  // one cell of every world and dungeon sheet
  cells.push_back(1425);
  for (int c = 2555; c <= 2866; ++c) cells.push_back(c);
  for (int c = 2904; c <= 2915; ++c) cells.push_back(c);
  for (const int s : ShadowCells) cells.push_back(s);
  const PictureEntry& hero = CharacterPictureIds[0];
  if (hero.figures != nullptr)
    for (int i = 0; i < 39; ++i) cells.push_back(hero.figures[0] + i);
  return cells;
}

class FieldViewTest : public FieldScenario {
 protected:
  void SetUp() override {
    FieldScenario::SetUp();
    AllocCharaTable();
    g_GameHeader.options.movementSpeed = 4;
    g_GameHeader.partOfDay = 1;
    g_ActHighlights = {};
  }
  void TearDown() override {
    KillAllTasks();
    FieldViewState = ViewStop;
    ClearMarkers(MarkerListA);
    ClearMarkers(MarkerListB);
    ClearMarkers(MarkerListC);
    FieldScenario::TearDown();
  }

  // A coast around an island of plains, forest, hills and mountains with a
  // castle and a dungeon.
  static void PaintWorld() {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        int code = TerrainPlain;
        if (x < 2 || y < 2 || x > 17 || y > 17) code = TerrainSea;
        else if (x >= 12 && y <= 7) code = TerrainMountains;
        else if (x <= 6 && y >= 12) code = TerrainForest;
        else if (x >= 12 && y >= 12) code = TerrainHills;
        g_World.At(x, y).terrain = g_World.At(x, y).shown = code;
      }
    g_World.At(8, 8).terrain = g_World.At(8, 8).shown = TerrainCastle;
    g_World.At(5, 5).terrain = g_World.At(5, 5).shown = TerrainDungeon;
    ComputeTileGraphics();
  }

  // Town 0 from the town template 3 with an inn, a store, a temple and
  // houses, a found chest and a found labyrinth entrance.
  static void BuildTown() {
    TownRecord& t = g_ScenarioHeader.towns[0];
    t.templateIndex = 3;
    for (int y = 0; y < TownMapHeight; ++y)
      for (int x = 0; x < TownMapWidth; ++x)
        t.cells[static_cast<std::size_t>(x + y * TownMapWidth)].type = TownTemplateCell(3, x, y);
    const int codes[TownBuildingSlots] = {13, 15, 21, 22, 17, 24};
    for (int s = 0; s < TownBuildingSlots; ++s) {
      t.buildings[s] = codes[s];
      for (int i = 0; i < TownBuildingRows * TownBuildingColumns; ++i)
        t.cells[static_cast<std::size_t>(TownSlotCell(s, i))].type =
            TownBuildingCell(codes[s], i % TownBuildingColumns, i / TownBuildingColumns);
    }
    t.cells[10 + 11 * TownMapWidth].type = TownCellChestFound;
    t.cells[2 + 20 * TownMapWidth].type = TownCellEntranceFound;
  }

  static void Frames(ToolkitFrames& frames, int n) { frames.Frames(n); }
  static void Expect(ToolkitDisplay& display, const std::string& name) {
    ExpectGolden("tests/field/view/golden", std::string(EditionName()) + "-" + name, display.RenderRgb());
  }
};

TEST_F(FieldViewTest, WindowGeometry) {
  OnWorld(10, 10);
  CenterFieldView();
  int sx = 0, sy = 0, below = 0;
  // The party stands in column 11, row 6 of the world window.
  ASSERT_EQ(CellToScreen(1, 10, 10, sx, sy, below), 1);
  EXPECT_EQ(sx, PartyFigureX);
  EXPECT_EQ(sy, PartyFigureY);
  EXPECT_EQ(below, 0);
  ASSERT_EQ(CellToScreen(0, -1, 4, sx, sy, below), 1);  // the window is not clamped at the edge
  EXPECT_EQ(sx, -40);
  EXPECT_EQ(sy, 32 - 14);
  ASSERT_EQ(CellToScreen(2, 21, 16, sx, sy, below), 1);
  EXPECT_EQ(sx, 48 * 22 - 40 - 41);
  EXPECT_EQ(sy, 48 * 12 + 32 - 88);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(CellToScreen(1, 22, 10, sx, sy, below), 0);
  EXPECT_EQ(CellToScreen(1, 10, 17, sx, sy, below), 0);
  EXPECT_EQ(CellToScreen(1, -2, 10, sx, sy, below), 0);

  // Towns scroll vertically from the party's row 6 to row 25.
  struct Row {
    int party, scroll;
  } rows[] = {{0, 0}, {5, 0}, {6, 48}, {12, 336}, {25, 960}, {31, 960}};
  for (const Row& r : rows) {
    EXPECT_EQ(TownScroll(r.party), r.scroll) << r.party;
    InTown(0, 4, r.party);
    CenterFieldView();
    ASSERT_EQ(CellToScreen(1, 4, r.party, sx, sy, below), 1);
    EXPECT_EQ(sx, 48 * 4 - 9);
    EXPECT_EQ(sy, 48 * r.party - 12 - r.scroll);
  }
  InTown(0, 4, 25);
  CenterFieldView();
  EXPECT_EQ(CellToScreen(1, 21, 25, sx, sy, below), 0);  // no column beyond the town
  EXPECT_EQ(CellToScreen(1, 4, 19, sx, sy, below), 0);   // above the window
}

// A step's glide lasts 48 pixels at 4 pixels a frame per movement-speed
// step; an option out of range is read as the nearest valid value, so the
// glide always ends.
TEST_F(FieldViewTest, StepGlideEndsAtItsSpeed) {
  ToolkitDisplay display;
  ToolkitFrames frames;
  struct Case {
    int option, frames;
  } cases[] = {{1, 12}, {2, 6}, {4, 3}, {0, 12}, {9, 3}};
  for (const Case& c : cases) {
    OnWorld(10, 10);
    CenterFieldView();
    StartFieldViewTask();
    frames.Frames(2);
    g_GameHeader.options.movementSpeed = static_cast<std::uint8_t>(c.option);
    static int waited;
    waited = -1;
    g_SceneBlock.worldX = 11;
    g_FieldAction.moved = 1;
    StartTask([](std::uintptr_t) {
      AfterStepViewUpdate();
      waited = 0;
    }, 0);
    int n = 0;
    while (waited != 0 && n < 100) {
      frames.Frame();
      ++n;
    }
    // The frame that asks for the glide, its steps, and the frame in which
    // the waiting step sees it end.
    EXPECT_EQ(n, c.frames + 2) << "option " << c.option;
    EXPECT_EQ(FieldViewState, ViewRunning);
    EXPECT_EQ(FieldViewOrigin().x, 0);
    StopFieldView();
    frames.Frames(2);
    g_FieldAction.moved = 0;
  }
}

// The cells around the party are seen once drawn and stay seen; the others
// keep their cover.
TEST_F(FieldViewTest, DungeonCellsAroundThePartyAreSeen) {
  ComputeDungeonTiles();
  ToolkitDisplay display;
  ToolkitFrames frames;
  InDungeon(0, 0, 2, 2);
  CenterFieldView();
  StartFieldViewTask();
  frames.Frames(2);
  auto seen = [](int x, int y) {
    const DungeonCell& c = g_ScenarioHeader.dungeons[0].floors[0].cells[static_cast<std::size_t>(x + y * kFloor)];
    return c.extra != 0 && c.extra == c.featureTile;
  };
  EXPECT_TRUE(seen(1, 1));
  EXPECT_TRUE(seen(3, 3));
  EXPECT_FALSE(seen(4, 2));
  g_SceneBlock.dungeonX = 4;
  frames.Frames(2);
  EXPECT_TRUE(seen(5, 3));
  EXPECT_TRUE(seen(1, 1));  // once seen, stays seen
  EXPECT_FALSE(seen(1, 4));
}

TEST_F(FieldViewTest, MarkerListsKeepOneEntryPerKey) {
  SetMarker(MarkerListA, 7, 3, 4, GetCharaUnit(0), 1, 0);
  SetMarker(MarkerListA, 8, 5, 5, GetCharaUnit(0), 1, 1);
  SetMarker(MarkerListA, 7, 6, 2, GetCharaUnit(0), 2, 1);
  SetMarker(MarkerListCount, 1, 0, 0, nullptr, 0, 0);  // no such list
  EXPECT_EQ(MarkerCount(MarkerListA), 2);
  int x = 0, y = 0;
  ASSERT_EQ(MarkerCell(MarkerListA, 7, x, y), 1);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 2);
  RemoveMarker(MarkerListA, 7);
  EXPECT_EQ(MarkerCell(MarkerListA, 7, x, y), 0);
  EXPECT_EQ(MarkerCount(MarkerListA), 1);
  ClearMarkers(MarkerListA);
  EXPECT_EQ(MarkerCount(MarkerListA), 0);
  // The quest markers stay away while nothing asks for them.
  RefreshQuestMarkers();
  EXPECT_EQ(MarkerCount(MarkerListB), 0);
  EXPECT_EQ(MarkerCount(MarkerListC), 0);
}

// Golden frames of each layer: the world in the middle and at its corner
// (outside tiles), a town at the rows where its scroll starts and stops, a
// dungeon floor with unseen covers and the stair arrows, half-way glides, and
// the hidden view.
TEST_F(FieldViewTest, GoldenFrames) {
  PaintWorld();
  BuildTown();
  ComputeDungeonTiles();
  ToolkitDisplay display(FieldCells());
  ToolkitFrames frames;
  SetMarker(MarkerListA, 1, 9, 9, GetCharaUnit(0), FacingSouth, 1);
  OnWorld(9, 8);
  g_SceneBlock.worldFacing = FacingSouth;
  CenterFieldView();
  StartFieldViewTask();
  frames.Frames(2);
  Expect(display, "world");
  OnWorld(1, 1);
  g_GameHeader.partOfDay = 3;
  CenterFieldView();
  frames.Frames(2);
  Expect(display, "world-corner-night");
  g_GameHeader.partOfDay = 1;

  ClearMarkers(MarkerListA);
  g_ScenarioHeader.towns[0].templateIndex = 3;
  for (const int row : {5, 6, 25}) {
    InTown(0, 10, row);
    CenterFieldView();
    frames.Frames(2);
    Expect(display, "town-row" + std::to_string(row));
  }

  InDungeon(0, 1, 1, 1);  // on the stairs back: the up arrow
  CenterFieldView();
  frames.Frames(2);
  Expect(display, "dungeon-stairs");

  // Both ways, the down arrow lit.
  SetCell(0, 1, 3, 3, CellStairsBoth);
  ComputeDungeonTiles();
  InDungeon(0, 1, 3, 3);
  CenterFieldView();
  g_ActHighlights.downArrow = 2;
  frames.Frames(2);
  Expect(display, "dungeon-stairs-both-down-lit");
  g_ActHighlights = {};

  // Half way through a step's glide: south on the world map (the spare row
  // above the window comes into view), a step in a town that scrolls.
  g_GameHeader.options.movementSpeed = 1;
  auto halfGlide = [&](void (*move)()) {
    move();
    g_FieldAction.moved = 1;
    StartTask([](std::uintptr_t) { AfterStepViewUpdate(); }, 0);
    frames.Frames(2 + 6);  // the frame that asks for it, then 6 steps of 4 of its 48 pixels
  };
  OnWorld(9, 8);
  CenterFieldView();
  frames.Frames(2);
  halfGlide([] { g_SceneBlock.worldY = 9; });
  Expect(display, "world-glide-south");
  frames.Frames(10);
  InTown(0, 10, 10);
  CenterFieldView();
  frames.Frames(2);
  halfGlide([] { g_SceneBlock.townY = 11; });
  Expect(display, "town-glide-south");
  frames.Frames(10);
  g_FieldAction.moved = 0;

  HideFieldView();
  frames.Frames(2);
  Expect(display, "hidden");
}

// A save can hold anything: unknown layout types, graphic sets and tiles,
// positions off the map. The view shows an empty picture, never reads
// outside a table.
TEST_F(FieldViewTest, BadWordsDrawNothingWrong) {
  ToolkitDisplay display;
  ToolkitFrames frames;
  g_ScenarioHeader.towns[0].templateIndex = 40;
  g_ScenarioHeader.towns[0].buildings[0] = 9999;
  g_ScenarioHeader.dungeons[0].dungeonClass = -3;
  g_World.At(3, 3).tile = 5000;
  g_GameHeader.partOfDay = 77;
  StartFieldViewTask();
  struct Place {
    void (*go)();
  } places[] = {
      {[] { OnWorld(3, 3); }},       {[] { OnWorld(-50, 900); }},  {[] { InTown(0, 4, 60); }},
      {[] { InTown(9, 4, 4); }},     {[] { InDungeon(0, 0, -9, 99); }}, {[] { InDungeon(7, 2, 1, 1); }},
  };
  for (const Place& p : places) {
    p.go();
    CenterFieldView();
    frames.Frames(2);
    display.Render();
  }
  EXPECT_EQ(FieldViewState, ViewRunning);
}

}  // namespace
