// The magic house driven through its menu: the menu over the house's room,
// and leaving it, which takes the room down and ends the facility.

#include <gtest/gtest.h>

#include <string>

#include "camp/ScreenDriver.h"
#include "engine/display/GoldenFrame.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityTownFixture.h"
#include "town/frame/FacilityWindows.h"
#include "ui/room/RoomFigures.h"

namespace {

class MagicHouseScreenTest : public FacilityTownFixture<> {
 protected:
  void SetUp() override {
    FacilityTownFixture::SetUp();
    g_PartyRecord.slots[1] = 0xffff;
  }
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
