// The general store driven through its menus: the closed door by part of
// the day, and a purchase into the belongings from the goods list.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/ScreenDriver.h"
#include "camp/equip/EquipOps.h"
#include "support/GoldenFrame.h"
#include "support/InputEvents.h"
#include "support/KeyCodes.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityTownFixture.h"
#include "town/frame/FacilityWindows.h"
#include "town/frame/GoodsSteps.h"
#include "town/store/StoreRules.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/tables/WeaponTable.h"

namespace {

using keycode::kKeypadPlus;
constexpr int kStoreSwordRow = 3;

class StoreScreenTest : public FacilityTownFixture<> {
 protected:
  void SetUp() override {
    FacilityTownFixture::SetUp();
    g_PartyRecord.slots[1] = 0xffff;
    WeaponRecord& w = Weapons.Rows[kStoreSwordRow];
    w.RowNumber = kStoreSwordRow;
    std::strncpy(w.Name, "鋼の剣", sizeof w.Name - 1);
    w.Class = 3;
    w.Price = 150;
  }
  static void Part(int part) { g_GameHeader.clock = 800 * 3 + static_cast<std::uint32_t>(part) * 200; }
};

TEST_F(StoreScreenTest, TheClosedDoorByPartOfDay) {
  ScreenDriver d(1);
  const struct {
    int part;
    const char* keeper;  // null: nobody answers
  } cases[] = {{2, "夜は営業していないんだ！\r\n用があるなら明日にしてくれ！"}, {3, nullptr}};
  for (const auto& c : cases) {
    Part(c.part);
    FacilityBlock block{FacilityStore4, 1};
    StartFacility(&block);
    d.Frames(3);
    if (c.keeper != nullptr) EXPECT_NE(std::string(PortraitMessageText()).find("夜は営業していないんだ！"), std::string::npos);
    else EXPECT_EQ(IsPortraitMessageOpen(), 0);
    if (c.part == 2) ExpectGolden("tests/town/store/golden", Golden("closed"), d.rig().LastFrameRgb());
    EXPECT_EQ(block.running, 1);
    d.PressEnter();
    for (int i = 0; i < 20 && block.running != 0; ++i) d.Frame();
    EXPECT_EQ(block.running, 0);
    EXPECT_EQ(IsPortraitMessageOpen(), 0);
  }
}

TEST_F(StoreScreenTest, BuyIntoTheBelongingsThenLeave) {
  ScreenDriver d(1);
  Part(0);
  g_PartyRecord.gold = 1000;
  const std::int32_t sword = CreateItemInstance(ItemKindWeapon, kStoreSwordRow, ItemStateEquipment, 0);
  AddTownStock(0, sword);
  const int held = g_ItemContainers.partyItems.Count();
  FacilityBlock block{FacilityStore4, 1};
  StartFacility(&block);
  d.Frames(5);
  ExpectGolden("tests/town/store/golden", Golden("menu"), d.rig().LastFrameRgb());
  d.Pick(1, 40, 122);  // buy
  d.Frames(5);
  EXPECT_STREQ(ServiceRoomLine(), "どれにするんだい？");
  ExpectGolden("tests/town/store/golden", Golden("goods"), d.rig().LastFrameRgb());
  d.Pick(1, 402, 122);  // the sword: selected
  d.Pick(1, 402, 122);  // and confirmed
  d.Frames(5);
  EXPECT_STREQ(ServiceRoomLine(), "誰が持つかい？");
  ExpectGolden("tests/town/store/golden", Golden("who"), d.rig().LastFrameRgb());
  d.Pick(0, 450, 378);  // the belongings
  d.Frames(5);
  EXPECT_EQ(g_PartyRecord.gold, 850);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), held + 1);
  ASSERT_EQ(g_ItemContainers.townStock[0][0].Count(), 1);  // ordinary goods stay
  EXPECT_NE(g_ItemContainers.townStock[0][0].serials[0], sword);
  d.Pick(9, 450, 410);  // back to the menu
  d.Frames(5);
  d.Pick(9, 40, 282);  // leave
  for (int i = 0; i < 100 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
}

// A hand weapon bought for a member asks which hand takes it; the second
// weapon slot takes it at once and the belongings stay as they were.
TEST_F(StoreScreenTest, AHandWeaponForAMemberAsksWhichSlot) {
  ScreenDriver d(1);
  Part(0);
  g_PartyRecord.gold = 1000;
  AddTownStock(0, CreateItemInstance(ItemKindWeapon, kStoreSwordRow, ItemStateEquipment, 0));
  // The hero holds a sword already: the first slot shows it, the second a dash.
  const std::int32_t worn = CreateItemInstance(ItemKindWeapon, kStoreSwordRow, ItemStateEquipment, 0);
  EquipItem(GroupArmament, 0, 0, worn);
  const int held = g_ItemContainers.partyItems.Count();
  FacilityBlock block{FacilityStore4, 1};
  StartFacility(&block);
  ChooseTheFirstGoodsForTheHero(d, 402);
  ExpectGolden("tests/town/store/golden", Golden("slot"), d.rig().LastFrameRgb());
  d.Pick(2, 402, 154);  // the second weapon slot
  d.Frames(5);
  EXPECT_EQ(Unit(kHero).equip[0], worn);
  EXPECT_NE(Unit(kHero).equip[1], -1);
  EXPECT_EQ(g_PartyRecord.gold, 850);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), held);
  EXPECT_STREQ(ServiceRoomLine(), "どれにするんだい？");  // back at the goods list
  LeaveTheGoodsAndTheFacility(d, block);
}

// After a purchase the goods list comes back on the page of the row bought,
// so that the next purchase of it is one key away.
TEST_F(StoreScreenTest, AfterAPurchaseTheListStaysOnItsPage) {
  ScreenDriver d(1);
  Part(0);
  g_PartyRecord.gold = 1000;
  constexpr int kFirstRow = 20, kRows = 10;
  for (int i = 0; i < kRows; ++i) {
    WeaponRecord& w = Weapons.Rows[kFirstRow + i];
    w.RowNumber = static_cast<std::uint16_t>(kFirstRow + i);
    std::strncpy(w.Name, "鋼の剣", sizeof w.Name - 1);
    w.Class = 3;
    w.Price = static_cast<std::uint32_t>(10 * (i + 1));
    AddTownStock(0, CreateItemInstance(ItemKindWeapon, kFirstRow + i, ItemStateEquipment, 0));
  }
  FacilityBlock block{FacilityStore4, 1};
  StartFacility(&block);
  d.Frames(5);
  d.Pick(1, 40, 122);  // buy
  d.Frames(5);
  const auto buyRowIntoBelongings = [&](int row) {
    d.Pick(row, 332, 122 + 32 * (row - 1));  // selected
    d.Pick(row, 332, 122 + 32 * (row - 1));  // and confirmed
    d.Frames(5);
    d.Pick(0, 450, 378);  // the belongings
    d.Frames(5);
  };
  d.rig().Frame({menutest::KeyDown(kKeypadPlus)});  // the next page
  d.rig().Frame({menutest::KeyUp(kKeypadPlus)});
  d.Frames(3);
  buyRowIntoBelongings(1);  // the ninth piece, 90 Ｇ
  EXPECT_EQ(g_PartyRecord.gold, 910);
  ExpectGolden("tests/town/store/golden", Golden("page-kept"), d.rig().LastFrameRgb());
  buyRowIntoBelongings(1);  // the same piece again, from the same page
  EXPECT_EQ(g_PartyRecord.gold, 820);
  LeaveTheGoodsAndTheFacility(d, block);
}

}  // namespace
