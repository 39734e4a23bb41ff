// What a transformed member can no longer use comes off: into the
// belongings, or lost when there is no room and the tidy is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "support/CampScreenFixture.h"
#include "camp/equip/EquipOps.h"
#include "event/story/QuestRefit.h"
#include "support/fakes/ScriptScreensFake.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"

namespace {

// Dresses a companion in a sword and an armour, takes the armour's class away from him and checks
// what RefitAfterChange does with both pieces. A piece that no longer fits leaves its place either
// way; the call gives 0 when it reached the belongings and 1 when it was lost. The player's answer
// to the tidy prompt comes from g_ScriptServiceAnswers, which also counts the tidy screens opened.
constexpr int kMemberSlot = 1;
constexpr int kSwordRow = 10;
constexpr int kArmourRow = 11;
constexpr int kArmourClass = 20;

class QuestRefitTest : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    g_ScriptServiceAnswers = {};
    g_ScriptServiceAnswers.scripted = 1;
    sword_ = HoldWeapon(kSwordRow, 1);
    armour_ = HoldWeapon(kArmourRow, kArmourClass);
    EquipItem(GroupArmament, kMemberSlot, 0, sword_);
    EquipItem(GroupArmament, kMemberSlot, 2, armour_);
    // Transformed: the armour's class is no longer his.
    const std::uint32_t mask = 0xffffffffu & ~(1u << kArmourClass);
    // Written only after both pieces are on, so that he wears something he can no longer use. The
    // mask is 0xffefffff: bit 20 is gone and bit 1, the sword's class, stays.
    std::memcpy(Unit(kCompanion).templ + tpl::WeaponCategories, &mask, 4);
  }
  void TearDown() override {
    g_ScriptServiceAnswers = {};
    CampScreenFixture::TearDown();
  }
  static bool Held(std::int32_t serial) {
    const auto& s = g_ItemContainers.partyItems.serials;
    return std::find(s.begin(), s.end(), serial) != s.end();
  }
  // Adds plain items until the count reaches the capacity, so that a piece taken off finds no
  // room.
  static void FillBelongings() {
    while (g_ItemContainers.partyItems.Count() < PartyItemCapacity)
      AddPartyItem(CreateItemInstance(ItemKindItem, 1, ItemStateItem, 1));
  }
  std::int32_t sword_ = -1, armour_ = -1;
};

TEST_F(QuestRefitTest, WhatNoLongerFitsGoesBackAndTheRestStays) {
  EXPECT_EQ(RefitAfterChange(kMemberSlot, RefitSpirits), 0);
  EXPECT_EQ(Unit(kCompanion).equip[0], sword_);
  EXPECT_EQ(Unit(kCompanion).equip[2], -1);
  EXPECT_TRUE(Held(armour_));
  EXPECT_EQ(g_ScriptServiceAnswers.tidyScreens, 0);
}

TEST_F(QuestRefitTest, WithNoRoomTheTidyDecidesAndTheReaperNeverAsks) {
  struct Case {
    int cause;
    int tidy;       // the prompt's answer
    bool kept;      // the armour reaches the belongings
    int screens;    // tidy screens opened
  } cases[] = {
      {RefitDragon, 0, false, 0},
      {RefitDragon, 1, true, 1},
      {RefitSwordReunion, 1, true, 1},
      {RefitReaper, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause * 10 + c.tidy);
    // Each row needs fresh equipment and belongings. The fixture's SetUp has already run for the
    // first row, so TearDown has to come before it.
    TearDown();
    SetUp();
    FillBelongings();
    g_ScriptServiceAnswers.tidyAccepted = c.tidy;
    EXPECT_EQ(RefitAfterChange(kMemberSlot, c.cause), c.kept ? 0 : 1);
    EXPECT_EQ(Unit(kCompanion).equip[2], -1);
    EXPECT_EQ(Held(armour_), c.kept);
    // The refused dragon row opens no screen. The reaper row opens none either although the answer
    // would be yes, so he was not asked.
    EXPECT_EQ(g_ScriptServiceAnswers.tidyScreens, c.screens);
    EXPECT_EQ(Unit(kCompanion).equip[0], sword_);
  }
}

TEST_F(QuestRefitTest, AMainWeaponThatCanNeverChangeStays) {
  // The sword master's blade, of a class he may not otherwise use.
  const std::uint32_t mask = 0;
  std::memcpy(Unit(kCompanion).templ + tpl::WeaponCategories, &mask, 4);
  SetTplU16(Unit(kCompanion), tpl::Number, 243);
  RefitAfterChange(kMemberSlot, RefitSwordReunion);
  // With a mask of 0 no class is usable, so it is not the class that keeps the sword on; the
  // armour, judged under the same mask, comes off.
  EXPECT_EQ(Unit(kCompanion).equip[0], sword_);
  EXPECT_TRUE(Held(armour_));
}

}  // namespace
