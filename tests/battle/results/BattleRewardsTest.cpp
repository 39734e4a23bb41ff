/*
 * Checks the sums and flags SumBattleRewards writes into a request from the global list of
 * defeated foes. Expected values come from the same generator: a test seeds it, makes the draws it
 * expects, seeds it again alike and calls the function. The number and order of draws therefore
 * matter as much as the results.
 */
#include <gtest/gtest.h>

#include "battle/field/BattleGrid.h"
#include "battle/results/BattleRewards.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "support/CurrentWorld.h"
#include "world/common/GameRandom.h"
#include "world/state/PartyExp.h"
#include "world/tables/GameTables.h"

namespace {

class BattleRewardsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetBattleState();
  }
  static void Foes(int n, DefeatedFoe foe) {
    for (int i = 0; i < n; ++i) g_BattleState.defeatedFoes.push_back(foe);
  }
};

TEST_F(BattleRewardsTest, TheBonusRollGrowsWithTheFoesAndThePlace) {
  struct Case {
    std::uint8_t fieldKind;
    // The limit is 10 per foe, doubled in a dungeon: four foes give 40 or 80, a single foe 10.
    int foes, limit;
  } cases[] = {{FieldKindWorld, 4, 40}, {FieldKindDungeon, 4, 80}, {FieldKindWorld, 1, 10}};
  for (const Case& c : cases) {
    int set = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(::testing::Message() << int(c.fieldKind) << "/" << c.foes << "/" << seed);
      ResetBattleState();
      g_BattleGrid.kind = c.fieldKind;
      Foes(c.foes, DefeatedFoe{10, 3, 0, 0, 0, 1});
      SeedRandom(seed);
      // Each foe with the bonus flag rolls again until one roll succeeds.
      bool expected = false;
      // The limit itself counts as a success, so 10 wins on 0 to 10, eleven values in a hundred.
      // The loop stops at the first success.
      for (int i = 0; i < c.foes && !expected; ++i) expected = Random() % 100 <= c.limit;
      SeedRandom(seed);
      BattleRequest request{};
      SumBattleRewards(request);
      EXPECT_EQ(request.bonusFlag, expected ? 1 : 0);
      set += request.bonusFlag;
    }
    EXPECT_GT(set, 0);
    if (c.foes == 1) {
      // At about 11 % a single foe should win near 7 of the 60 seeds, so 30 is a loose ceiling.
      EXPECT_LT(set, 30);
    }
  }
}

TEST_F(BattleRewardsTest, SumsDrawInListOrderAndStoryKindsDecideTheSpecialFlag) {
  Foes(1, DefeatedFoe{10, 5, 2, 3, 1, 0});
  Foes(1, DefeatedFoe{11, 0, 1, 1, 0, 0});  // level 0 is worth something and never divides by zero
  SeedRandom(9);
  // The declarators run left to right, which fixes the draw order: experience before gold, first
  // foe before second. Calls joined in one sum would leave that order open.
  const std::uint32_t exp1 = MonsterExpValue(5, 2), gold1 = MonsterGoldValue(5, 3);
  const std::uint32_t exp2 = MonsterExpValue(0, 1), gold2 = MonsterGoldValue(0, 1);
  SeedRandom(9);
  BattleRequest request{};
  SumBattleRewards(request);
  EXPECT_EQ(request.expSum, static_cast<std::int32_t>(exp1 + exp2));
  EXPECT_EQ(request.goldSum, static_cast<std::int32_t>(gold1 + gold2));
  EXPECT_EQ(request.specialFlag, 1);
  EXPECT_EQ(request.bonusFlag, 0);

  // For this battle kind the outcome decides: a plain win clears the flag although the first foe
  // still raises it, and the special win sets it. The request is reused, so the earlier 1 must be
  // overwritten.
  g_BattleRunFlags.battleKind = BattleKindStory48;
  request.outcome = OutcomeWon;
  SumBattleRewards(request);
  EXPECT_EQ(request.specialFlag, 0);
  request.outcome = OutcomeSpecialWin32;
  SumBattleRewards(request);
  EXPECT_EQ(request.specialFlag, 1);
}

TEST_F(BattleRewardsTest, NoBonusInTheSecondWorld) {
  SetCurrentWorld(1);
  Foes(5, DefeatedFoe{10, 3, 0, 0, 0, 1});
  SeedRandom(3);
  BattleRequest request{};
  SumBattleRewards(request);
  // This equals the first draw after a fresh seed only if the call before it drew nothing.
  const int next = Random();
  SeedRandom(3);
  if (HasSecondWorld) {
    EXPECT_EQ(request.bonusFlag, 0);
    EXPECT_EQ(Random(), next);  // nothing was drawn
  } else {
    // No second world: the world index is never asked and the bonus is rolled.
    EXPECT_NE(Random(), next);
  }
}

}  // namespace
