/*
 * Checks how a member's liking for the rest of the party becomes a decision to leave: first the
 * average, then a percentage roll made against it. The fixture seats characters 0, 4 and 7, and
 * its helper writes one character's likings, which are indexed by character number and not by
 * party slot.
 */
#include <gtest/gtest.h>

#include "battle/results/PartyLoyalty.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

class PartyLoyaltyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    SetPartySlot(0, 0);
    SetPartySlot(1, 4);
    SetPartySlot(2, 7);
  }
  static void Liking(int c, int toHero, int toOther, int toSelf) {
    UnitRecord* u = GetCharaUnit(c);
    u->relation[0] = static_cast<std::uint8_t>(toHero);
    u->relation[7] = static_cast<std::uint8_t>(toOther);
    u->relation[c] = static_cast<std::uint8_t>(toSelf);
  }
};

TEST_F(PartyLoyaltyTest, TheAverageLeavesTheMemberItselfOut) {
  // (110 + 101) / 2 gives 105 with the half dropped; counting the 0 for itself would give 70.
  Liking(4, 110, 101, 0);
  EXPECT_EQ(AverageLikingToParty(4), 105);
  Liking(4, 40, 51, 200);
  EXPECT_EQ(AverageLikingToParty(4), 45);
}

TEST_F(PartyLoyaltyTest, TheRollByLiking) {
  struct Case {
    int toHero, toOther;
    int keepBelow;  // the member stays when rand % 100 is below this ...
    bool faithful;  // ... or, for a liking of 100 and more, parts when below it
  } cases[] = {{110, 100, 5, true}, {40, 50, 20, false}, {4, 4, -1, false}};
  for (const Case& c : cases) {
    Liking(4, c.toHero, c.toOther, 0);
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
      SCOPED_TRACE(::testing::Message() << c.toHero << " seed " << seed);
      // The same seed is set twice so that the draw read here is the one RollMemberParts then
      // uses.
      SeedRandom(seed);
      const int r = Random() % 100;
      SeedRandom(seed);
      const int expected = c.faithful ? (r < c.keepBelow) : !(r < c.keepBelow);
      EXPECT_EQ(RollMemberParts(4), expected);
    }
  }
}

}  // namespace
