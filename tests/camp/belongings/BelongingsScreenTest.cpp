// The belongings screen driven through its menus: equipping from the lists,
// throwing away, the letters and the keys.

#include <gtest/gtest.h>

#include <string>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "camp/belongings/BelongingsScreen.h"
#include "camp/belongings/LettersView.h"
#include "camp/equip/EquipOps.h"
#include "edition/Edition.h"
#include "camp/screen/CampWords.h"
#include "event/runtime/EventTriggers.h"
#include "event/screens/LetterView.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "support/fakes/CampScreenFake.h"
#include "ui/caption/CaptionWindow.h"
#include "support/QuestOnFirstPage.h"
#include "world/letters/Letters.h"
#include "world/tables/EventTable.h"

namespace {

class BelongingsScreenTest : public CampScreenFixture {
 protected:
  void TearDown() override {
    ResetLetters();
    CampScreenFixture::TearDown();
  }
  void Open(ScreenDriver& d) {
    block_ = ClearedScreenBlock();
    ASSERT_EQ(StartBelongingsScreen(&block_), 1);
    d.Frames(2);
  }
  // Leaves the menu and expects the screen to end.
  void Leave(ScreenDriver& d) {
    d.Pick(9, 450, 410);
    d.RunWhile(block_, 100);
    EXPECT_EQ(block_.Running, 0);
  }
  ScreenTaskBlock block_{};
};

TEST_F(BelongingsScreenTest, AShieldGoesStraightIntoTheShieldSlotInEveryControlMode) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    const std::int32_t shield = HoldWeapon(7, 21);
    ScreenDriver d(mode);
    Open(d);
    d.Pick(1, 450, 122);  // 武装
    d.Pick(1, 402, 122);  // the shield
    if (mode != 0) d.Pick(0, 210, 378);  // 決定 (the mouse list has the actions beside it)
    d.Pick(1, 210, 346);  // 装備する
    d.Pick(2, 450, 154);  // the companion: no question where
    EXPECT_EQ(Unit(kCompanion).equip[3], shield);
    EXPECT_FALSE(Held(shield));
    d.Pick(9, 450, 410);  // leave the list
    Leave(d);
    Unit(kCompanion).equip[3] = -1;
  }
}

TEST_F(BelongingsScreenTest, AWeaponAsksWhichHandAndAnItemWhichSlot) {
  const std::int32_t sword = HoldWeapon(3, 2);
  const std::int32_t herb = HoldItem(224);
  ScreenDriver d(0);
  Open(d);
  d.Pick(1, 450, 122);  // 武装
  d.Pick(1, 402, 122);
  d.Pick(1, 210, 346);  // 装備する, beside the mouse list
  d.Pick(1, 450, 122);  // the hero
  d.Pick(2, 402, 154);  // 武器２
  EXPECT_EQ(Unit(kHero).equip[1], sword);
  d.Pick(9, 450, 410);
  d.Pick(3, 450, 186);  // 道具
  d.Pick(1, 402, 122);
  d.Pick(1, 210, 314);  // 装備する
  d.Pick(2, 450, 154);  // the companion
  d.Pick(5, 402, 250);  // 道具５
  EXPECT_EQ(Unit(kCompanion).slot32[4], herb);
  d.Pick(9, 450, 410);
  Leave(d);
}

// "戻る" at "誰が使用しますか？" goes back to where the use was chosen: the
// action menu in keyboard mode, the list (with its actions) otherwise.
TEST_F(BelongingsScreenTest, BackFromWhoUsesReturnsToWhereTheUseWasChosen) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    HoldItem(224);
    ScreenDriver d(mode);
    Open(d);
    d.Pick(3, 450, 186);  // 道具
    d.Pick(1, 402, 122);
    if (mode != 0) d.Pick(0, 210, 378);
    d.Pick(2, 210, 346);  // 使う
    int style = 0;
    ASSERT_STREQ(GetCaptionText(&style), "誰が使用しますか？");
    d.Pick(9, 450, 410);  // 戻る
    EXPECT_EQ(SubScreenInnerState, mode == 1 ? 1 : mode == 0 ? 7 : 8);
    KillAllTasks();
  }
}

// A row whose list flag is set stays when thrown away (the refusal is
// shown); once the flag is clear it goes. Items and armament alike.
TEST_F(BelongingsScreenTest, RowsWithTheListFlagSetCannotBeThrownAway) {
  const struct {
    const char* what;
    int menu;  // 武装 1, 道具 3
    int row;
  } cases[] = {{"item", 3, 181}, {"weapon", 1, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool weapon = c.menu == 1;
    const std::int32_t kept = weapon ? HoldWeapon(c.row, 3, 1) : HoldItem(c.row, 1);
    ScreenDriver d(1);
    Open(d);
    d.Pick(c.menu, 450, 122 + 32 * (c.menu - 1));
    for (int attempt = 0; attempt < 2; ++attempt) {
      d.Pick(1, 402, 122);
      d.Pick(0, 210, 378);
      d.Pick(3, 210, 378);  // 捨てる
      d.Pick(1, 378, 463);  // 捨てる
      d.Frames(80);
      EXPECT_EQ(Held(kept), attempt == 0);
      if (weapon) Weapons.Rows[c.row].ListFlag = 0;
      else Items.Rows[c.row].ListFlag = 0;
    }
    d.Pick(9, 450, 410);  // the empty list
    Leave(d);
  }
}

// "装備する" is offered for a row that may be put on: not for an item that
// cannot be equipped (restriction 2) nor a sealed scroll. The keyboard's
// action menu and the mouse list's actions alike.
TEST_F(BelongingsScreenTest, OnlyRowsThatMayBeEquippedOfferEquip) {
  const struct {
    int menu;  // 巻物 2, 道具 3
    int state, restriction;
    bool offered;
  } cases[] = {
      {3, ItemStateItem, 0, true},
      {3, ItemStateItem, 2, false},
      {2, ItemStateReady, 0, true},
      {2, ItemStateSealed, 0, false},
  };
  for (const int mode : {1, 0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", menu " << c.menu << ", state " << c.state
                                      << ", restriction " << c.restriction);
      Items.Rows[40].UseRestriction = static_cast<std::uint8_t>(c.restriction);
      const int kind = c.menu == 2 ? ItemKindScroll : ItemKindItem;
      const std::int32_t serial = CreateItemInstance(kind, 40, c.state, 1);
      AddPartyItem(serial);
      ScreenDriver d(mode);
      Open(d);
      d.Pick(c.menu, 450, 122 + 32 * (c.menu - 1));
      d.Pick(1, 402, 122);  // the row
      const int listOrMenu = mode == 0 ? 7 : 1;
      if (mode != 0) d.Pick(0, 210, 378);  // 決定
      ASSERT_EQ(SubScreenInnerState, listOrMenu);
      d.Pick(1, 210, 314);  // 装備する
      EXPECT_EQ(SubScreenInnerState, c.offered ? 2 : listOrMenu);
      KillAllTasks();
      RemovePartyItem(serial);
    }
  }
}

// The mouse list has no second menu: its actions stand beside it, idle until
// a row is picked, and lead straight to their steps.
TEST_F(BelongingsScreenTest, TheMouseListsActionsLeadStraightToTheirSteps) {
  const struct {
    const char* what;
    int y;     // the action's row
    int step;  // the inner state it leads to
    const char* caption;
  } cases[] = {{"装備する", 314, 2, "誰が装備しますか？"},
               {"使う", 346, 5, "誰が使用しますか？"},
               {"捨てる", 378, 4, "捨てますか？"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t herb = HoldItem(224);
    ScreenDriver d(0);
    Open(d);
    d.Pick(3, 450, 186);  // 道具
    d.Pick(3, 210, c.y);  // no row picked yet: nothing happens
    EXPECT_EQ(SubScreenInnerState, 7);
    d.Pick(1, 402, 122);  // the herb
    d.Pick(1, 402, 122);  // a second pick keeps the list
    EXPECT_EQ(SubScreenInnerState, 7);
    d.Pick(3, 210, c.y);
    EXPECT_EQ(SubScreenInnerState, c.step);
    int style = 0;
    EXPECT_STREQ(GetCaptionText(&style), c.caption);
    KillAllTasks();
    CloseCaptionWindow();
    RemovePartyItem(herb);
  }
}

// At "どこに装備しますか？" another member's party panel asks again for that
// member; the slot picked then is that member's.
TEST_F(BelongingsScreenTest, APanelClickSwitchesWhoEquips) {
  const std::int32_t herb = HoldItem(224);
  ScreenDriver d(0);
  Open(d);
  d.Pick(3, 450, 186);  // 道具
  d.Pick(1, 402, 122);
  d.Pick(1, 210, 314);  // 装備する
  d.Pick(1, 450, 122);  // the hero
  ASSERT_EQ(SubScreenInnerState, 3);
  d.Pick(2, 216, 496);  // the companion's panel
  EXPECT_EQ(SubScreenInnerState, 3);
  EXPECT_EQ(EquipMember, 2);
  d.Pick(5, 402, 250);  // 道具５
  EXPECT_EQ(Unit(kCompanion).slot32[4], herb);
  EXPECT_NE(Unit(kHero).slot32[4], herb);
  d.Pick(9, 450, 410);
  Leave(d);
}

TEST_F(BelongingsScreenTest, LettersAreMarkedReadAndThrowingTheLastPagesOnlyLetterDropsAPage) {
  ResetLetters();
  std::int32_t serials[9];
  for (int i = 0; i < 9; ++i) {
    serials[i] = CreateLetter(0, "Hero", "Mia", "様", "Hello");
    QueueSentLetter(serials[i]);
  }
  ScreenDriver d(1);
  Open(d);
  d.Pick(4, 450, 218);   // 手紙
  d.Pick(1, 274, 122);   // the first letter
  EXPECT_EQ(GetSentLetterField(serials[0]), 0);
  d.Pick(9, 536, 410);   // 閉じる
  EXPECT_EQ(GetSentLetterField(serials[0]), 1);
  // The second page holds the ninth letter alone.
  d.rig().Frame({menutest::KeyDown(menutest::kDownKey)});
  d.rig().Frame({menutest::KeyUp(menutest::kDownKey)});
  d.Frames(3);
  d.Pick(1, 274, 122);
  d.Pick(1, 376, 410);   // 捨てる
  EXPECT_EQ(GetSentLetterField(serials[8]), -1);
  EXPECT_EQ(BeginSentLetters(), 8);
  d.Pick(9, 450, 410);   // back to the menu
  Leave(d);
  g_CampServiceAnswers = CampServiceAnswers{};
}

// A belongings screen killed while a list or a letter is open (the program
// quitting, a test ending) lets go of the holdings panel and the letter's
// paper with its task, and leaves the title to the camp it opened over: on
// the next display the screen opens again, reads the letter and throws the
// herb away as ever.
TEST_F(BelongingsScreenTest, AScreenKilledWhileOpenOpensAgainOnTheNextDisplay) {
  struct Case {
    const char* where;
    int kind, kindY;  // the kind menu's row
    int rowX;         // the list's first row
  };
  const Case cases[] = {{"the items list", 3, 186, 402}, {"a letter read", 4, 218, 274}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ResetLetters();
    const std::int32_t letter = CreateLetter(0, "Hero", "Mia", "様", "Hello");
    QueueSentLetter(letter);
    const std::int32_t herb = HoldItem(224);
    {
      ScreenDriver d(1);
      Open(d);
      d.Pick(c.kind, 450, c.kindY);
      d.Pick(1, c.rowX, 122);
      ASSERT_NE(CampTitleSprite, nullptr);
      KillAllTasks();
      EXPECT_EQ(block_.Running, 0);
      EXPECT_NE(CampTitleSprite, nullptr);
    }
    ScreenDriver d(1);
    Open(d);
    d.Pick(4, 450, 218);  // 手紙
    d.Pick(1, 274, 122);  // the letter
    d.Pick(9, 536, 410);  // 閉じる
    EXPECT_EQ(GetSentLetterField(letter), 1);
    d.Pick(9, 450, 410);  // back to the menu
    d.Pick(3, 450, 186);  // 道具
    d.Pick(1, 402, 122);  // the herb
    d.Pick(0, 210, 378);  // 決定
    d.Pick(3, 210, 378);  // 捨てる
    d.Pick(1, 378, 463);  // 捨てる
    EXPECT_FALSE(Held(herb));
    d.Pick(9, 450, 410);  // leave the list
    Leave(d);
  }
}

TEST_F(BelongingsScreenTest, NoLettersAndNoKeysStillOpenAndClose) {
  ResetLetters();
  ScreenDriver d(0);
  Open(d);
  d.Pick(4, 450, 218);
  d.Pick(1, 274, 122);  // no row: nothing happens
  d.Pick(9, 450, 410);
  d.Pick(5, 450, 250);  // 鍵
  d.Pick(9, 450, 410);
  Leave(d);
}

TEST(LetterText, LinesBreakEvery40BytesBetweenCharacters) {
  const std::string ascii(45, 'a');
  EXPECT_EQ(WrapLetterText(ascii.c_str(), 400, 40), std::string(40, 'a') + "\r\n" + std::string(5, 'a'));
  // 39 single bytes and then a two-byte character: the line ends one early.
  const std::string mixed = std::string(39, 'a') + "あい";
  const std::string wrapped = WrapLetterText(mixed.c_str(), 400, 40);
  EXPECT_EQ(wrapped.substr(0, 41), std::string(39, 'a') + "\r\n");
  EXPECT_EQ(wrapped.size(), mixed.size() + 2);
  // A field without a terminator is read to its end only.
  char field[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(WrapLetterText(field, sizeof field, 40), "abcd");
}

// A quest waiting for the letter: once it is read the belongings screen ends
// so that the camp closes and waits while the quest's page runs.
TEST_F(BelongingsScreenTest, ReadingTheLetterAQuestWaitsForEndsTheScreen) {
  ResetLetters();
  const std::int32_t plain = CreateLetter(0, "Hero", "Mia", "様", "Hello");
  const std::int32_t awaited = CreateLetter(0, "Hero", "Mia", "様", "Come");
  QueueSentLetter(plain);
  QueueSentLetter(awaited);
  ClearEventSlotTable();
  EventRecord record{};
  record.Head.PageCount = 2;
  EventSlot& s = StartQuestOnFirstPage(0, record, 7, PlaceTown, ActionBirdLetters, 1);
  TieLetterToEvent(0, awaited);

  ScreenDriver d(1);
  Open(d);
  d.Pick(4, 450, 218);  // 手紙
  d.Pick(1, 274, 122);  // the plain letter
  d.Pick(9, 536, 410);  // 閉じる
  d.Frames(3);
  EXPECT_EQ(block_.Running, 1);
  EXPECT_EQ(s.EventCommand, EventCommandNone);
  d.Pick(2, 274, 154);  // the awaited one
  d.Pick(9, 536, 410);
  d.RunWhile(block_, 100);
  EXPECT_EQ(block_.Running, 0);
  EXPECT_EQ(CampEventPending, 1);
  EXPECT_EQ(s.EventCommand, EventCommandFirstScript);
  EXPECT_EQ(GetSentLetterField(awaited), 1);
  CampEventPending = 0;
  ClearEventSlotTable();
}

}  // namespace
