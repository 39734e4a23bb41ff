// The equipment screen driven through its menus in every control mode.

#include <gtest/gtest.h>

#include <cstring>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "camp/equip/EquipOps.h"
#include "camp/equip/EquipScreen.h"
#include "edition/Edition.h"

namespace {

class EquipScreenTest : public CampScreenFixture {};

TEST_F(EquipScreenTest, AWeaponIsPutOnAndTakenOffThroughTheMenus) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    const std::int32_t sword = HoldWeapon(3, 2);
    ScreenDriver d(mode);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartEquipScreen(&block), 1);
    d.Frames(2);
    d.Pick(1, 450, 122);  // the hero
    d.Pick(1, 450, 122);  // 武装
    d.Pick(1, 56, 122);   // 武器１
    d.Pick(1, 402, 122);  // the sword
    d.Pick(0, 210, 378);  // 装備する
    EXPECT_EQ(Unit(kHero).equip[0], sword);
    EXPECT_FALSE(Held(sword));
    d.Pick(0, 450, 378);  // 装備解除
    d.Pick(1, 56, 122);   // 武器１
    EXPECT_EQ(Unit(kHero).equip[0], -1);
    EXPECT_TRUE(Held(sword));
    d.Pick(9, 450, 410);  // end the group
    d.Pick(9, 450, 410);  // back to the members
    d.Pick(9, 450, 410);  // leave
    d.RunWhile(block, 100);
    EXPECT_EQ(block.Running, 0);
    RemovePartyItem(sword);
  }
}

TEST_F(EquipScreenTest, BestEquipmentAndEverythingOff) {
  const std::int32_t armour = HoldWeapon(4, 20);
  ScreenDriver d(1);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartEquipScreen(&block), 1);
  d.Frames(2);
  d.Pick(2, 450, 154);  // the companion
  d.Pick(1, 450, 122);  // 武装
  d.Pick(8, 450, 346);  // 最強装備
  d.Frames(5);
  EXPECT_EQ(Unit(kCompanion).equip[2], armour);
  d.Pick(9, 450, 410);
  d.Pick(9, 450, 410);
  d.Pick(0, 450, 378);  // 全装備品解除
  d.Pick(2, 450, 154);  // the companion
  EXPECT_EQ(Unit(kCompanion).equip[2], -1);
  EXPECT_TRUE(Held(armour));
  d.Pick(9, 450, 410);
  d.RunWhile(block, 100);
  EXPECT_EQ(block.Running, 0);
}

// A member who may wield weapons (classes 0-19) and carry items (bit 24),
// but wears no armour, shield or accessory (20-22) and keeps no scrolls
// (bit 23): its magic group and its three other armament slots are struck,
// and neither a key nor a click on them is taken.
TEST_F(EquipScreenTest, GroupsAndSlotsTheMemberCannotUseAreStruck) {
  const std::uint32_t mask = 0x000fffffu | (1u << 24);
  std::memcpy(Unit(kCompanion).templ + tpl::WeaponCategories, &mask, sizeof mask);
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    ScreenDriver d(mode);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartEquipScreen(&block), 1);
    d.Frames(2);
    d.Pick(2, 450, 154);  // the companion
    ASSERT_EQ(SubScreenState, EquipStateGroups);
    d.Pick(2, 450, 154);  // 魔法: struck
    EXPECT_EQ(SubScreenState, EquipStateGroups);
    d.Pick(3, 450, 186);  // 道具
    EXPECT_EQ(SubScreenState, EquipStateGroup1 + 2);
    d.Pick(9, 450, 410);
    d.Frames(30);  // no double click
    d.Pick(1, 450, 122);  // 武装
    ASSERT_EQ(SubScreenState, EquipStateGroup1);
    EquipSlot = 5;
    for (const int slot : {3, 4, 5}) {  // 鎧, 盾, 装具: struck
      d.Pick(slot, 56, 122 + 32 * (slot - 1));
      EXPECT_EQ(SubScreenInnerState, 0) << slot;
    }
    d.Pick(2, 56, 154);  // 武器２
    EXPECT_EQ(SubScreenInnerState, 2);
    EXPECT_EQ(EquipSlot, 2);
    d.Pick(9, 450, 410);  // the list
    d.Frames(30);
    d.Pick(9, 450, 410);  // the group
    d.Frames(30);
    d.Pick(9, 450, 410);  // the members
    d.Frames(30);
    d.Pick(9, 450, 410);  // leave
    d.RunWhile(block, 100);
    EXPECT_EQ(block.Running, 0);
  }
}

}  // namespace
