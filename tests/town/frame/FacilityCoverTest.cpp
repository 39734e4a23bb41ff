// A facility under another screen: which facility's screen is up, and how a
// quest's tidy or dismissal screen (through the event layer's screen cover)
// takes the facility's pieces down and puts them back as they stood.

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenDriver.h"
#include "event/screens/ScreenCover.h"
#include "ui/hud/FieldHud.h"
#include "town/frame/FacilityCover.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityTownFixture.h"
#include "town/frame/FacilityWindows.h"
#include "ui/room/RoomFigures.h"

namespace {

constexpr int kMagicHouseScene = 8;
constexpr int kKeeperPicture = 3087;

// The party in the second of two towns, of level 1.
class FacilityCoverTest : public FacilityTownFixture<> {
 protected:
  FacilityCoverTest() : FacilityTownFixture(2, 1) {}
  void SetUp() override {
    FacilityTownFixture::SetUp();
    Town(1).level = 1;
  }
  void TearDown() override {
    EndHudPanels();
    FacilityTownFixture::TearDown();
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
  RoomGridOccupancy.Reset();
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
