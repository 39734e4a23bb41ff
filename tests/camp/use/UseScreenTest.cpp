// The use screen driven by keys and clicks in every control mode.

#include <gtest/gtest.h>

#include <cstring>

#include "support/PartyItemsFixture.h"
#include "support/ScreenDriver.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/use/UseOutsideBattle.h"
#include "camp/use/UseScreen.h"
#include "edition/Edition.h"
#include "ui/caption/CaptionWindow.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemContainers.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "ui/lists/ListDrawers.h"
#include "ui/lists/ListRows.h"
#include "world/items/ItemInstance.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "world/state/Unit.h"
#include "world/records/CharaIndexes.h"

namespace {


class UseScreenTest : public PartyItemsFixture {
 protected:
  void SetUp() override {
    PartyItemsFixture::SetUp();
    for (int i = 0; i < ItemCount; ++i) Items.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
    g_GameHeader.options.messageSpeed = 4;
    LocationKind = LocationWorldMap;
    AddMember(0, HeroChara);
    AddMember(1, kCompanionChara);
  }
  void TearDown() override {
    KillAllTasks();
    PartyItemsFixture::TearDown();
  }
  void AddMember(int slot, int chara) {
    BlankMember(chara);
    UnitRecord& u = *GetCharaUnit(chara);
    u.working[ValMaxHp] = 100;
    u.working[ValHp] = 100;
    u.working[ValMaxMp] = 50;
    u.working[ValMp] = 50;
    std::memcpy(u.name, chara == HeroChara ? "Hero" : "Mia", 4);
    g_PartyRecord.slots[slot] = chara;
  }
  std::int32_t HoldItem(int row, int targetByte, int uses = 1) {
    ItemRecord& r = Items.Rows[row];
    r.TargetClass = static_cast<std::uint8_t>(targetByte);
    r.EffectPower = 30;
    r.UseVerb = 3;
    r.PlaceOfUse = 0;
    std::memcpy(r.Name, "Potion", 6);
    const std::int32_t serial = CreateItemInstance(ItemKindItem, row, ItemStateItem, uses);
    AddPartyItem(serial);
    return serial;
  }
};

// The rows' frames: kind menu, owner menu, list, verb, members, back.
constexpr int kRowX = 450;
int MemberRowY(int n) { return 122 + 32 * (n - 1); }

TEST_F(UseScreenTest, AnItemFromTheBelongingsHealsTheMemberChosenInEveryControlMode) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    GetCharaUnit(kCompanionChara)->working[ValHp] = 50;
    const std::int32_t serial = HoldItem(kHealRow, TargetOneMember);
    ScreenDriver d(mode);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartUseScreen(&block), 1);
    d.Frames(2);
    EXPECT_EQ(menutest::LookOf(CampTitleSprite).text, "使う");
    d.Pick(2, kRowX, 154);         // 道具
    d.Pick(0, kRowX, 378);         // the party's items
    d.Pick(1, 402, 122);           // the potion
    d.Pick(0, 210, 378);           // 使う
    d.Pick(1, kRowX, MemberRowY(1));  // the hero uses it
    d.Pick(2, kRowX, MemberRowY(2));  // on the companion
    d.Frames(200);                 // the announcement and the healing message
    EXPECT_EQ(GetCharaUnit(kCompanionChara)->working[ValHp], 80);
    EXPECT_EQ(ItemState(serial), 0);
    EXPECT_EQ(block.Running, 1);
    // Back out: the empty list says so, then the owner menu and the kind menu.
    d.Frames(100);
    d.Pick(9, kRowX, 410);
    d.Pick(9, kRowX, 410);
    d.RunWhile(block, 200);
    EXPECT_EQ(block.Running, 0);
  }
}

// Back from a use on the party's list: the selection stays on the potion
// while uses are left, and goes with it when it was used up (the row below
// moves up into its place and is not chosen for the player).
TEST_F(UseScreenTest, AUsedUpItemTakesTheSelectionWithIt) {
  constexpr int kPartyList = 1;  // the list of the party's belongings
  const struct {
    int uses;
    int selectionAfter;
  } cases[] = {{1, -1}, {2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uses);
    GetCharaUnit(kCompanionChara)->working[ValHp] = 20;
    HoldItem(kHealRow, TargetOneMember, c.uses);
    const std::int32_t other = HoldItem(kHealRow, TargetOneMember);
    ScreenDriver d(1);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartUseScreen(&block), 1);
    d.Frames(2);
    d.Pick(2, kRowX, 154);            // 道具
    d.Pick(0, kRowX, 378);            // the party's items
    d.Pick(1, 402, 122);              // the first potion
    d.Pick(0, 210, 378);              // 使う
    d.Pick(1, kRowX, MemberRowY(1));  // the hero uses it
    d.Pick(2, kRowX, MemberRowY(2));  // on the companion
    d.Frames(200);
    EXPECT_EQ(SubScreenInnerState, kPartyList);
    EXPECT_EQ(SavedListPosition, c.selectionAfter);
    EXPECT_EQ(ItemState(other), ItemStateItem);
    KillAllTasks();
    ClearPartyItems();
  }
}

TEST_F(UseScreenTest, AFieldEffectClosesTheScreenAtOnce) {
  HoldItem(ItemKeyHint, TargetUser);
  ScreenDriver d(1);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartUseScreen(&block), 1);
  d.Frames(2);
  d.Pick(2, kRowX, 154);
  d.Pick(0, kRowX, 378);
  d.Pick(1, 402, 122);
  d.Pick(1, 402, 122);            // a second pick confirms
  d.Pick(2, kRowX, MemberRowY(2));  // the companion uses it
  d.RunWhile(block, 400);
  EXPECT_EQ(block.Running, 0);
  EXPECT_EQ(PendingFieldEffect.id, FieldEffectKeyHint);
  EXPECT_EQ(PendingFieldEffect.argument, 1);
  ClearPendingFieldEffect();
}

// A scroll in the fourth magic slot (the first scroll slot) of a member who
// knows no spell: its row shows the scroll's name under its own key, and 4
// then the verb casts it.
TEST_F(UseScreenTest, AScrollBehindEmptySpellSlotsIsListedByNameAndCast) {
  ItemRecord& r = Items.Rows[kHealRow];
  r.TargetClass = TargetUser;
  r.EffectPower = 30;
  r.UseVerb = 1;
  r.ScrollFlag = 1;
  std::memcpy(r.Name, "Heal", 4);
  UnitRecord& hero = *GetCharaUnit(HeroChara);
  for (int i = 0; i < 3; ++i) hero.slot16[i] = -1;
  hero.slot16[3] = CreateItemInstance(ItemKindScroll, kHealRow, ItemStateReady, 3);
  hero.working[ValHp] = 10;
  ScreenDriver d(1);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartUseScreen(&block), 1);
  d.Frames(2);
  d.Pick(1, kRowX, 122);            // 魔法
  d.Pick(1, kRowX, MemberRowY(1));  // the hero's own
  d.Frames(2);
  EXPECT_EQ(menutest::LookOf(ListSprites.nameColumn[3]).text, "Heal");
  EXPECT_EQ(menutest::LookOf(ListSprites.nameColumn[0]).text, EmptyRowText);
  d.Pick(4, 402, 122 + 32 * 3);
  d.Pick(0, 210, 378);
  d.Frames(200);
  EXPECT_EQ(hero.working[ValHp], 40);
  KillAllTasks();
}

TEST_F(UseScreenTest, ASpellTheCasterCannotPayCannotBeConfirmed) {
  ItemRecord& r = Items.Rows[kHealRow];
  r.TargetClass = TargetUser;
  r.EffectPower = 30;
  r.UseVerb = 1;
  r.CostKind = 1;
  r.CostAmount = 20;
  r.ScrollFlag = 1;
  UnitRecord& hero = *GetCharaUnit(HeroChara);
  hero.slot16[0] = kHealRow;
  hero.working[ValHp] = 10;
  hero.working[ValMp] = 19;  // one short
  ScreenDriver d(1);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartUseScreen(&block), 1);
  d.Frames(2);
  d.Pick(1, kRowX, 122);         // 魔法
  d.Pick(1, kRowX, MemberRowY(1));  // the hero's own
  d.Pick(1, 402, 122);
  d.Pick(0, 210, 378);
  d.Pick(1, 402, 122);
  d.Frames(100);
  EXPECT_EQ(hero.working[ValHp], 10);
  hero.working[ValMp] = 20;  // exactly the cost: the next pick confirms
  d.Pick(9, kRowX, 410);     // drop the selection
  d.Pick(1, 402, 122);
  d.Pick(0, 210, 378);
  d.Frames(200);
  EXPECT_EQ(hero.working[ValHp], 40);
  EXPECT_EQ(hero.working[ValMp], 0);
  EXPECT_EQ(hero.slot16[0], kHealRow);  // spells are never used up
  KillAllTasks();
}

// At "誰に使用しますか？" the rows pick the target and a party panel switches
// the user: from the party's list the question comes again for the new
// user; from a member's own list that member's list opens.
TEST_F(UseScreenTest, APanelClickSwitchesTheUserAndARowPicksTheTarget) {
  constexpr int kCompanionPanelX = 216, kPanelY = 496;
  {
    SCOPED_TRACE("the party's list");
    const std::int32_t serial = HoldItem(kHealRow, TargetOneMember);
    ScreenDriver d(0);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartUseScreen(&block), 1);
    d.Frames(2);
    d.Pick(2, kRowX, 154);            // 道具
    d.Pick(0, kRowX, 378);            // the party's items
    d.Pick(1, 402, 122);
    d.Pick(0, 210, 378);              // 使う
    d.Pick(1, kRowX, MemberRowY(1));  // the hero uses it
    ASSERT_EQ(SubScreenInnerState, 3);
    d.Pick(2, kCompanionPanelX, kPanelY);
    EXPECT_EQ(SubScreenInnerState, 3);
    EXPECT_EQ(UseMember, 2);
    EXPECT_EQ(ItemState(serial), ItemStateItem);  // nothing used yet
    KillAllTasks();
    CloseCaptionWindow();
    RemovePartyItem(serial);
  }
  {
    SCOPED_TRACE("a member's own list");
    HoldItem(kHealRow, TargetOneMember);
    const std::int32_t serial = CreateItemInstance(ItemKindItem, kHealRow, ItemStateItem, 1);
    GetCharaUnit(HeroChara)->slot32[0] = serial;
    ScreenDriver d(0);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartUseScreen(&block), 1);
    d.Frames(2);
    d.Pick(2, kRowX, 154);            // 道具
    d.Pick(1, kRowX, MemberRowY(1));  // the hero's own
    d.Pick(1, 402, 122);
    d.Pick(0, 210, 378);              // 使う
    ASSERT_EQ(SubScreenInnerState, 6);
    d.Pick(2, kCompanionPanelX, kPanelY);
    EXPECT_EQ(SubScreenInnerState, 4);
    EXPECT_EQ(UseListOwner, 2);
    EXPECT_EQ(GetCharaUnit(HeroChara)->slot32[0], serial);  // nothing used
    KillAllTasks();
    CloseCaptionWindow();
    GetCharaUnit(HeroChara)->slot32[0] = -1;
  }
}

}  // namespace
