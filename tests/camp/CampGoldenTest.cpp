// Golden frames of the camp's screens in their main states, one set per
// edition, over the sample bitmaps: keyboard mode, and mouse mode (and
// deluxe's both-inputs mode) for the main menus.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "camp/belongings/BelongingsScreen.h"
#include "camp/dismiss/DismissTask.h"
#include "camp/equip/EquipScreen.h"
#include "camp/keys/CalendarScreen.h"
#include "camp/keys/KeysList.h"
#include "camp/screen/CampScreen.h"
#include "camp/tidy/InventoryTidy.h"
#include "camp/use/UseScreen.h"
#include "edition/Edition.h"
#include "support/GoldenFrame.h"
#include "support/fakes/CampScreenFake.h"
#include "keys/KeySetup.h"
#include "ui/caption/CaptionWindow.h"
#include "world/letters/Letters.h"
#include "support/EditionName.h"

namespace {

using testedition::EditionName;

class CampGolden : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    g_CampServiceAnswers = CampServiceAnswers{};
    UnitRecord& mia = Unit(kCompanion);
    for (int v = ValIntelligence; v <= ValInsight; ++v) mia.working[v] = mia.effective[v] = mia.base[v] = 40;
    mia.status = 2;
    SetUnitLevelByte(mia, 5);
    SetUnitLevelByte(Unit(kHero), 5);
  }
  void TearDown() override {
    ResetLetters();
    ClearKeyTableForTest();
    CloseCaptionWindow();
    CampScreenFixture::TearDown();
  }
  static void Shot(ScreenDriver& d, const char* name) {
    d.Frames(2);
    ExpectGolden("tests/camp/golden", EditionName() + "-" + name, d.rig().LastFrameRgb());
  }
};

TEST_F(CampGolden, CampMenuStatusAndSleep) {
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartCampScreen(&block), 1);
  d.Frames(3);
  Shot(d, "camp-menu");
  d.Pick(1, 450, 122);
  d.Pick(2, 504, 520);  // the companion's page
  Shot(d, "status");
  d.Pick(9, 504, 520);
  d.Pick(5, 450, 250);  // sleep
  d.Frames(5);
  Shot(d, "sleep");
}

TEST_F(CampGolden, EquipmentSlotsAndTheItemChoiceWithMarks) {
  HoldWeapon(3, 2);
  HoldWeapon(5, 4);
  Weapons.Rows[5].AttackBase = 1;
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartEquipScreen(&block), 1);
  d.Frames(2);
  Shot(d, "equip-members");
  d.Pick(1, 450, 122);
  d.Pick(1, 450, 122);
  Shot(d, "equip-slots");
  d.Pick(1, 56, 122);
  d.Pick(1, 402, 122);
  Shot(d, "equip-choice");
}

TEST_F(CampGolden, BelongingsListsAndActions) {
  HoldWeapon(3, 2);
  HoldItem(224);
  std::memcpy(Items.Rows[224].Name, "Herb", 4);
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartBelongingsScreen(&block), 1);
  d.Frames(2);
  Shot(d, "belongings-menu");
  d.Pick(3, 450, 186);
  d.Pick(1, 402, 122);
  Shot(d, "belongings-items");
  d.Pick(0, 210, 378);
  Shot(d, "belongings-actions");
  d.Pick(3, 210, 378);
  Shot(d, "belongings-discard");
  d.Pick(9, 538, 463);  // 取消
  d.Pick(9, 450, 410);  // the selection
  d.Pick(9, 450, 410);  // the list
  d.Pick(1, 450, 122);  // 武装
  d.Pick(1, 402, 122);  // the weapon
  d.Pick(0, 210, 378);  // 決定
  d.Pick(1, 210, 346);  // 装備する
  d.Pick(1, 450, 122);  // the hero: beside 武器１ and 武器２ what the hero holds there
  Shot(d, "belongings-where");
}

TEST_F(CampGolden, UseScreenLists) {
  HoldItem(224);
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartUseScreen(&block), 1);
  d.Frames(2);
  d.Pick(2, 450, 154);
  Shot(d, "use-owner");
  d.Pick(0, 450, 378);
  Shot(d, "use-party-list");
}

// The hero knows a spell (slot 16) and carries a scroll of the same row
// (slot 19).
void KnowAHealingSpell(UnitRecord& hero) {
  constexpr int kHealingSpell = 181;
  ItemRecord& r = Items.Rows[kHealingSpell];
  r.ScrollFlag = 1;
  r.UseVerb = 1;
  std::memcpy(r.Name, "Heal", 4);
  hero.slot16[0] = kHealingSpell;
  hero.slot16[3] = CreateItemInstance(ItemKindScroll, kHealingSpell, ItemStateReady, 0);
}

// The use screen's list of the hero's magic shows every row by its scroll
// flag: the spell he knows, of a scroll's row, and the scroll both show the
// scrolls' icon.
TEST_F(CampGolden, UseScreenShowsMagicRowsByTheirScrollFlag) {
  KnowAHealingSpell(Unit(kHero));
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartUseScreen(&block), 1);
  d.Frames(2);
  d.Pick(1, 450, 122);  // 魔法
  d.Pick(1, 450, 122);  // the hero
  Shot(d, "use-spell-list");
}

// Beside the equipment screen's magic group the spell he knows shows the
// spells' icon, the scroll the scrolls' icon.
TEST_F(CampGolden, EquipmentScreenShowsAKnownSpellWithTheSpellIcon) {
  KnowAHealingSpell(Unit(kHero));
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartEquipScreen(&block), 1);
  d.Frames(2);
  d.Pick(1, 450, 122);  // the hero
  d.Pick(2, 450, 154);  // 魔法
  Shot(d, "equip-spells");
}

TEST_F(CampGolden, KeysListCalendarAndKeysView) {
  SetUpKeys(3);
  HoldKeys({1, 2});
  {
    ScreenDriver d(1, true);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartKeysList(&block), 1);
    Shot(d, "keys-list");
    KillAllTasks();
  }
  {
    ScreenDriver d(1, true);
    g_GameHeader.monthsPerYear = 13;
    g_GameHeader.daysPerMonth = 24;
    g_GameHeader.unitsPerDay = 800;
    g_GameHeader.startMonth = 1;
    g_GameHeader.startDay = 1;
    g_GameHeader.clock = 800u * 24u * 9u;
    g_GameHeader.year = 1024;
    StartTask([](std::uintptr_t) { CalendarScreen(); }, 0);
    Shot(d, "calendar");
    KillAllTasks();
    DestroySprite(&CampTitleSprite);
  }
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartBelongingsScreen(&block), 1);
  d.Frames(2);
  d.Pick(5, 450, 250);
  Shot(d, "keys-view");
}

TEST_F(CampGolden, LettersListAndAnOpenLetter) {
  ResetLetters();
  for (int i = 0; i < 3; ++i) QueueSentLetter(CreateLetter(0, "Hero", "Mia", "様", "Dear Hero, we are well."));
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartBelongingsScreen(&block), 1);
  d.Frames(2);
  d.Pick(4, 450, 218);
  Shot(d, "letters");
  d.Pick(1, 274, 122);
  Shot(d, "letter-open");
}

TEST_F(CampGolden, TidyQuestionAndDismissalConfirmation) {
  {
    ScreenDriver d(1, true);
    TidyBlock tidy{};
    ASSERT_NE(InventoryTidy(&tidy), 0);
    tidy.phase = TidyPhaseAsking;
    for (int i = 0; i < 600 && !(IsCaptionWindowOpen() && std::string(GetCaptionText(nullptr)) == TidyQuestionText); ++i)
      d.Frame();
    Shot(d, "tidy-question");
    KillAllTasks();
    CloseCaptionWindow();
  }
  ScreenDriver d(1, true);
  std::int32_t state = 1, chara = -1, slot = -1;
  camp::DismissBlock block{&state, &chara, &slot, 0, 0, nullptr};
  ASSERT_EQ(camp::StartDismissCompanion(&block), 1);
  d.Frames(2);
  Shot(d, "dismiss-choose");
  d.Pick(2, 402, 154);
  Shot(d, "dismiss-confirm");
}

// In mouse mode the rows show their plain frames and the row under the
// pointer its hover look; the screens are opened by clicks.
TEST_F(CampGolden, MouseModeCampMenuStatusEquipmentAndBelongings) {
  HoldWeapon(3, 2);
  HoldItem(224);
  ScreenDriver d(0, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartCampScreen(&block), 1);
  d.Frames(3);
  d.rig().Frame({menutest::MoveTo(464, 200)});  // over 所持品
  Shot(d, "mouse-camp-menu");
  d.Pick(1, 450, 122);
  Shot(d, "mouse-status");
  d.Pick(9, 504, 520);
  d.Pick(2, 450, 154);   // 装備
  d.Frames(30);          // two clicks on one place in quick succession would be a double click
  d.Pick(2, 450, 154);   // the companion
  d.Pick(1, 450, 122);   // 武装
  Shot(d, "mouse-equip-slots");
  for (int i = 0; i < 3; ++i) {  // the group, the members, the equipment screen
    d.Pick(9, 450, 410);
    d.Frames(30);
  }
  d.Pick(3, 450, 186);  // 所持品
  d.Frames(30);
  d.Pick(3, 450, 186);  // 道具
  Shot(d, "mouse-belongings-items");
}

// Deluxe's third control mode: keys and the mouse both, the key hints shown.
TEST_F(CampGolden, BothInputsModeCampMenu) {
  if (!IsDeluxe) GTEST_SKIP() << "two control modes";
  ScreenDriver d(2, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartCampScreen(&block), 1);
  d.Frames(3);
  Shot(d, "both-camp-menu");
}

}  // namespace
