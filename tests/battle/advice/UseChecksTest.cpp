// What the in-battle magic and item window refuses: a second double of a
// member that split, a creature already on the field, a second ward, and
// every spell once magic is sealed for everybody.

#include <gtest/gtest.h>

#include "../ai/AiFixture.h"
#include "battle/advice/UseChecks.h"
#include "world/items/ItemInstance.h"

namespace {

constexpr int MagicList = 2;

class UseChecksTest : public AiFixture {};

TEST_F(UseChecksTest, TheDoubleOfAMemberThatSplit) {
  PutUnit(0, 1, 1);
  PutUnit(1, 1, 2);
  UnitRecord* member = Unit(1)->fighter;
  member->serial = 4711;
  EXPECT_EQ(DoubleUnavailable(airow::Double, 0, member, MagicList), 0);
  Unit(1)->hasSplit = 1;
  EXPECT_EQ(DoubleUnavailable(airow::Double, 0, member, MagicList), 1);
  EXPECT_EQ(DoubleUnavailable(airow::Fire, 0, member, MagicList), 0);  // not the double
  // A scroll of the double (slot 3 and above: a serial).
  const std::int32_t scroll = CreateItemInstance(ItemKindScroll, airow::Double, ItemStateReady, 1);
  EXPECT_EQ(DoubleUnavailable(scroll, 3, member, MagicList), 1);
  EXPECT_EQ(DoubleUnavailable(airow::Double, 3, member, MagicList), 0);  // a row number read as a serial
  // A character not on the field, or none.
  UnitRecord stranger{};
  stranger.serial = 99;
  EXPECT_EQ(DoubleUnavailable(airow::Double, 0, &stranger, MagicList), 0);
  EXPECT_EQ(DoubleUnavailable(airow::Double, 0, nullptr, MagicList), 0);
}

TEST_F(UseChecksTest, ACreatureAlreadyCalled) {
  struct Case {
    int row, creature;
  } cases[] = {{airow::Summon23, 23}, {airow::Summon21, 21}, {airow::Summon22, 22}, {airow::Summon20, 20}};
  for (const Case& c : cases) {
    ResetBattleState();
    EXPECT_EQ(SummonUnavailable(c.row, 0, MagicList), 0) << c.row;
    g_BattleState.creaturesCalled[c.creature - 20] = 1;
    EXPECT_EQ(SummonUnavailable(c.row, 0, MagicList), 1) << c.row;
    // The field-effect bytes say the same.
    g_BattleState.creaturesCalled[c.creature - 20] = 0;
    g_BattleState.fieldEffects[c.creature - 20] = static_cast<std::uint8_t>(c.creature);
    EXPECT_EQ(SummonUnavailable(c.row, 0, MagicList), 1) << c.row;
  }
  // The random summon only when all four are out.
  ResetBattleState();
  for (int c = 0; c < 3; ++c) g_BattleState.creaturesCalled[c] = 1;
  EXPECT_EQ(SummonUnavailable(airow::RandomSummon, 0, MagicList), 0);
  g_BattleState.creaturesCalled[3] = 1;
  EXPECT_EQ(SummonUnavailable(airow::RandomSummon, 0, MagicList), 1);
  EXPECT_EQ(SummonUnavailable(airow::Heal, 0, MagicList), 0);
}

TEST_F(UseChecksTest, TheWardOnceABattleAndTheSealForAll) {
  EXPECT_EQ(WardUsed(airow::Ward, 0, MagicList), 0);
  g_BattleState.wardUsed = 1;
  EXPECT_EQ(WardUsed(airow::Ward, 0, MagicList), 1);
  EXPECT_EQ(WardUsed(airow::GuardA, 0, MagicList), 0);
  // In the item list every entry is a serial.
  const std::int32_t item = CreateItemInstance(ItemKindItem, airow::Ward, ItemStateItem, 1);
  EXPECT_EQ(WardUsed(item, 0, UseListItems), 1);
  EXPECT_EQ(WardUsed(airow::Ward, 0, UseListItems), 0);
  EXPECT_EQ(MagicSealedForAll(), 0);
  g_BattleState.magicSealed = 1;
  EXPECT_EQ(MagicSealedForAll(), 1);
}

TEST_F(UseChecksTest, UnknownEntriesAreNeverRefused) {
  for (std::int32_t id : {-1, 400, 65535, 123456}) {
    for (int slot : {0, 3, 7, 99}) {
      EXPECT_EQ(UseEntryCode(id, slot, MagicList), 0xF0);
      EXPECT_EQ(SummonUnavailable(id, slot, MagicList), 0);
      EXPECT_EQ(WardUsed(id, slot, MagicList), 0);
    }
  }
}

}  // namespace
