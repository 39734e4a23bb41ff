// When a unit tries magic on its own: never in the second world, where a
// unit left holding the magic order stands by and its time passes; never
// for a follower or once magic is sealed for everybody; otherwise by its
// casting rate, and then the choice names a spell of its magic group.

#include <gtest/gtest.h>

#include "AiFixture.h"
#include "battle/turn/BattleTurn.h"
#include "edition/Edition.h"
#include "support/CurrentWorld.h"
#include "world/tables/GameTables.h"

namespace {

class OwnMagicTest : public AiFixture {
 protected:
  void SetUp() override {
    AiFixture::SetUp();
    PutUnit(0, 2, 2);
    PutUnit(5, 8, 8);
    Unit(5)->target = 0;
    SetRow(airow::Fire, 1, 4);
    GiveSpells(5, {airow::Fire, -1, -1});
    SetTplByte(*Unit(5)->fighter, fighter::CastingRate, 100);
    SetTraits(5, 0x00, 1);  // table 2: a plain fire arrow scores 70
  }
  void TearDown() override {
    SetCurrentWorld(0);
    AiFixture::TearDown();
  }
};

TEST_F(OwnMagicTest, ACasterOfRateOneHundredTriesEveryTurn) {
  int tried = 0;
  for (int seed = 1; seed <= 50; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    tried += WillCastOnItsOwn(5);
  }
  EXPECT_EQ(tried, 50);
  // Below 30 % MP the rate falls by 20.
  SetPercent(5, 100, 29);
  tried = 0;
  for (int seed = 1; seed <= 2000; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    tried += WillCastOnItsOwn(5);
  }
  EXPECT_NEAR(tried / 2000.0, 0.80, 0.03);
}

TEST_F(OwnMagicTest, NobodyCastsInTheSecondWorldOrUnderTheSealOrAsAFollower) {
  if constexpr (HasSecondWorld) {
    SetCurrentWorld(1);
    SeedRandom(3);
    const std::uint32_t before = RandomState();
    int out = -1;
    EXPECT_EQ(TryOwnMagic(5, &out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(RandomState(), before);  // not even the casting roll
    SetCurrentWorld(0);
  }
  g_BattleState.magicSealed = 1;
  EXPECT_EQ(WillCastOnItsOwn(5), 0);
  g_BattleState.magicSealed = 0;
  Unit(5)->kind = UnitKindFollower;
  EXPECT_EQ(WillCastOnItsOwn(5), 0);
  Unit(5)->kind = UnitKindGroup;
  GiveSpells(5, {-1, -1, -1});  // nothing to cast at all
  EXPECT_EQ(WillCastOnItsOwn(5), 0);
}

TEST_F(OwnMagicTest, TheMagicOrderInTheSecondWorldStandsByAndTimePasses) {
  // The standard edition has no second world (its magic order acts there,
  // see the action tests).
  if constexpr (!HasSecondWorld) return;
  SetCurrentWorld(1);
  Unit(5)->command = Unit(5)->commandInForce = CommandMagic;
  g_BattleState.timeline[5].base = 12;
  g_BattleState.timeline[5].counter = 0;
  g_BattleState.timeline[5].multiplier = 3;
  RunCommand(5);
  EXPECT_EQ(Unit(5)->command, CommandStandBy);
  EXPECT_EQ(Unit(5)->commandInForce, CommandStandBy);
  EXPECT_EQ(g_BattleState.timeline[5].multiplier, 0);
  EXPECT_EQ(g_BattleState.timeline[5].counter, 12);
}

TEST_F(OwnMagicTest, TheChoiceNamesTheSpellAndItsTarget) {
  // A plain fire arrow of table 2 scores 70: the first seed that passes.
  int chosen = 0;
  for (std::uint32_t seed = 1; !chosen && seed < 100; ++seed) {
    SeedRandom(seed);
    chosen = ChooseAutoAction(5);
  }
  ASSERT_EQ(chosen, 1);
  EXPECT_EQ(Unit(5)->magic.category, 0xB0);
  EXPECT_EQ(Unit(5)->magic.number, 0);
  EXPECT_EQ(Unit(5)->magic.firstTarget, 0);
}

}  // namespace
