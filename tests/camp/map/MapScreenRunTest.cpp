// The map screen run as a task: the list driven by keys and by the mouse,
// paging, the warp of mode 1, the second world's refusal, and golden frames
// of its main states in each edition.

#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "support/ScreenDriver.h"
#include "camp/map/MapScreen.h"
#include "ui/hud/FieldHud.h"
#include "edition/Edition.h"
#include "support/GoldenFrame.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "support/CurrentWorld.h"
#include "ui/message/MessageWindow.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"
#include "support/EditionName.h"
#include "support/KeyCodes.h"

namespace {

using namespace menutest;

using testedition::EditionName;
using keycode::kKeypadPlus;
using keycode::kKeypadMinus;
constexpr int kListedTowns = 10, kListedDungeons = 7;  // 10 towns and 6 listed dungeons: 16 places in mode 1

int TownX(int t) { return 4 + 7 * t; }
int DungeonX(int d) { return 6 + 9 * d; }
constexpr int kTownY = 12, kDungeonY = 58;

class MapScreenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    savedScene_ = g_SceneBlock;
    SetCurrentWorld(0);
    MakeWorld();
    LocationKind = LocationTown;
    g_SceneBlock.worldX = 40;
    g_SceneBlock.worldY = 40;
  }
  void TearDown() override {
    KillAllTasks();
    // The screen's task shows the party panels again as it closes; killed
    // before that, it would leave them hidden for the next test.
    ShowHudPanelsB();
    CloseMessageSprites();
    g_SceneBlock = savedScene_;
    SetCurrentWorld(0);
  }
  // An 80 x 80 world in bands of every terrain, 64 blocks of eight regions
  // (the right half of the map not explored), ten towns and seven dungeons.
  static void MakeWorld() {
    g_World.width = g_World.height = 80;
    std::strcpy(g_World.name, "Testland");
    g_World.cells.assign(80 * 80, WorldCell{});
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) {
        WorldCell& c = g_World.At(x, y);
        c.terrain = TerrainSea + ((x / 6 + y / 9) % 7);
        if ((x + y) % 23 == 0) {
          c.terrain = TerrainSeaFeature;
          c.tile = (x % 2) != 0 ? 124 : 5;
        }
      }
    g_World.blocksPerRow = 8;
    g_World.blocks.assign(64, RegionBlock{});
    for (int b = 0; b < 64; ++b) {
      g_World.blocks[static_cast<std::size_t>(b)].reserved = b % 8 < 4 ? 1 : 0;
      g_World.blocks[static_cast<std::size_t>(b)].nameIndex = b / 8;
    }
    for (int r = 0; r < 8; ++r) std::snprintf(g_World.regionNames[r], RegionNameSize, "Region %d", r);
    g_ScenarioHeader.townCount = kListedTowns;
    g_ScenarioHeader.towns.assign(kListedTowns, TownRecord{});
    for (int t = 0; t < kListedTowns; ++t) {
      TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
      r.x = TownX(t);
      r.y = kTownY;
      std::snprintf(r.name, sizeof r.name, "Town %d", t);
      g_World.At(r.x, r.y).terrain = t % 2 == 0 ? TerrainTown : TerrainCastle;
    }
    g_ScenarioHeader.towns[0].visited = 1;
    g_ScenarioHeader.towns[3].visited = 1;
    g_ScenarioHeader.towns[5].lookFlag = 1;
    g_ScenarioHeader.towns[5].look = 0x21;
    g_ScenarioHeader.dungeons.assign(kListedDungeons, DungeonRecord{});
    for (int d = 0; d < kListedDungeons; ++d) {
      DungeonRecord& r = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
      r.x = DungeonX(d);
      r.y = kDungeonY;
      std::snprintf(r.name, sizeof r.name, "Cave %d", d);
      g_World.At(r.x, r.y).terrain = TerrainDungeon;
    }
    g_ScenarioHeader.dungeons[2].visited = 1;
  }
  // Opens the map in `mode`; the block's Running turns 0 when it ends.
  void Open(ScreenDriver& d, int mode) {
    block_ = ClearedScreenBlock();
    block_.Mode = mode;
    ASSERT_EQ(StartMapScreen(&block_), 1);
    d.Frames(3);
  }
  static void Key(ScreenDriver& d, int key) {
    d.rig().Frame({KeyDown(key)});
    d.rig().Frame({KeyUp(key)});
    d.Frames(2);
  }
  static void Click(ScreenDriver& d, int x, int y) {
    d.rig().Frame({MoveTo(x, y)});
    d.rig().Frame({Press(kLeft, x, y)});
    d.rig().Frame({Release(kLeft, x, y)});
    d.Frames(2);
  }
  void Shot(ScreenDriver& d, const char* name) {
    d.Frames(2);
    ExpectGolden("tests/camp/golden", EditionName() + "-" + name, d.rig().LastFrameRgb());
  }
  ScreenTaskBlock block_{};

 private:
  SceneBlock savedScene_{};
};

// Keys walk the list (staying inside it), "+" and "-" turn its pages and
// select their first row, and "決定" moves the party to the selected place.
TEST_F(MapScreenRun, KeysPagesAndTheWarpToTheSelectedPlace) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int x, y, kind;
  };
  const Case cases[] = {
      {"first entry", {}, TownX(0), kTownY, 1},
      {"8 stays on the first", {Keypad(8), Keypad(8)}, TownX(0), kTownY, 1},
      {"2 twice", {Keypad(2), Keypad(2)}, TownX(2), kTownY, 1},
      {"down across the page", {}, DungeonX(5), kDungeonY, 2},
      {"next page", {kKeypadPlus}, DungeonX(5), kDungeonY, 2},
      {"next and back", {kKeypadPlus, kKeypadMinus}, TownX(0), kTownY, 1},
      {"up from the second page", {kKeypadPlus, Keypad(8), Keypad(8)}, DungeonX(3), kDungeonY, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenDriver d(1, true);
    LocationKind = LocationTown;
    Open(d, MapModeWarp);
    std::vector<int> keys = c.keys;
    if (std::string(c.name) == "down across the page") keys.assign(20, Keypad(2));
    for (int k : keys) Key(d, k);
    Key(d, Keypad(0));
    d.RunWhile(block_, 100);
    EXPECT_EQ(block_.Running, 0);
    EXPECT_EQ(LocationKind, LocationWorldMap);
    EXPECT_EQ(g_SceneBlock.worldX, c.x);
    EXPECT_EQ(g_SceneBlock.worldY, c.y);
    EXPECT_EQ(g_SceneBlock.worldPlaceKind, c.kind);
  }
}

// "9" leaves without moving anybody; in mode 0 "0" does nothing.
TEST_F(MapScreenRun, LeavingOrOnlyLookingMovesNobody) {
  for (int mode : {MapModeLook, MapModeWarp}) {
    SCOPED_TRACE(mode);
    ScreenDriver d(1, true);
    Open(d, mode);
    Key(d, Keypad(2));
    Key(d, Keypad(0));
    EXPECT_EQ(block_.Running, mode == MapModeLook ? 1 : 0);
    if (mode == MapModeLook) Key(d, Keypad(9));
    d.RunWhile(block_, 100);
    EXPECT_EQ(block_.Running, 0);
    EXPECT_EQ(g_SceneBlock.worldX, mode == MapModeLook ? 40 : TownX(1));
    EXPECT_EQ(LocationKind, mode == MapModeLook ? LocationTown : LocationWorldMap);
    g_SceneBlock.worldX = 40;
    LocationKind = LocationTown;
  }
}

// With the mouse nothing is selected at first, so "決定" is not offered
// until a row is clicked.
TEST_F(MapScreenRun, TheMouseSelectsARowBeforeDecideIsOffered) {
  ScreenDriver d(0, true);
  Open(d, MapModeWarp);
  Click(d, 920 + 14, 700 + 14);  // where 決定 would stand
  EXPECT_EQ(block_.Running, 1);
  Click(d, 790, 176 + 32 * 3 + 10);  // the fourth row
  Click(d, 920 + 14, 700 + 14);
  d.RunWhile(block_, 100);
  EXPECT_EQ(block_.Running, 0);
  EXPECT_EQ(g_SceneBlock.worldX, TownX(3));
  EXPECT_EQ(g_SceneBlock.worldPlaceIndex, 3);
}

TEST_F(MapScreenRun, TheSecondWorldIsNotOnTheMap) {
  if (!HasSecondWorld) GTEST_SKIP() << "one world only";
  SetCurrentWorld(1);
  ScreenDriver d(1, true);
  Open(d, MapModeLook);
  EXPECT_TRUE(IsMessageWindowOpen());
  Key(d, 13);
  d.RunWhile(block_, 200);
  EXPECT_EQ(block_.Running, 0);
  EXPECT_EQ(g_SceneBlock.worldX, 40);
}

TEST_F(MapScreenRun, GoldenFrames) {
  {
    ScreenDriver d(1, true);
    Open(d, MapModeLook);  // the visited towns and dungeon, four regions
    for (int i = 0; i < 3; ++i) Key(d, Keypad(2));
    Shot(d, "map-look-region");
    KillAllTasks();
  }
  {
    ScreenDriver d(1, true);
    Open(d, MapModeWarp);
    Key(d, Keypad(2));
    Shot(d, "map-warp-town");
    Key(d, kKeypadPlus);
    Shot(d, "map-warp-second-page");
  }
}

}  // namespace
