// The magic house driven through its menu: the menu over the house's room,
// and leaving it, which takes the room down and ends the facility.

#include <gtest/gtest.h>

#include <string>

#include "camp/CampScreenFixture.h"
#include "camp/ScreenDriver.h"
#include "edition/Edition.h"
#include "engine/display/GoldenFrame.h"
#include "engine/program/SceneWords.h"
#include "support/QuestRoleSeam.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "town/frame/RoomFigures.h"
#include "world/items/ItemContainers.h"
#include "world/records/ScenarioHeader.h"

namespace {

class MagicHouseScreenTest : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    g_PartyRecord.slots[1] = 0xffff;
    savedHeader_ = g_GameHeader;
#if defined(ORV_EDITION_DELUXE)
    g_GameHeader.autoSave = 0;
#endif
    g_ScenarioHeader = ScenarioHeader{};
    g_ScenarioHeader.towns.resize(1);
    TownRecord& t = g_ScenarioHeader.towns[0];
    t.width = t.height = 1;
    t.cells.resize(1);
    g_ScenarioHeader.townCount = 1;
    g_ItemContainers.townStock.assign(1, {});
    savedLocation_ = LocationKind;
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 0;
    quest_role_seam::Clear();
    g_FacilitySeam = {};
  }
  void TearDown() override {
    KillAllTasks();
    ClosePortraitMessage();
    RemovePartyFigures();
    RemoveFacilityTitle();
    g_ItemContainers.townStock.clear();
    g_ScenarioHeader = ScenarioHeader{};
    LocationKind = savedLocation_;
    g_GameHeader = savedHeader_;
    CampScreenFixture::TearDown();
  }
  static std::string Golden(const char* name) { return std::string(IsDeluxe ? "deluxe-" : "standard-") + name; }

 private:
  GameHeader savedHeader_{};
  std::int32_t savedLocation_ = 0;
};

TEST_F(MagicHouseScreenTest, TheMenuThenLeaving) {
  ScreenDriver d(1);
  g_PartyRecord.gold = 1000;
  FacilityBlock block{FacilityMagicHouse, 1};
  StartFacility(&block);
  d.Frames(5);
  ASSERT_NE(FacilityTitleSprite(), nullptr);
  EXPECT_NE(PartyFigureSprites[0], nullptr);  // the leader stands in the room
  ExpectGolden("tests/town/magichouse/golden", Golden("menu"), d.rig().LastFrameRgb());
  d.Pick(9, 40, 282);  // leave
  for (int i = 0; i < 100 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
  EXPECT_EQ(FacilityTitleSprite(), nullptr);
  EXPECT_EQ(PartyFigureSprites[0], nullptr);
  EXPECT_EQ(g_PartyRecord.gold, 1000);
}

}  // namespace
