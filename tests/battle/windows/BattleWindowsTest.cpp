// The in-battle windows through the keys: the belongings check with its
// struck categories, slot focus and member switch; the cast/use window with
// its verb row, the refusals in a caption and cancelling.

#include <cstdio>
#include <cstring>

#include "battle/input/InputRig.h"
#include "battle/windows/BattleWindowRequests.h"
#include "battle/windows/SpellItemSelect.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/lists/ListDrawers.h"
#include "support/MenuTestKit.h"
#include "world/items/ItemRegistry.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

using namespace inputrig;
using menutest::LookOf;

constexpr int CostlyRow = 3;
constexpr int DoubleRow = 52;   // 0x8C
constexpr int SummonRow = 57;   // 0xC3: creature 20
constexpr int ItemsBit = 24;
constexpr int SpellsBit = 23;

class BattleWindowsTest : public InputRig {
 protected:
  void SetUp() override {
    InputRig::SetUp();
    AllocItemTable(&Items, 200);
    for (int i = 0; i < 200; ++i) {
      ItemRecord& r = Items.Rows[i];
      std::memset(&r, 0, sizeof r);
      r.RowNumber = static_cast<std::uint16_t>(i);
      r.ScrollFlag = 2;  // nothing bars it
      std::snprintf(r.Name, sizeof r.Name, "%s", "薬草");
    }
    Items.Rows[CostlyRow].ScrollFlag = 1;
    Items.Rows[CostlyRow].CostKind = 1;
    Items.Rows[CostlyRow].CostAmount = 50;
    SetPlaceContext(4);
    SetControlMode(1);
    member_ = Member(0, 7, 9)->fighter;
    for (std::int32_t& s : member_->slot16) s = -1;
    for (std::int32_t& s : member_->slot32) s = -1;
    for (std::int32_t& s : member_->equip) s = -1;
    member_->working[ValMp] = 0;
    member_->status = 0;
  }
  void TearDown() override {
    KillAllTasks();
    frames->Frame();
    FreeItemTable(&Items);
    SetPlaceContext(0);
    InputRig::TearDown();
  }
  void Uses(int bit) {
    std::uint32_t mask = 0;
    std::memcpy(&mask, member_->templ + tpl::WeaponCategories, 4);
    mask |= 1u << bit;
    std::memcpy(member_->templ + tpl::WeaponCategories, &mask, 4);
  }
  void Give(const Input& input) {
    for (const Frame& f : input) frames->Frame(f);
    frames->Frames(4);
  }
  void OpenCast(SpellItemRequest& r, int kind) {
    r = SpellItemRequest{};
    r.member = member_;
    r.kind = static_cast<std::uint8_t>(kind);
    ASSERT_EQ(StartSpellItemSelect(&r), 1);
    frames->Frames(3);
  }
  static bool ListShown() { return ListSprites.nameColumn[0] != nullptr && !LookOf(ListSprites.nameColumn[0]).text.empty(); }

  UnitRecord* member_ = nullptr;
  toolkit::ToolkitDisplay display_;
};

TEST_F(BattleWindowsTest, TheCastWindowOffersTheVerbOnlyForWhatCanBeUsedNow) {
  member_->slot16[0] = CostlyRow;  // 50 MP, none left
  member_->slot16[1] = FireRow;
  SpellItemRequest r;
  OpenCast(r, SpellItemKindMagic);
  Give(Tap(Keypad(1)) + Tap(Keypad(0)));
  EXPECT_EQ(r.running, 1);  // refused silently: no verb
  EXPECT_EQ(SpellItemUsableNow(SpellItemKindMagic, member_, 0), 0);

  // The seal for everybody strikes every spell.
  g_BattleState.magicSealed = 1;
  EXPECT_EQ(SpellItemUsableNow(SpellItemKindMagic, member_, 1), 0);
  g_BattleState.magicSealed = 0;
  EXPECT_EQ(SpellItemUsableNow(SpellItemKindMagic, member_, 1), 1);

  Give(Tap(Keypad(2)) + Tap(Keypad(0)));
  EXPECT_EQ(r.running, 0);
  EXPECT_EQ(r.chosen, FireRow);
  EXPECT_EQ(r.slot, 1);
}

TEST_F(BattleWindowsTest, BackDropsTheFocusFirstThenCancels) {
  member_->slot16[0] = FireRow;
  SpellItemRequest r;
  OpenCast(r, SpellItemKindMagic);
  Give(Tap(Keypad(1)) + Tap(Keypad(9)));
  EXPECT_EQ(r.running, 1);
  Give(Tap(Keypad(9)));
  EXPECT_EQ(r.running, 0);
  EXPECT_EQ(r.chosen, -1);
}

TEST_F(BattleWindowsTest, TheWardASecondTimeIsRefusedInACaptionAndTheWindowStays) {
  member_->slot16[0] = WardRow;
  g_BattleState.wardUsed = 1;
  SpellItemRequest r;
  OpenCast(r, SpellItemKindMagic);
  Give(Tap(Keypad(1)) + Tap(Keypad(0)));
  ASSERT_EQ(IsCaptionWindowOpen(), 1);
  EXPECT_STREQ(GetCaptionText(nullptr), "既に使用しています！");
  Give(Tap(13));
  EXPECT_EQ(IsCaptionWindowOpen(), 0);
  EXPECT_EQ(r.running, 1);
  EXPECT_STREQ(SpellItemRefusal(SpellItemKindMagic, member_, WardRow, 0), "既に使用しています！");
  g_BattleState.wardUsed = 0;
  EXPECT_EQ(SpellItemRefusal(SpellItemKindMagic, member_, WardRow, 0), nullptr);
  // The window is still open: end it while its request is alive, its
  // completion writes into the request.
  KillAllTasks();
  EXPECT_EQ(r.running, 0);
}

TEST_F(BattleWindowsTest, TheRefusalsInTheirOrder) {
  // A double of a member who has split already.
  Unit(0)->hasSplit = 1;
  EXPECT_STREQ(SpellItemRefusal(SpellItemKindMagic, member_, DoubleRow, 0), "既に分身しています！");
  Unit(0)->hasSplit = 0;
  EXPECT_EQ(SpellItemRefusal(SpellItemKindMagic, member_, DoubleRow, 0), nullptr);
  // A creature already on the field, called by a scroll.
  const std::int32_t scroll = CreateItemInstance(ScrollKind, SummonRow, HeldState, 0);
  g_BattleState.creaturesCalled[0] = 1;
  EXPECT_STREQ(SpellItemRefusal(SpellItemKindMagic, member_, scroll, 3), "既に召喚しています！");
  // An item list reads its entries as serials.
  EXPECT_STREQ(SpellItemRefusal(SpellItemKindItems, member_, scroll, 0), "既に召喚しています！");
}

TEST_F(BattleWindowsTest, TheBelongingsCheckStrikesWhatTheMemberCannotHave) {
  Uses(ItemsBit);  // items only: no equipment, no magic
  member_->slot32[0] = CreateItemInstance(6, FireRow, HeldState, 0);
  BelongingsCheckRequest r;
  r.member = member_;
  ASSERT_EQ(StartBelongingsCheck(&r), 1);
  frames->Frames(3);
  Give(Tap(Keypad(1)));  // struck: the category menu stays
  EXPECT_FALSE(ListShown());
  Give(Tap(Keypad(3)));
  EXPECT_TRUE(ListShown());
  // A slot focused, dropped, then back to the categories and out.
  Give(Tap(Keypad(1)) + Tap(Keypad(9)));
  EXPECT_TRUE(ListShown());
  Give(Tap(Keypad(9)));
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(r.running, 1);
  Give(Tap(Keypad(9)));
  EXPECT_EQ(r.running, 0);
}

TEST_F(BattleWindowsTest, ASwitchRequestShowsTheOtherMembersCategories) {
  Uses(ItemsBit);
  UnitRecord* other = Member(1, 9, 10)->fighter;
  std::uint32_t spells = 1u << SpellsBit;
  std::memcpy(other->templ + tpl::WeaponCategories, &spells, 4);
  BelongingsCheckRequest r;
  r.member = member_;
  ASSERT_EQ(StartBelongingsCheck(&r), 1);
  frames->Frames(3);
  Give(Tap(Keypad(3)));
  ASSERT_TRUE(ListShown());
  r.member = other;
  r.switchRequest = 1;
  frames->Frames(4);
  EXPECT_EQ(r.switchRequest, 0);
  EXPECT_FALSE(ListShown());  // the categories again, for the other member
  Give(Tap(Keypad(3)));
  EXPECT_FALSE(ListShown());  // items are struck for it
  Give(Tap(Keypad(2)));
  EXPECT_TRUE(ListShown());
}

}  // namespace
