// The spell and scroll choice: the table of the disposition bits, the rule
// order of the eight tables, collecting (castable, once per row, no doubles
// or summons for monsters), ties, the roll, and the order written.

#include <gtest/gtest.h>

#include <vector>

#include "AiFixture.h"
#include "battle/ai/AiEvaluators.h"
#include "battle/ai/AiRuleTables.h"
#include "world/items/ItemInstance.h"

namespace {

class AutoActionTest : public AiFixture {
 protected:
  // Slot 5 against the party member in slot 0, both at full HP and MP.
  void TwoSides() {
    PutUnit(0, 2, 2);
    PutUnit(5, 8, 8);
    Unit(5)->target = 0;
    Unit(0)->target = 5;
  }
  std::vector<int> CandidateCodes() {
    std::vector<int> codes;
    for (int i = 0; GetAiCandidate(i) != nullptr; ++i) codes.push_back(GetAiCandidate(i)->code);
    return codes;
  }
  // The rule index of a class in a table.
  static int RuleOf(int table, int cls) {
    for (int r = 0; r < AiRulesPerTable; ++r)
      if (GetAiRule(table, r)->effectClass == cls) return r;
    return -1;
  }
};

TEST_F(AutoActionTest, TheThreeDispositionBitsSelectTheTable) {
  struct Case {
    int traits46, traits47, table;
  } cases[] = {
      {0x08, 1, 0}, {0x18, 1, 1}, {0x00, 1, 2}, {0x10, 1, 3},
      {0x08, 0, 4}, {0x18, 0, 5}, {0x00, 0, 6}, {0x10, 0, 7},
      {0xE7, 0xFE, 6},  // the other bits play no part
  };
  PutUnit(5, 1, 1);
  for (const Case& c : cases) {
    SetTraits(5, c.traits46, c.traits47);
    EXPECT_EQ(SelectRuleTable(Unit(5)->fighter), c.table) << std::hex << c.traits46 << " " << c.traits47;
  }
}

TEST_F(AutoActionTest, TablesHoldTheirRulesInOrder) {
  const int order[AiTableCount][AiRulesPerTable] = {
      {0xA0, 0xB0, 0x30, 0x50, 0x90, 0x40, 0x70, 0x60, 0x80, 0x20, 0x00, 0x10},
      {0x30, 0x90, 0x50, 0x80, 0x70, 0x60, 0x40, 0xB0, 0xA0, 0x20, 0x00, 0x10},
      {0xA0, 0xB0, 0x30, 0x50, 0x90, 0x40, 0x70, 0x60, 0x80, 0x20, 0x00, 0x10},
      {0x30, 0x90, 0x50, 0x80, 0x70, 0x60, 0x40, 0xB0, 0xA0, 0x20, 0x00, 0x10},
      {0x70, 0x60, 0x80, 0x30, 0x50, 0x90, 0x00, 0x20, 0x40, 0x10, 0xB0, 0xA0},
      {0x00, 0x20, 0x70, 0x60, 0x80, 0x10, 0x50, 0x30, 0x40, 0x90, 0xB0, 0xA0},
      {0x50, 0x90, 0x30, 0x70, 0x60, 0x80, 0x00, 0x20, 0x40, 0x10, 0xB0, 0xA0},
      {0x00, 0x20, 0x70, 0x60, 0x80, 0x10, 0x50, 0x30, 0x40, 0x90, 0xB0, 0xA0},
  };
  for (int t = 0; t < AiTableCount; ++t)
    for (int r = 0; r < AiRulesPerTable; ++r) {
      const AiRule* rule = GetAiRule(t, r);
      ASSERT_NE(rule, nullptr);
      EXPECT_EQ(rule->effectClass, order[t][r]) << "table " << t << " rule " << r;
      EXPECT_EQ(rule->second, t < 4 ? 0 : 1);
      ASSERT_NE(rule->evaluator, nullptr);
    }
  // A few evaluators by table.
  EXPECT_EQ(GetAiRule(0, 0)->evaluator, &ScoreGroupAttackA);
  EXPECT_EQ(GetAiRule(2, 0)->evaluator, &ScoreGroupAttackB);
  EXPECT_EQ(GetAiRule(4, 11)->evaluator, &ScoreGroupAttackE);
  EXPECT_EQ(GetAiRule(5, 11)->evaluator, &ScoreGroupAttackC);
  EXPECT_EQ(GetAiRule(6, 11)->evaluator, &ScoreGroupAttackD);
  EXPECT_EQ(GetAiRule(7, 11)->evaluator, &ScoreGroupAttackC);
  EXPECT_EQ(GetAiRule(7, 0)->evaluator, &ScoreHealC);
  EXPECT_EQ(GetAiRule(3, 0)->evaluator, &ScoreDrainHpB);
  EXPECT_EQ(GetAiRule(6, 3)->evaluator, &ScoreResistBuffC);
  EXPECT_EQ(GetAiRule(8, 0), nullptr);
  EXPECT_EQ(GetAiRule(0, 12), nullptr);
}

TEST_F(AutoActionTest, ASpellHeldTwiceIsOfferedOnce) {
  TwoSides();
  SetRow(airow::Fire, 1, 4);
  GiveSpells(5, {airow::Fire, airow::Fire, airow::Fire});
  const int table = 6;  // no bits: single attacks score 10 at full MP
  ASSERT_TRUE(CollectAiCandidates(5, table, RuleOf(table, 0xB0)));
  EXPECT_EQ(CandidateCodes().size(), 1u);
  EXPECT_EQ(GetAiCandidate(0)->slot, 0);
  // A scroll of the same row beside the spell: still once.
  ClearAiCandidates();
  const std::int32_t serial = CreateItemInstance(ItemKindScroll, airow::Fire, ItemStateReady, 2);
  Unit(5)->fighter->slot16[1] = -1;
  Unit(5)->fighter->slot16[2] = -1;
  Unit(5)->fighter->slot16[3] = serial;
  ASSERT_TRUE(CollectAiCandidates(5, table, RuleOf(table, 0xB0)));
  EXPECT_EQ(CandidateCodes().size(), 1u);
}

TEST_F(AutoActionTest, MonstersAndAlliesNeverDoubleOrSummon) {
  PutUnit(0, 1, 1);
  PutUnit(1, 1, 2);
  PutUnit(2, 1, 3);
  PutUnit(5, 8, 8);
  PutUnit(6, 8, 9);
  PutUnit(7, 8, 10);
  PutUnit(10, 3, 3);
  Unit(10)->active = 0;
  Unit(5)->target = 0;
  Unit(10)->target = 5;
  Unit(0)->target = 5;
  SetRow(airow::Double, 15, 2);
  for (int r : {airow::Summon20, airow::Summon21, airow::Summon22, airow::Summon23}) SetRow(r, 20 + (r - 57), 0);
  SetRow(airow::RandomSummon, 74, 0);
  const std::vector<int> rows = {airow::Double, airow::Summon20, airow::RandomSummon};
  for (int table = 0; table < AiTableCount; ++table) {
    const int rule = RuleOf(table, 0x80);
    for (int k : {5, 10}) {
      GiveSpells(k, {rows[0], rows[1], rows[2]});
      ClearAiCandidates();
      EXPECT_EQ(CollectAiCandidates(k, table, rule), 0) << "table " << table << " slot " << k;
    }
  }
  // A party member of table 2 (its SupportB scores them with three foes and
  // a free ally slot) is offered all three.
  GiveSpells(0, {rows[0], rows[1], rows[2]});
  ClearAiCandidates();
  ASSERT_TRUE(CollectAiCandidates(0, 2, RuleOf(2, 0x80)));
  EXPECT_EQ(CandidateCodes(), (std::vector<int>{0x8C, 0xC3, 0xC4}));
}

TEST_F(AutoActionTest, OnlyCastableRowsOfTheRuleClassAreCollected) {
  TwoSides();
  SetRow(airow::Fire, 1, 4);
  SetRow(airow::Cold, 5, 4);
  SetRow(airow::FireGroup, 2, 5);
  GiveSpells(5, {airow::Fire, airow::Cold, airow::FireGroup});
  Row(airow::Cold).CostKind = 1;
  Row(airow::Cold).CostAmount = 101;  // more MP than the caster has
  ASSERT_TRUE(CollectAiCandidates(5, 6, RuleOf(6, 0xB0)));
  EXPECT_EQ(CandidateCodes(), (std::vector<int>{0xB0}));
  // A sealed caster may cast nothing of status bar kind 1.
  Unit(5)->fighter->status = 1;
  ClearAiCandidates();
  EXPECT_EQ(CollectAiCandidates(5, 6, RuleOf(6, 0xB0)), 0);
  // A used-up scroll, a sealed one and an unknown serial are never offered.
  Unit(5)->fighter->status = 0;
  GiveSpells(5, {-1, -1, -1});
  const std::int32_t used = CreateItemInstance(ItemKindScroll, airow::Fire, ItemStateReady, 1);
  SpendItemUse(used);
  const std::int32_t usedUp = CreateItemInstance(ItemKindScroll, airow::Cold, ItemStateUsedUp, 0);
  const std::int32_t sealed = CreateItemInstance(ItemKindScroll, airow::Plain, ItemStateSealed, 0);
  SetRow(airow::Plain, 7, 4);
  Unit(5)->fighter->slot16[3] = used;
  Unit(5)->fighter->slot16[4] = usedUp;
  Unit(5)->fighter->slot16[5] = sealed;
  Unit(5)->fighter->slot16[6] = 987654;
  ClearAiCandidates();
  EXPECT_EQ(CollectAiCandidates(5, 6, RuleOf(6, 0xB0)), 0);
}

TEST_F(AutoActionTest, TiesGoToPowerThenToThePreferenceLists) {
  TwoSides();
  PutUnit(1, 2, 3);
  PutUnit(2, 2, 4);
  Unit(5)->target = 0;
  // Same code, same score: the higher power, the earlier on equal power.
  SetRow(airow::Fire, 1, 4, 10);
  SetRow(airow::Fire + 1, 1, 4, 30);
  SetRow(airow::Fire + 2, 1, 4, 30);
  GiveSpells(5, {airow::Fire, airow::Fire + 1, airow::Fire + 2});
  SetTraits(5, 0, 0);
  ASSERT_TRUE(CollectAiCandidates(5, 6, RuleOf(6, 0xB0)));
  ASSERT_EQ(CandidateCodes().size(), 3u);
  EXPECT_EQ(PickBestCandidate(5, 6, RuleOf(6, 0xB0)), 1);

  // Codes A0 and A2 at equal scores: the earlier list ([A0]) wins.
  SetRow(airow::FireGroup, 8, 5);
  SetRow(airow::ColdGroup, 8, 5);
  GiveSpells(5, {airow::ColdGroup, airow::FireGroup, -1});
  SetTraits(5, 0x08, 1);  // table 0
  ClearAiCandidates();
  ASSERT_TRUE(CollectAiCandidates(5, 0, 0));
  ASSERT_EQ(CandidateCodes(), (std::vector<int>{0xA2, 0xA0}));
  ASSERT_EQ(GetAiCandidate(0)->score, GetAiCandidate(1)->score);
  EXPECT_EQ(PickBestCandidate(5, 0, 0), 1);

  // Codes 51 and 55 share the last status list [55 56 57 58 51]: read
  // forward 55 wins, read backward (bit A) 51 wins.
  SetRow(airow::BindingGroup, 29, 5);
  SetRow(airow::Panic, 29, 5);
  GiveSpells(5, {airow::BindingGroup, airow::Panic, -1});
  for (auto [traits47, table, winner] : {std::tuple{1, 0, 0x51}, std::tuple{0, 4, 0x55}}) {
    SetTraits(5, 0x08, traits47);
    ClearAiCandidates();
    const int rule = RuleOf(table, 0x50);
    ASSERT_TRUE(CollectAiCandidates(5, table, rule)) << table;
    ASSERT_EQ(CandidateCodes().size(), 2u);
    ASSERT_EQ(GetAiCandidate(0)->score, GetAiCandidate(1)->score);
    EXPECT_EQ(GetAiCandidate(PickBestCandidate(5, table, rule))->code, winner) << table;
  }
  // A code in no list against one in a list: the listed one; a higher score
  // always wins.
  SetRow(airow::Panic, 29, 5);
  SetRow(airow::Seal, 25, 4);
  GiveSpells(5, {airow::Seal, airow::Panic, -1});
  SetTraits(5, 0x08, 1);
  ClearAiCandidates();
  ASSERT_TRUE(CollectAiCandidates(5, 0, RuleOf(0, 0x50)));
  ASSERT_EQ(CandidateCodes().size(), 2u);
  EXPECT_EQ(GetAiCandidate(PickBestCandidate(5, 0, RuleOf(0, 0x50)))->code,
            GetAiCandidate(0)->score > GetAiCandidate(1)->score ? 0x52 : 0x55);
}

TEST_F(AutoActionTest, AScoreOfOneHundredAlwaysPasses) {
  TwoSides();
  SetRow(airow::CurePoison, 47, 1);
  GiveSpells(5, {airow::CurePoison, -1, -1});
  Unit(5)->fighter->status = 2;  // poisoned: ScoreCureA gives 100
  SetTraits(5, 0x08, 1);
  for (int seed = 1; seed <= 300; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    Unit(5)->magic = UnitOrder{};
    ASSERT_EQ(ChooseAutoAction(5), 1) << seed;
    EXPECT_EQ(Unit(5)->magic.category, 0x20);
    EXPECT_EQ(Unit(5)->magic.number, 0);
    EXPECT_EQ(Unit(5)->magic.firstTarget, 5);
    EXPECT_EQ(Unit(5)->magic.secondTarget, NoSlot);
    EXPECT_EQ(Unit(5)->magic.extra, 0);
    EXPECT_EQ(CandidateCodes().size(), 0u);
  }
}

TEST_F(AutoActionTest, AFailedRollTriesTheNextRule) {
  TwoSides();
  // Table 6: status (rule 1) before single attacks (rule 11). A binding of
  // target kind 4 on a foe without status scores 10 at full MP, a plain fire
  // arrow 10.
  SetRow(airow::Binding, 24, 4);
  SetRow(airow::Fire, 1, 4);
  GiveSpells(5, {airow::Fire, airow::Binding, -1});
  int binding = 0, fire = 0, none = 0;
  for (int seed = 1; seed <= 2000; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    if (!ChooseAutoAction(5)) {
      ++none;
      continue;
    }
    (Unit(5)->magic.category == 0x50 ? binding : fire) += 1;
    EXPECT_EQ(Unit(5)->magic.number, Unit(5)->magic.category == 0x50 ? 1 : 0);
    EXPECT_EQ(Unit(5)->magic.firstTarget, 0);
  }
  // 10 % binding; of the rest 10 % fire; the rest nothing.
  EXPECT_NEAR(binding / 2000.0, 0.10, 0.03);
  EXPECT_NEAR(fire / 2000.0, 0.09, 0.03);
  EXPECT_NEAR(none / 2000.0, 0.81, 0.03);
}

TEST_F(AutoActionTest, NothingToChooseLeavesTheOrderAndDrawsNothing) {
  TwoSides();
  GiveSpells(5, {-1, -1, -1});
  Unit(5)->magic.category = 0x33;
  SeedRandom(9);
  const std::uint32_t before = RandomState();
  EXPECT_EQ(ChooseAutoAction(5), 0);
  EXPECT_EQ(RandomState(), before);
  EXPECT_EQ(Unit(5)->magic.category, 0x33);
  EXPECT_EQ(ChooseAutoAction(NoSlot), 0);
  EXPECT_EQ(ChooseAutoAction(3), 0);  // an empty slot
}

}  // namespace
