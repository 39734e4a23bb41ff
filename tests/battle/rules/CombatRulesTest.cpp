#include <gtest/gtest.h>

#include "battle/rules/CombatRules.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "edition/Edition.h"
#include "world/common/GameRandom.h"
#include "world/tables/CharaTable.h"

namespace {

// Two fighters: slot 0 of the party and slot 5 of the group, no equipment.
class CombatRulesTest : public ::testing::Test {
 protected:
  UnitRecord records[BattleSlotCount]{};

  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    for (int k : {0, 5}) {
      UnitRecord& r = records[k];
      for (auto& slot : r.equip) slot = -1;
      r.morale = 100;
      SetTplU16(r, 0, static_cast<std::uint16_t>(100 + k));  // not the scenario's special foe
      r.working[ValMaxHp] = r.working[ValHp] = 500;
      BattleUnit* u = Unit(k);
      u->fighter = &r;
      u->present = 1;
      u->active = 1;
      u->side = k < FirstGroupSlot ? SideParty : SideOpposing;
      u->kind = k < FirstGroupSlot ? UnitKindParty : UnitKindGroup;
      u->attackKind = AttackKindBlow;
    }
  }
  void TearDown() override {
    ResetBattleState();
  }
  UnitRecord& A() { return records[0]; }
  UnitRecord& T() { return records[5]; }
};

TEST_F(CombatRulesTest, DamageFormulasDrawInOrder) {
  A().working[ValAttack] = 100;
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    SeedRandom(seed);
    const int r = Random();
    SeedRandom(seed);
    EXPECT_EQ(RollDamage(0, 5, 0), r % 16 + 5 + 1) << seed;  // 6-21
    A().morale = 100;
    T().morale = 100;
    SeedRandom(seed);
    EXPECT_EQ(RollDamage(0, 5, 1), 100 * (r % 21) / 100 + 25 + 1) << seed;  // 26-46
    EXPECT_EQ(A().morale, 105);
    EXPECT_EQ(T().morale, 95);
  }
  // No attack value still does one point.
  A().working[ValAttack] = 0;
  EXPECT_EQ(RollDamage(0, 5, 0), 1);
}

TEST_F(CombatRulesTest, HitRulesOfStatusesTheWardAndTheDodger) {
  A().working[ValAttack] = 0;
  T().working[ValDefence] = 900;
  // A bound or sleeping target is always hit, even with no attack (deluxe);
  // the standard roll can miss it like anybody else.
  for (int status : {StatusBound, StatusAsleep}) {
    T().status = static_cast<std::uint16_t>(status);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      SeedRandom(seed);
      EXPECT_EQ(WeaponHitTest(0, 5), IsDeluxe ? 1 : 0);
    }
  }
  // ... but never on the ward cell.
  A().working[ValAttack] = 999;
  T().working[ValDefence] = 0;
  g_BattleState.wardActive = 1;
  g_BattleState.wardCell = Unit(5)->cell = 77;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SeedRandom(seed);
    EXPECT_EQ(WeaponHitTest(0, 5), 0);
  }
  g_BattleState.wardActive = 0;
  T().status = 0;

  // The type-249 target dodges when its first draw is below 10 of 30,
  // before any other test; a great attack hits otherwise. The standard
  // edition gives the type no rule of its own.
  SetTplU16(T(), 0, 249);
  int dodged = 0;
  for (std::uint32_t seed = 1; seed <= 90; ++seed) {
    SeedRandom(seed);
    const int first = Random();
    SeedRandom(seed);
    const int hit = WeaponHitTest(0, 5);
    if (IsStandard) {
      EXPECT_EQ(hit, first % 1000 > 0 ? 1 : 0) << seed;  // the defence draw is 0
    } else if (first % 30 < 10) {
      EXPECT_EQ(hit, 0) << seed;
      ++dodged;
    }
  }
  if (IsDeluxe) {
    EXPECT_GT(dodged, 15);
    EXPECT_LT(dodged, 45);
  }
}

TEST_F(CombatRulesTest, HitRollAgainstTheSpecialFoeAndAnybodyElse) {
  A().working[ValAttack] = 60;
  A().morale = 90;
  T().working[ValDefence] = 40;
  for (const bool special : {false, true}) {
    // The special foe is the scenario's adversary (character 1) by template.
    SetTplU16(*GetCharaUnit(1), 0, special ? 105 : 7);
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      SeedRandom(seed);
      const int attack = Random(), defence = Random();
      const int x = 90 * (attack % 61) / 100;
      const int y = defence % (special ? 81 : 21);
      SeedRandom(seed);
      EXPECT_EQ(WeaponHitTest(0, 5), x > y ? 1 : 0) << "special " << special << " seed " << seed;
    }
  }
}

TEST_F(CombatRulesTest, CriticalByKind) {
  A().working[ValDexterity] = 0;
  A().status = StatusCritical;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SeedRandom(seed);
    EXPECT_EQ(RollCritical(0), 1);  // a party member in critical condition always
  }
  Unit(0)->kind = UnitKindGroup;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    const int expected = Random() % 100 < 30;
    SeedRandom(seed);
    EXPECT_EQ(RollCritical(0), expected);
  }
  A().status = 0;
  A().working[ValDexterity] = 1500;
  EXPECT_EQ(RollCritical(0), 1);  // rand % 1500 < 1500
  Unit(0)->kind = 0;
  EXPECT_EQ(RollCritical(0), 0);
}

TEST_F(CombatRulesTest, StatusRollUsesTheTargetsMorale) {
  SetTplByte(A(), fighter::OnHitProperty, 2);  // poison
  SetTplByte(A(), 45, 10);                      // level 10
  T().morale = 10;                              // almost never resists
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    T().status = 0;
    SeedRandom(seed);
    EXPECT_EQ(InflictStatusOnHit(0, 5), 1) << seed;
    EXPECT_TRUE(T().status & StatusPoisoned);
  }
  // A target with the same property is immune; slot 10 is never touched.
  T().status = 0;
  SetTplByte(T(), fighter::OnHitProperty, 2);
  EXPECT_EQ(InflictStatusOnHit(0, 5), 0);
}

TEST_F(CombatRulesTest, DamageOfZeroStillWakesTheAmbushSleeper) {
  Unit(5)->wakesWhenHit = 1;
  T().status = StatusAsleep;
  T().statusTurns[6] = 1;
  int out = -1;
  EXPECT_EQ(ApplyHpDamage(5, 0, &out), 0);
  EXPECT_EQ(Unit(5)->wakesWhenHit, 0);
  EXPECT_FALSE(T().status & StatusAsleep);
  EXPECT_EQ(ApplyHpDamage(5, 900, &out), 1);
  EXPECT_EQ(T().working[ValHp], 0);

  T().working[ValHp] = 490;
  EXPECT_EQ(RestoreHpOrMp(5, 0, 30, &out), 1);
  EXPECT_EQ(out, 10);
  T().working[ValMp] = 5;
  EXPECT_EQ(ApplyMpDamage(5, 9, &out), 1);
  EXPECT_EQ(out, 5);
  AdjustMorale(5, -500);
  EXPECT_EQ(T().morale, MoraleMin);
}

}  // namespace
