// The status display's texts and styles, its mode words and markers.

#include "field/hud/FieldHud.h"

#include <cstring>

#include "battle/scenes/MapScenes.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "field/FieldTestScenario.h"
#include "support/CurrentWorld.h"
#include "world/state/Party.h"

namespace {

using FieldHudTest = FieldScenario;

TEST_F(FieldHudTest, PlaceLinePerLocation) {
  std::strcpy(g_ScenarioHeader.dungeons[0].name, "闇の塔");
  std::strcpy(g_ScenarioHeader.towns[1].name, "港町");
  InDungeon(0, 1, 2, 2);
  EXPECT_EQ(HudPlaceText(), "闇の塔　地下 2階");
  g_ScenarioHeader.dungeons[0].type = DungeonTypeTower;
  EXPECT_EQ(HudPlaceText(), "闇の塔　 2階");  // three floors, counted down from the top
  InTown(1, 3, 3);
  EXPECT_EQ(HudPlaceText(), "港町");
  // The world map: a place by its name, else the region of the block.
  g_World.blocksPerRow = g_World.blocksPerColumn = 2;
  g_World.blocks.assign(4, RegionBlock{0, 0, 0, 7, 0});
  std::strcpy(g_World.regionNames[7], "霧の谷");
  std::strcpy(g_World.regionNames[1], "北の海");
  OnWorld(15, 15);
  EXPECT_EQ(HudPlaceText(), "霧の谷");
  EXPECT_EQ(g_World.blocks[3].reserved, 1);
  g_World.At(15, 15).terrain = 4;
  EXPECT_EQ(HudPlaceText(), "北の海");
  g_SceneBlock.worldPlaceKind = 1;
  OnWorld(12, 12);
  EXPECT_EQ(HudPlaceText(), "港町");
  SetCurrentWorld(1);
  EXPECT_EQ(HudPlaceText(), HasSecondWorld ? SecondWorldPlace : "港町");
  SetCurrentWorld(0);
  // A saved position beyond its records shows nothing instead of reading past them.
  InDungeon(40, 0, 2, 2);
  EXPECT_EQ(HudPlaceText(), "");
}

TEST_F(FieldHudTest, ValueStylesAndStateIcons) {
  struct {
    int value, maximum, percent, style;
  } styles[] = {{1, 1, 100, 0}, {1, 50, 2, 1}, {5, 50, 10, 1}, {6, 50, 12, 4}, {50, 50, 100, 0}};
  for (const auto& c : styles) EXPECT_EQ(HudValueStyle(c.value, c.maximum, c.percent), c.style) << c.value;
  struct {
    int status, icon;
  } icons[] = {{0, 0}, {1, 3023}, {64 | 1, 3015}, {256 | 64, 3020}, {512 | 64, -1}, {1024, -1}, {2 | 8, 3022}};
  for (const auto& c : icons) EXPECT_EQ(HudStateIcon(c.status), c.icon) << c.status;
  EXPECT_EQ(HudCaptionTiles(0), 4);
  EXPECT_EQ(HudCaptionTiles(4), 5);
  EXPECT_EQ(HudCaptionTiles(16), 8);
}

TEST_F(FieldHudTest, ModesTasksAndMarkers) {
  SetHudModeA1();
  SetHudModeB3();
  StartHudTaskA();
  StartHudTaskB();
  StartHudTaskB();  // a running task is not started twice
  RunTasks();
  EXPECT_EQ(IsHudTaskARunning(), 1);
  EXPECT_EQ(IsHudTaskBRunning(), 1);
  SetHudModeB4();
  EXPECT_EQ(IsHudModeB4(), 1);
  EndHudPanels();
  RunTasks();
  EXPECT_EQ(IsHudTaskARunning(), 0);
  EXPECT_EQ(IsHudTaskBRunning(), 0);
  ShowPickMarker(1, 3);
  EXPECT_EQ(PickMarkerPanel(), 3);
  ShowPickMarker(1, 12);
  EXPECT_EQ(PickMarkerPanel(), -1);
  ShowMemberMarker(1, 7);
  HideMemberMarker();
  EXPECT_EQ(MemberMarkerPanel(), -1);
}

// A battle or a scene hands the field back without the caption, markers
// and item focus its menus left on the HUD.
TEST_F(FieldHudTest, TheFieldComesBackFromASceneWithoutItsHudLeftovers) {
  ShowHudCaption("test", 1);
  ShowMemberMarker(1, 2);
  ShowPickMarker(1, 3);
  ShowFormationMarker(1, 4);
  HudItemFocus.flag = 1;
  RefreshPartyAfterScene();
  EXPECT_EQ(IsHudCaptionShown(), 0);
  EXPECT_EQ(MemberMarkerPanel(), -1);
  EXPECT_EQ(PickMarkerPanel(), -1);
  EXPECT_EQ(FormationMarkerPanel(), -1);
  EXPECT_EQ(HudItemFocus.flag, 0);
}

TEST_F(FieldHudTest, GoldAndDate) {
  InitPartyState();
  g_PartyRecord.gold = 1234;
  EXPECT_EQ(HudGoldText(), "      1234Ｇ");
  ReleasePartyState();
  EXPECT_NE(HudDateText().find("暦"), std::string::npos);
}

}  // namespace
