// The rules of magic: usability, cures, raising and lowering, damage.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "battle/spells/SpellRules.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/state/Unit.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

// Must stay below the ten rows the fixture allocates, since Row() indexes the table without a
// check.
constexpr int kSpellItemRow = 5;

// Gives each test a small item table with one row to shape as a spell, and two blank units of
// level 30. Tests write the row in place, so a field keeps its value until it is written again
// within the same test.
class SpellRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocItemTable(&Items, 10);
    for (int i = 0; i < 10; ++i) Items.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
    // The place is global state that casting checks read, so TearDown puts it back to 0 for later
    // tests.
    SetPlaceContext(3);
    std::memset(&caster_, 0, sizeof caster_);
    std::memset(&target_, 0, sizeof target_);
    // The memset leaves 0 in the slots, which is not the mark for empty; -1 is.
    for (int s = 0; s < 5; ++s) caster_.equip[s] = target_.equip[s] = -1;
    SetUnitLevelByte(target_, 30);
    SetUnitLevelByte(caster_, 30);
    // With 0 in this byte the target counts as mindless and sleep can never hold, so the default
    // has to be nonzero.
    SetTplByte(target_, 48, 1);
    target_.morale = 100;
  }
  void TearDown() override {
    FreeItemTable(&Items);
    SetPlaceContext(0);
  }
  ItemRecord& Row() { return Items.Rows[kSpellItemRow]; }
  UnitRecord caster_{};
  UnitRecord target_{};
};

TEST_F(SpellRulesTest, CastingNeedsPlaceStatusCostAndClass) {
  struct Case {
    int place, placeByte, bar, target, costKind, cost, mp, hp, status, classOnly, unitClass, expect;
  } cases[] = {
      {3, 3, 1, 1, 1, 10, 10, 50, 0, 0, 0, 1},     // exactly the MP
      {3, 3, 1, 1, 1, 10, 9, 50, 0, 0, 0, 0},      // one fewer
      {5, 3, 1, 1, 0, 0, 0, 50, 0, 0, 0, 0},       // field-outdoors spell in a dungeon
      {4, 3, 1, 1, 0, 0, 0, 50, 0, 0, 0, 0},       // ... or in battle
      {3, 3, 1, 1, 2, 50, 0, 50, 0, 0, 0, 1},      // HP cost equal to the HP
      {3, 3, 1, 1, 2, 51, 0, 50, 0, 0, 0, 0},
      {3, 3, 1, 1, 0, 0, 0, 50, 1, 0, 0, 0},       // sealed: bar kind 1
      {3, 3, 0, 1, 0, 0, 0, 50, 1, 0, 0, 1},       // sealed: bar kind 0 ignores the seal
      {3, 3, 0, 1, 0, 0, 0, 50, 64, 0, 0, 1},      // asleep, target kind 1: castable
      {3, 3, 0, 2, 0, 0, 0, 50, 64, 0, 0, 0},      // asleep, target kind 2: not
      {3, 3, 7, 2, 1, 99, 0, 50, 128 | 64 | 1, 1, 0, 1},  // other bar kinds test nothing
      {3, 3, 1, 1, 0, 0, 0, 50, 0, 1, 12, 0},      // class 13 only
      {3, 3, 1, 1, 0, 0, 0, 50, 0, 1, 13, 1},
  };
  // Every field a case names is written on each pass, so no case depends on the one before it. The
  // costs are tested at the edge: 10 MP pays for 10 and 9 does not, and a cost of 50 HP may use up
  // all 50.
  for (const Case& c : cases) {
    SetPlaceContext(c.place);
    Row().PlaceOfUse = static_cast<std::uint8_t>(c.placeByte);
    Row().ScrollFlag = static_cast<std::uint8_t>(c.bar);
    Row().TargetClass = static_cast<std::uint8_t>(c.target);
    Row().CostKind = static_cast<std::uint8_t>(c.costKind);
    Row().CostAmount = static_cast<std::uint8_t>(c.cost);
    Row().UseRestriction = static_cast<std::uint8_t>(c.classOnly);
    caster_.working[ValMp] = static_cast<std::uint16_t>(c.mp);
    caster_.working[ValHp] = static_cast<std::uint16_t>(c.hp);
    caster_.status = static_cast<std::uint16_t>(c.status);
    SetTplByte(caster_, tpl::Class, static_cast<std::uint8_t>(c.unitClass));
    EXPECT_EQ(CanCastSpell(kSpellItemRow, &caster_), c.expect) << "place " << c.place << " bar " << c.bar << " mp " << c.mp
                                                      << " status " << c.status << " class " << c.unitClass;
  }
  // Row numbers past the end of the table or below zero are refused with 0.
  EXPECT_EQ(CanCastSpell(400, &caster_), 0);
  EXPECT_EQ(CanCastSpell(-1, &caster_), 0);
}

TEST_F(SpellRulesTest, ScrollsNeedAReadyInstanceWithUsesLeft) {
  Row().PlaceOfUse = 0;
  Row().ScrollFlag = 1;
  // The third argument is the state and the last the number of uses. A use count of 0 does not bar
  // a ready scroll, while a count of 1 allows exactly one use, as the SpendItemUse step shows.
  // State 17 contains the bit of state 1, so having that bit is not enough to be ready.
  const std::int32_t ready = CreateItemInstance(3, kSpellItemRow, 1, 0);
  const std::int32_t usedUp = CreateItemInstance(3, kSpellItemRow, 0, 0);
  const std::int32_t sealed = CreateItemInstance(3, kSpellItemRow, 17, 0);
  const std::int32_t once = CreateItemInstance(3, kSpellItemRow, 1, 1);
  EXPECT_EQ(CanUseScroll(ready, &caster_), 1);
  EXPECT_EQ(CanUseScroll(usedUp, &caster_), 0);
  EXPECT_EQ(CanUseScroll(sealed, &caster_), 0);
  EXPECT_EQ(CanUseScroll(once, &caster_), 1);
  SpendItemUse(once);
  EXPECT_EQ(CanUseScroll(once, &caster_), 0);
  EXPECT_EQ(CanUseScroll(9999, &caster_), 0);
  int kind = -1, amount = -1;
  Row().CostKind = 1;
  Row().CostAmount = 12;
  EXPECT_EQ(GetSpellCost(ready, &kind, &amount, 0), 1);
  EXPECT_EQ(amount, 12);
  // An unknown instance also overwrites the amount with 0, so a caller that ignores the result
  // does not go on with the earlier 12.
  EXPECT_EQ(GetSpellCost(9999, &kind, &amount, 0), 0);
  EXPECT_EQ(amount, 0);
}

// Share of successes over many calls; f must answer 0 or 1 for the mean to be a rate. The draws
// come from the shared generator, so seeding beforehand makes the result repeatable.
double Rate(int tries, const std::function<int()>& f) {
  int n = 0;
  for (int i = 0; i < tries; ++i) n += f();
  return static_cast<double>(n) / tries;
}

TEST_F(SpellRulesTest, CureChanceIsPowerOverTwiceTheLevelAtMostNinetyPercent) {
  // At level 30 the divisor is 60. Power 59 would give about 98 percent and is held at 90, while
  // 29 gives about half. Over 4000 tries the spread of the rate is under 0.01, so a margin of 0.03
  // is wide enough for chance but still catches a wrong formula.
  SeedRandom(7);
  Row().EffectPower = 59;
  EXPECT_NEAR(Rate(4000, [&] { return CureSucceeds(kSpellItemRow, &target_, 1); }), 0.9, 0.03);
  Row().EffectPower = 29;
  EXPECT_NEAR(Rate(4000, [&] { return CureSucceeds(kSpellItemRow, &target_, 1); }), 0.5, 0.03);
  SetUnitLevelByte(target_, 0);  // a damaged level: no division, the cure works
  Row().EffectPower = 0;
  EXPECT_EQ(CureSucceeds(kSpellItemRow, &target_, 1), 1);
}

TEST_F(SpellRulesTest, CuresClearOnlyTheirStatusesAndTheirTurns) {
  Row().EffectPower = 250;
  SetUnitLevelByte(target_, 1);
  struct Case {
    int (*cure)(std::int32_t, UnitRecord*, int);
    int before, after, result;
  } cases[] = {
      {CurePoisonAndParalysis, 2 | 32 | 64, 64, 1},
      {CurePoisonAndParalysis, 64, 64, 0},
      {CureMindStatuses, 64 | 4 | 16 | 8 | 2, 2, 1},
      {CureBinding, 128 | 1, 1, 1},
      {CureAllStatuses, 255, 0, 1},
  };
  // The status is set anew before each try. Power 250 at level 1 reaches the 90 percent cap, so
  // fifty misses in a row are practically impossible; a case that expects 0 has nothing to cure
  // and needs just one try.
  for (const Case& c : cases) {
    int ok = 0;
    for (int tries = 0; tries < 50 && !ok; ++tries) {  // the roll can miss 1 in 10
      target_.status = static_cast<std::uint16_t>(c.before);
      target_.statusTurns[1] = 9;
      ok = c.cure(kSpellItemRow, &target_, 1);
      if (c.result == 0) break;
    }
    EXPECT_EQ(ok, c.result) << c.before;
    EXPECT_EQ(target_.status, c.after) << c.before;
    // Entry 1 counts the turns of status bit 2. When a cure leaves that status in place, as the
    // mind cure does, its count must stay at 9; when the status is cured, the count must go to 0.
    if (c.before & c.after & 2) {
      EXPECT_EQ(target_.statusTurns[1], 9);
    }
    if ((c.before & 2) && !(c.after & 2) && ok) {
      EXPECT_EQ(target_.statusTurns[1], 0);
    }
  }
}

TEST_F(SpellRulesTest, RaisingCapsAt500AndRecomputesAttack) {
  struct Case {
    int before, power, after;
  } cases[] = {{495, 20, 500}, {500, 30, 500}, {100, 30, 130}, {520, 5, 520}};
  // 495 + 20 stops at 500, but 520 stays 520: the cap limits the raise and does not pull down a
  // value already above it.
  for (const Case& c : cases) {
    Row().EffectPower = static_cast<std::uint8_t>(c.power);
    target_.working[ValStrength] = static_cast<std::uint16_t>(c.before);
    RaiseStrength(kSpellItemRow, &target_, 1);
    EXPECT_EQ(target_.working[ValStrength], c.after);
    EXPECT_LE(target_.working[ValAttack], 999);
    EXPECT_LE(target_.working[ValDefence], 999);
  }
  Row().EffectPower = 50;
  // 190 + 50 would be 240; morale has its own ceiling of 200.
  target_.morale = 190;
  RaiseMorale(kSpellItemRow, &target_, 1);
  EXPECT_EQ(target_.morale, 200);
}

TEST_F(SpellRulesTest, LoweringFloorsAt20AndStillAnswersSuccess) {
  // A strong caster against an unprotected target: the roll succeeds 9 in 10.
  caster_.working[ValIntelligence] = 150;
  Row().EffectPower = 50;  // b = (50 + 50) / 2 + 1 = 51
  target_.working[ValIntelligence] = 0;
  struct Case {
    int before, after;
  } cases[] = {{25, 20}, {20, 20}, {15, 15}, {200, 149}};
  // The first 50 in the amount is the caster's intelligence divided by three, 150 / 3. So 200
  // falls by 51 to 149, and 25 stops at the floor of 20. A value already below the floor, 15, is
  // neither lowered nor lifted, and the spell still answers 1.
  for (const Case& c : cases) {
    int ok = 0;
    for (int tries = 0; tries < 50 && !ok; ++tries) {
      target_.working[ValStrength] = static_cast<std::uint16_t>(c.before);
      ok = LowerStrength(kSpellItemRow, 0, 0, &caster_, &target_, 1);
    }
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(target_.working[ValStrength], c.after) << c.before;
  }
  // (450 / 3 + 102) / 2 + 1 = 127: the amount wraps to 2.
  caster_.working[ValIntelligence] = 450;
  Row().EffectPower = 102;
  int amount = 0, ok = 0;
  for (int tries = 0; tries < 50 && !ok; ++tries) ok = StatDownRoll(kSpellItemRow, 0, 0, &caster_, &target_, &amount, 1);
  EXPECT_EQ(amount, 2);
}

TEST_F(SpellRulesTest, FireAgainstAWeakUnitInFireProofArmourIsDoubledThenHalved) {
  // No random part: intelligence 0, power 3 gives B = 2, spread 1 (rand % 1 = 0), D = 0.
  // Power 18: B = 10, D = 2 + rand % 8.
  Row().EffectPower = 18;
  // The same seed goes before each cast, so all of them share one draw and differ only by element
  // and affinity. With D = 2 + rand % 8 the plain damage lies between 2 and 9.
  SeedRandom(11);
  int plain = 0;
  SpellDamageRoll(kSpellItemRow, 1, 0, &caster_, &target_, &plain, 1);
  SetTplByte(target_, tpl::Affinity2, 1);  // weak to fire
  SeedRandom(11);
  int weak = 0;
  SpellDamageRoll(kSpellItemRow, 1, 0, &caster_, &target_, &weak, 1);
  EXPECT_EQ(weak, 2 * plain);
  SetTplByte(target_, tpl::Affinity1, 1);  // and resists fire: halved once
  SeedRandom(11);
  int both = 0;
  SpellDamageRoll(kSpellItemRow, 1, 0, &caster_, &target_, &both, 1);
  // Doubling before halving loses nothing: 7 becomes 14 and then 7 again, where halving first
  // would give 3 and then 6.
  EXPECT_EQ(both, plain);
  // Cold ignores the fire weakness.
  SeedRandom(11);
  int cold = 0;
  SpellDamageRoll(kSpellItemRow, 5, 0, &caster_, &target_, &cold, 1);
  EXPECT_EQ(cold, plain);
  // A base of 1 has no spread and deals nothing, without dividing by zero;
  // its draw is still made, so the draws after it stay where they were.
  Row().EffectPower = 0;
  int none = -1;
  ResetRandomDrawCount();
  EXPECT_EQ(SpellDamageRoll(kSpellItemRow, 7, 1, &caster_, &target_, &none, 1), 0);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(RandomDrawCount(), 1u);
}

TEST_F(SpellRulesTest, BanishWorksOnlyOnClassesEightAndNine) {
  Row().EffectPower = 200;
  SetUnitLevelByte(target_, 1);
  SeedRandom(3);
  // For the other classes the rate must be exactly 0, so not one of 200 tries may succeed, even
  // though this power against level 1 nearly always works on 8 and 9.
  for (int cls : {0, 7, 8, 9, 10}) {
    SetTplByte(target_, tpl::Class, static_cast<std::uint8_t>(cls));
    const double r = Rate(200, [&] { return BanishRoll(kSpellItemRow, &target_, 1); });
    if (cls == 8 || cls == 9) {
      EXPECT_GT(r, 0.9) << cls;
    } else {
      EXPECT_EQ(r, 0.0) << cls;
    }
  }
  Row().EffectPower = 0;  // no power: never, and no division; both draws made
  ResetRandomDrawCount();
  EXPECT_EQ(BanishRoll(kSpellItemRow, &target_, 1), 0);
  EXPECT_EQ(RandomDrawCount(), 2u);
  // As with the cures, a level of 0 must not be divided by: even power 1 succeeds, and the power
  // used is handed back to the caller.
  SetUnitLevelByte(target_, 0);
  Row().EffectPower = 1;
  int power = 0;
  EXPECT_EQ(InsightRoll(kSpellItemRow, &target_, &power, 1), 1);
  EXPECT_EQ(power, 1);
}

TEST_F(SpellRulesTest, MindStatusesNeverHoldOnMindlessOrClassThreeTargets) {
  Row().EffectPower = 250;
  Row().Level = 4;
  target_.working[ValIntelligence] = 1;
  SeedRandom(5);
  // The status is not cleared between tries, so a rate this high also shows that a target already
  // asleep can be put to sleep again and still counts as a success.
  EXPECT_GT(Rate(200, [&] { return CastSleep(kSpellItemRow, &caster_, &target_, 1); }), 0.8);
  EXPECT_TRUE(target_.status & StatusAsleep);
  // The sleep lasts at least as many turns as the spell row's level, 4 here.
  EXPECT_GE(GetStatusTurns(&target_, StatusAsleep), 4);
  SetTplByte(target_, 48, 0);
  EXPECT_EQ(Rate(100, [&] { return StatusSpellRoll(kSpellItemRow, StatusCodeSleep, &caster_, &target_, nullptr, 1); }), 0.0);
  // Sealing does not ask for a mind, so it still works on the target that sleep cannot hold.
  EXPECT_GT(Rate(100, [&] { return StatusSpellRoll(kSpellItemRow, StatusCodeSeal, &caster_, &target_, nullptr, 1); }), 0.8);
  // The byte goes back to 1 so that class 3 alone is what stops panic and charm below.
  SetTplByte(target_, 48, 1);
  SetTplByte(target_, tpl::Class, 3);
  EXPECT_EQ(Rate(100, [&] { return StatusSpellRoll(kSpellItemRow, StatusCodePanic, &caster_, &target_, nullptr, 1); }), 0.0);
  EXPECT_EQ(Rate(100, [&] { return CharmRoll(kSpellItemRow, 0, 0, &caster_, &target_, nullptr, 1); }), 0.0);
}

}  // namespace
