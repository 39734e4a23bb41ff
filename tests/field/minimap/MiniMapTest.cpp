// The mini-map: its colours, its toggle by key 3 and by the mouse strip,
// hidden away from the first world's map and back again, and a golden frame
// of the field with the mini-map and a two-leg route in both editions.

#include "field/minimap/MiniMap.h"

#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "engine/display/SpriteHandle.h"
#include "engine/display/SpriteNode.h"
#include "field/FieldTestScenario.h"
#include "field/route/RouteMarkers.h"
#include "field/view/FieldPictures.h"
#include "field/view/FieldView.h"
#include "support/CurrentWorld.h"
#include "support/ToolkitTestKit.h"
#include "ui/pictures/PictureIds.h"
#include "world/maps/WorldTiles.h"
#include "world/records/TerrainCodes.h"
#include "world/tables/CharaTable.h"
#include "support/KeyCodes.h"

namespace {

using namespace toolkit;

using keycode::kKeypad3;

// Lists the picture cells the fixture's display is built with, so it covers what the golden frame
// draws: the cells named here, the shadows and the 39 cells from the hero's first figure on. The
// step of 40 runs 62, 102 and so on up to 1422, sampling that range rather than naming each cell.
// A hero entry without figures adds nothing.
std::vector<int> MiniMapCells() {
  std::vector<int> cells;
  for (int c = 42; c <= 52; ++c) cells.push_back(c);
  for (int c = 62; c <= 1425; c += 40) cells.push_back(c);
  for (int c = 2904; c <= 2915; ++c) cells.push_back(c);
  for (const int s : ShadowCells) cells.push_back(s);
  const PictureEntry& hero = CharacterPictureIds[0];
  if (hero.figures != nullptr)
    for (int i = 0; i < 39; ++i) cells.push_back(hero.figures[0] + i);
  return cells;
}

class MiniMapTest : public FieldScenario {
 protected:
  // Control mode 1 is the keyboard mode, so tests that click switch to mode 0 before they start a
  // task. The party's place (10, 10) fixes the marker positions and route cells expected below.
  void SetUp() override {
    FieldScenario::SetUp();
    AllocCharaTable();
    g_GameHeader.options.controlMode = 1;
    g_GameHeader.options.movementSpeed = 4;
    OnWorld(10, 10);
    CenterFieldView();
  }
  // Raises the stop word first and runs two frames so that the mini-map task can end by itself,
  // then kills what is left. FieldViewState is global and outlives the fixture, so it is put back
  // by hand.
  void TearDown() override {
    stop = 1;
    frames.Frames(2);
    KillAllTasks();
    FieldViewState = ViewStop;
    FieldScenario::TearDown();
  }
  // The task gets the address of the fixture's stop word, which must be cleared before the start
  // and must outlive the task. The one frame lets the task run once, so its state can be read
  // afterwards.
  void Start() {
    stop = 0;
    StartMiniMapTask(&stop);
    frames.Frame();
  }
  // Asks for both the task's own flag and an overlay sprite with image state 0, so a flag set over
  // a hidden sprite counts as not shown. With no mini-map open the state is null and the answer is
  // false.
  static bool Shown() {
    const MiniMapState* map = OpenMiniMapState();
    const SpriteNode* overlay = map != nullptr ? SpriteNodeOf(map->overlay) : nullptr;
    return map != nullptr && map->shown && overlay != nullptr && overlay->imageState == 0;
  }
  static void PaintWorld() {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        int code = TerrainPlain;
        // The sea border is tested first and wins over the corner regions: (13, 1) is sea although
        // it also fits the mountain rule, while (12, 7) is mountains.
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
  ToolkitDisplay display{MiniMapCells()};
  ToolkitFrames frames;
  std::int32_t stop = 0;
};

TEST_F(MiniMapTest, ColoursByTerrainSitesAndTiles) {
  auto set = [](int x, int y, int terrain, int tile = 0) {
    g_World.At(x, y).terrain = terrain;
    g_World.At(x, y).tile = tile;
  };
  // Dungeon 0 at (5, 5), dungeon 1 (the last: never looked at) at (4, 4);
  // town 0 at (8, 8), town 1 at (12, 12).
  set(5, 5, TerrainDungeon);
  set(4, 4, TerrainFinalDungeon);
  set(8, 8, TerrainCastle);
  set(12, 12, TerrainTown);
  set(1, 1, TerrainRuins);  // no dungeon there
  // All cases lie in column 0, away from the sites set above. The last three show the tile
  // deciding: the sea feature with tile 5 is coloured as forest, the second one with tile 124 as
  // patches, and code 37 with tile 127 as sea.
  struct Case {
    int x, y, terrain, tile, colour;
  } plain[] = {
      {0, 0, TerrainSea, 0, MiniMapSea},           {0, 1, TerrainMountains, 50, MiniMapMountains},
      {0, 2, TerrainPlain, 0, MiniMapPlain},       {0, 3, TerrainForest, 3, MiniMapForest},
      {0, 4, TerrainPatches, 124, MiniMapPatches}, {0, 5, TerrainHills, 40, MiniMapHills},
      {0, 6, TerrainDesert, 20, MiniMapDesert},    {0, 7, TerrainSeaFeature, 5, MiniMapForest},
      {0, 8, TerrainSeaFeature2, 124, MiniMapPatches}, {0, 9, 37, 127, MiniMapSea},
  };
  for (const Case& c : plain) {
    set(c.x, c.y, c.terrain, c.tile);
    EXPECT_EQ(MiniMapColour(c.x, c.y), c.colour) << c.terrain;
  }
  EXPECT_EQ(MiniMapColour(1, 1), MiniMapPlain);
  EXPECT_EQ(MiniMapColour(4, 4), MiniMapPlain);
  // Off the map counts as sea on either side: -1 lies before the first column, and 20 is one past
  // the last column of a 20-wide map.
  EXPECT_EQ(MiniMapColour(-1, 3), MiniMapSea);
  EXPECT_EQ(MiniMapColour(20, 3), MiniMapSea);

  DungeonRecord& d = g_ScenarioHeader.dungeons[0];
  TownRecord& t = g_ScenarioHeader.towns[0];
  // With lookFlag 0 the look is ignored and the site stays plain. With it set, 0x21 gives forest
  // and 0x22 patches, but a plain terrain code such as TerrainHills gives no colour of its own. A
  // marked site overrides its look; -1 stands for that colour, which differs between dungeon and
  // town.
  struct Look {
    int lookFlag, look, marked, colour;
  } looks[] = {
      {0, 0x21, 0, MiniMapPlain}, {1, 0x21, 0, MiniMapForest}, {1, 0x22, 0, MiniMapPatches},
      {1, TerrainHills, 0, MiniMapPlain}, {1, 0x21, 1, -1},
  };
  for (const Look& l : looks) {
    d.lookFlag = t.lookFlag = l.lookFlag;
    d.look = t.look = l.look;
    d.marked = t.visited = l.marked;
    EXPECT_EQ(MiniMapColour(5, 5), l.colour < 0 ? MiniMapMarkedDungeon : l.colour);
    EXPECT_EQ(MiniMapColour(8, 8), l.colour < 0 ? MiniMapMarkedTown : l.colour);
  }
}

TEST_F(MiniMapTest, KeyThreeTogglesAndATownHidesItUntilTheWayBack) {
  Start();
  EXPECT_FALSE(Shown());
  frames.Tap(kKeypad3);
  frames.Frame();
  ASSERT_TRUE(Shown());
  // The marker blinks at the party's place and follows it.
  int x = 0, y = 0;
  ASSERT_EQ(GetSpritePos(OpenMiniMapState()->marker, &x, &y), 1);
  // Each world cell is two pixels wide and high: column 10 gives an offset of 20, and the step to
  // column 11 below gives 22.
  EXPECT_EQ(x, MiniMapX + 20);
  EXPECT_EQ(y, MiniMapY + 20);
  g_SceneBlock.worldX = 11;
  frames.Frame();
  ASSERT_EQ(GetSpritePos(OpenMiniMapState()->marker, &x, &y), 1);
  EXPECT_EQ(x, MiniMapX + 22);
  // A town hides it; the way back shows it again.
  InTown(0, 4, 4);
  frames.Frame();
  EXPECT_FALSE(Shown());
  OnWorld(11, 10);
  frames.Frame();
  EXPECT_TRUE(Shown());
  // So do a camp or a battle over the world map.
  CurrentScene = SceneCovered;
  frames.Frame();
  EXPECT_FALSE(Shown());
  CurrentScene = LocationWorldMap;
  frames.Frame();
  EXPECT_TRUE(Shown());
  frames.Tap(kKeypad3);
  frames.Frame();
  EXPECT_FALSE(Shown());
  // Keyboard mode reads no mouse.
  frames.Frame({MoveTo(40, 10)});
  // The cursor rests at (40, 10), inside the strip that would toggle the map in mouse mode, so
  // only the control mode can be what keeps it hidden.
  frames.Tap(VkLeftButton);
  frames.Frame();
  EXPECT_FALSE(Shown());
}

TEST_F(MiniMapTest, TheMouseStripTogglesInTheMouseModes) {
  g_GameHeader.options.controlMode = 0;
  Start();
  // The corners pin the strip to x 30 to 225 and y 0 to 31, both ends included; each refused click
  // misses it by a single pixel.
  struct Click {
    int x, y;
    bool toggles;
  } clicks[] = {{30, 0, true}, {226, 0, false}, {225, 31, true}, {100, 32, false}, {29, 5, false}};
  bool shown = false;
  for (const Click& c : clicks) {
    frames.Frame({MoveTo(c.x, c.y)});
    frames.Frame({events::Press(1, c.x, c.y)});
    frames.Frame({Release(1, c.x, c.y)});
    frames.Frame();
    if (c.toggles) shown = !shown;
    EXPECT_EQ(Shown(), shown) << c.x << "," << c.y;
  }
}

TEST_F(MiniMapTest, NeverOnTheSecondWorld) {
  if (!HasSecondWorld) GTEST_SKIP() << "the standard edition has one world";
  SetCurrentWorld(1);
  Start();
  frames.Tap(kKeypad3);
  frames.Frames(2);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(OpenMiniMapState()->wanted, 0);  // the key is not even read there
  SetCurrentWorld(0);
  // One tap is enough here only because the press on the second world was not remembered; a stored
  // wish would have been turned off by this tap.
  frames.Tap(kKeypad3);
  frames.Frame();
  EXPECT_TRUE(Shown());
}

TEST_F(MiniMapTest, GoldenFieldWithMiniMapAndRoute) {
  PaintWorld();
  g_GameHeader.options.controlMode = 0;
  StartFieldViewTask();
  // The first word lets the route task read clicks, the second ends it.
  std::int32_t words[2] = {1, 0};
  StartRouteMarkerTask(words);
  Start();
  frames.Frames(2);
  auto click = [&](int column, int row) {
    const int x = ViewLeft + 48 * column + 24, y = ViewTop + 48 * row + 24;
    frames.Frame({MoveTo(x, y)});
    frames.Frame({events::Press(1, x, y)});
    frames.Frame({Release(1, x, y)});
  };
  // The party stands in window cell (10, 6), so this leg runs five cells east and the next one
  // three cells south from its end.
  click(15, 6);
  click(15, 9);
  ASSERT_EQ(RouteGroupCount(), 2);
  frames.Frame({MoveTo(40, 10)});
  frames.Frame({events::Press(1, 40, 10)});
  frames.Frame({Release(1, 40, 10)});
  frames.Frame({MoveTo(600, 500)});
  ASSERT_TRUE(Shown());
  ExpectGolden("tests/field/minimap/golden", std::string(IsDeluxe ? "deluxe" : "standard") + "-field-minimap-route",
               display.RenderRgb());
  // The route task holds the address of the local words, so it has to end before this test
  // returns; two frames give it time to see the stop word.
  words[1] = 1;
  frames.Frames(2);
}

TEST_F(MiniMapTest, KilledWhileShownItLeavesNothingAndOpensAfresh) {
  // Counted before the first opening, so each round must return to the same number of sprite
  // nodes; one left behind in the first round would also show in the second.
  const int nodes = GetSpriteScreen()->nodeCount;
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    Start();
    EXPECT_FALSE(Shown());  // the wish of the last opening went with it
    frames.Tap(kKeypad3);
    frames.Frame();
    ASSERT_TRUE(Shown());
    KillAllTasks();
    EXPECT_EQ(OpenMiniMapState(), nullptr);
    EXPECT_EQ(GetSpriteScreen()->nodeCount, nodes);
  }
}

}  // namespace
