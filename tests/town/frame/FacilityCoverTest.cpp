// A facility under another screen: which facility's screen is up, and how a
// quest's tidy or dismissal screen (through the event layer's screen cover)
// takes the facility's pieces down and puts them back as they stood.

#include <gtest/gtest.h>

#include <string>

#include "camp/CampScreenFixture.h"
#include "camp/ScreenDriver.h"
#include "edition/Edition.h"
#include "engine/program/SceneWords.h"
#include "event/screens/ScreenCover.h"
#include "field/hud/FieldHud.h"
#include "support/QuestRoleSeam.h"
#include "town/frame/FacilityCover.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "town/frame/RoomFigures.h"
#include "world/items/ItemContainers.h"
#include "world/records/ScenarioHeader.h"

namespace {

constexpr int kMagicHouseScene = 8;
constexpr int kKeeperPicture = 3087;

class FacilityCoverTest : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    savedHeader_ = g_GameHeader;
#if defined(ORV_EDITION_DELUXE)
    g_GameHeader.autoSave = 0;
#endif
    g_ScenarioHeader = ScenarioHeader{};
    g_ScenarioHeader.towns.resize(2);
    for (TownRecord& t : g_ScenarioHeader.towns) {
      t.width = t.height = 1;
      t.cells.resize(1);
    }
    g_ScenarioHeader.towns[1].level = 1;
    g_ScenarioHeader.townCount = 2;
    g_ItemContainers.townStock.assign(2, {});
    savedLocation_ = LocationKind;
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 1;
    quest_role_seam::Clear();
    g_FacilitySeam = {};
    ClearTavernCandidates();
  }
  void TearDown() override {
    KillAllTasks();
    ClosePortraitMessage();
    CloseServiceRoom();
    RemovePartyFigures();
    RemoveCandidateFigures();
    RemoveFacilityTitle();
    EndHudPanels();
    g_ItemContainers.townStock.clear();
    g_ScenarioHeader = ScenarioHeader{};
    LocationKind = savedLocation_;
    g_GameHeader = savedHeader_;
    CampScreenFixture::TearDown();
  }
  // Starts the facility and lets its first screen come up.
  static void Open(ScreenDriver& d, FacilityBlock& block) {
    StartFacility(&block);
    d.Frames(5);
  }
  static void Leave(ScreenDriver& d, FacilityBlock& block) {
    KillAllTasks();
    d.Frames(1);
    EXPECT_EQ(block.running, 0);
  }

 private:
  GameHeader savedHeader_{};
  std::int32_t savedLocation_ = 0;
};

TEST_F(FacilityCoverTest, WhichFacilityScreenIsUp) {
  ScreenDriver d(1);
  EXPECT_EQ(FacilityScreenOpen(5), 0);
  EXPECT_EQ(FacilityScreenOpen(7), 0);
  EXPECT_EQ(FacilityScreenOpen(kMagicHouseScene), 0);
  struct Case {
    int code;
    int clock;  // part of day 0 (morning) or 2 (evening)
    int store, tavern, any;
  };
  const Case cases[] = {
      {FacilityStore4, 0, 1, 0, 1},      {FacilityStore8, 0, 1, 0, 1},  // open
      {FacilityStore4, 400, 0, 0, 0},                                    // the closed store shows no screen
      {FacilityTavern, 400, 0, 1, 1},    {FacilityTavern, 0, 0, 0, 0},   // open in the evening only
      {FacilityMagicHouse, 0, 0, 0, 1},  {FacilityInn1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " at clock " + std::to_string(c.clock));
    g_GameHeader.clock = static_cast<std::uint32_t>(c.clock);
    FacilityBlock block{c.code, 1};
    Open(d, block);
    EXPECT_EQ(FacilityScreenOpen(5), c.store);
    EXPECT_EQ(FacilityScreenOpen(7), c.tavern);
    EXPECT_EQ(FacilityScreenOpen(kMagicHouseScene), c.any);
    Leave(d, block);
    EXPECT_EQ(FacilityScreenOpen(5), 0);
    EXPECT_EQ(FacilityScreenOpen(7), 0);
    EXPECT_EQ(FacilityScreenOpen(kMagicHouseScene), 0);
    ClosePortraitMessage();
    RemoveCandidateFigures();
  }
}

// The magic house's room with the keeper speaking: taken down while the
// other screen is up, back as it was after; a second hide takes nothing
// more and a show without a hide changes nothing.
TEST_F(FacilityCoverTest, TheRoomAndTheKeepersWindowGoAndComeBack) {
  ScreenDriver d(1);
  FacilityBlock block{FacilityMagicHouse, 1};
  Open(d, block);
  PortraitMessage(kKeeperPicture, "いらっしゃい。", 0);
  d.Frames(2);
  const std::string before = d.rig().LastFrameRgb();
  ASSERT_NE(FacilityTitleSprite(), nullptr);
  ASSERT_NE(PartyFigureSprites[0], nullptr);
  SetHudModeB3();  // as the dismissal screen leaves it

  HideSceneScreen(kMagicHouseScene);
  HideSceneScreen(kMagicHouseScene);
  d.Frames(2);
  EXPECT_EQ(FacilityTitleSprite(), nullptr);
  EXPECT_EQ(IsPortraitMessageOpen(), 0);
  EXPECT_EQ(PartyFigureSprites[0], nullptr);
  EXPECT_NE(d.rig().LastFrameRgb(), before);

  ShowSceneScreen(kMagicHouseScene);
  d.Frames(2);
  ASSERT_NE(FacilityTitleSprite(), nullptr);
  EXPECT_EQ(IsPortraitMessageOpen(), 1);
  EXPECT_STREQ(PortraitMessageText(), "いらっしゃい。");
  EXPECT_NE(PartyFigureSprites[0], nullptr);
  EXPECT_EQ(IsHudModeB4(), 1);
  EXPECT_EQ(d.rig().LastFrameRgb(), before);

  ShowSceneScreen(kMagicHouseScene);  // nothing set aside: nothing changes
  d.Frames(2);
  EXPECT_EQ(d.rig().LastFrameRgb(), before);
  Leave(d, block);
  RemoveFacilityTitle();
  ShowFacilityScreen(kMagicHouseScene);
  EXPECT_EQ(FacilityTitleSprite(), nullptr);
}

// The buying screen's service room (keeper, speech frame, line) comes back
// with its line; a window closed while set aside stays closed.
TEST_F(FacilityCoverTest, TheServiceRoomComesBackWithItsLine) {
  ScreenDriver d(1);
  g_PartyRecord.gold = 1000;
  FacilityBlock block{FacilityMagicHouse, 1};
  Open(d, block);
  d.Pick(1, 40, 122);  // buy
  d.Frames(5);
  const std::string line = ServiceRoomLine();
  ASSERT_FALSE(line.empty());
  const std::string before = d.rig().LastFrameRgb();
  HideFacilityScreen(kMagicHouseScene);
  d.Frames(2);
  const std::string hidden = d.rig().LastFrameRgb();
  EXPECT_NE(hidden, before);
  ShowFacilityScreen(kMagicHouseScene);
  d.Frames(2);
  EXPECT_EQ(ServiceRoomLine(), line);
  EXPECT_EQ(d.rig().LastFrameRgb(), before);

  HideFacilityScreen(kMagicHouseScene);
  CloseServiceRoom();
  ShowFacilityScreen(kMagicHouseScene);
  d.Frames(2);
  EXPECT_EQ(FacilityTitleSprite(), nullptr);
  Leave(d, block);
}

// A member dismissed while the facility is hidden has no figure when it
// comes back; the others stand where they stood.
TEST_F(FacilityCoverTest, ADismissedMembersFigureIsGoneAfterwards) {
  ScreenDriver d(1);
  FacilityBlock block{FacilityMagicHouse, 1};
  Open(d, block);
  ResetRoomGrid();
  PlacePartyFigures(2);
  ASSERT_TRUE(menutest::LookOf(PartyFigureSprites[1]).image);
  HideFacilityScreen(kMagicHouseScene);
  g_PartyRecord.slots[1] = 0xffff;
  ShowFacilityScreen(kMagicHouseScene);
  EXPECT_TRUE(menutest::LookOf(PartyFigureSprites[0]).image);
  ASSERT_NE(PartyFigureSprites[1], nullptr);
  EXPECT_FALSE(menutest::LookOf(PartyFigureSprites[1]).image);
  Leave(d, block);
}

}  // namespace
