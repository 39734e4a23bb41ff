// The equipment screen driven through its menus in every control mode.

#include <gtest/gtest.h>

#include "../CampScreenFixture.h"
#include "../ScreenDriver.h"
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
    DestroySprite(&CampTitleSprite);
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

}  // namespace
