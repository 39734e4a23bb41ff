// The magic house driven through its menu: the menu over the house's room,
// and leaving it, which takes the room down and ends the facility.

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenDriver.h"
#include "camp/equip/EquipOps.h"
#include "support/GoldenFrame.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityTownFixture.h"
#include "town/frame/FacilityWindows.h"
#include "town/frame/GoodsSteps.h"
#include "ui/room/RoomFigures.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"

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

// An item bought for a member asks which item slot takes it: the slots
// stand listed with what they hold, so the slot already holding a herb is
// seen taken; the second slot takes the new one and the goods list comes
// back.
TEST_F(MagicHouseScreenTest, TheWhichSlotQuestionListsWhatTheSlotsHold) {
  ScreenDriver d(1);
  g_PartyRecord.gold = 1000;
  constexpr int kHerbRow = 5;
  const std::int32_t worn = HoldItem(kHerbRow);
  EquipItem(GroupItems, 0, 0, worn);
  Items.Rows[kHerbRow].Price = 20;
  const std::int32_t sold = CreateItemInstance(ItemKindItem, kHerbRow, ItemStateItem, 1);
  AddTownStock2(0, sold);
  FacilityBlock block{FacilityMagicHouse, 1};
  StartFacility(&block);
  ChooseTheFirstGoodsForTheHero(d, 332);  // the herb
  ExpectGolden("tests/town/magichouse/golden", Golden("which-slot"), d.rig().LastFrameRgb());
  d.Pick(2, 402, 154);  // the second item slot
  d.Frames(5);
  EXPECT_EQ(Unit(kHero).slot32[0], worn);
  EXPECT_NE(Unit(kHero).slot32[1], -1);
  EXPECT_EQ(ItemTableNumber(Unit(kHero).slot32[1]), kHerbRow);
  EXPECT_EQ(g_PartyRecord.gold, 980);
  EXPECT_STREQ(ServiceRoomLine(), "どれにするんだい？");  // back at the goods list
  LeaveTheGoodsAndTheFacility(d, block);
}

}  // namespace
