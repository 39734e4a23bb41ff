/*
 * Checks how a computer-controlled unit picks its target, with unit 5 facing a party placed at
 * known distances. Each test arranges positions and fighter values, calls a selection function and
 * reads the choice from the unit's target field. The case table covers the choices with a fixed
 * outcome; the later tests cover random picks and a target that is already set.
 */
#include "battle/BattleFixture.h"
#include "battle/target/TargetSelection.h"

namespace {

class TargetSelectionTest : public BattleFixture {
 protected:
  // Group unit 5 at (8, 8); the party around it: slot 1 nearest, slots 2
  // and 3 tied behind it, slot 4 far away.
  void SetUpField() {
    Put(5, 8, 8);
    Put(1, 8, 10);
    Put(2, 8, 12);
    Put(3, 4, 8);
    Put(4, 0, 0);
    // High enough to keep the random choice out; with 0 the unit draws at random and the table's
    // fixed answers would not hold.
    for (int k : {1, 2, 3, 4, 5}) Fighter(k)->working[ValIntelligence] = 100;
  }
};

TEST_F(TargetSelectionTest, StrategiesInTheirOrder) {
  struct Case {
    const char* name;
    int traits46, traits47;
    void (*arrange)(TargetSelectionTest&);
    int expected;
  };
  const Case cases[] = {
      {"nearest", 0, 0, [](TargetSelectionTest&) {}, 1},
      {"nearest tie goes to the lower slot", 0, 0, [](TargetSelectionTest&) { Unit(1)->present = 0; }, 2},
      {"weakest", 0, 4, [](TargetSelectionTest& t) { t.Fighter(4)->working[ValHp] = 5; }, 4},
      {"other sex", 0, 8,
       [](TargetSelectionTest& t) {
         // Slot 1 is nearer and slot 2 wins the distance tie, so slot 3 can be chosen only for its
         // differing value.
         t.Fighter(5)->templ[tpl::Sex] = 2;
         t.Fighter(3)->templ[tpl::Sex] = 3;
       },
       3},
      {"caster", 64, 0, [](TargetSelectionTest& t) { t.Fighter(2)->working[ValMp] = 40; }, 2},
      {"caster needs bit 8 clear", 64 | 8, 0, [](TargetSelectionTest& t) { t.Fighter(2)->working[ValMp] = 40; }, 1},
      {"hated type", 2, 1,
       [](TargetSelectionTest& t) {
         SetTplU16(*t.Fighter(5), tpl::Rival, 77);
         SetTplU16(*t.Fighter(4), tpl::Number, 77);
       },
       4},
      {"defender", 0, 3, [](TargetSelectionTest&) { Unit(3)->command = CommandDefend; }, 3},
      {"an ally next to it is no target", 0, 0, [](TargetSelectionTest& t) { t.Put(10, 8, 9); }, 1},
      {"nor a defending ally", 0, 3,
       [](TargetSelectionTest& t) {
         t.Put(11, 8, 9)->command = CommandDefend;
         Unit(3)->command = CommandDefend;
       },
       3},
      {"flyer goes for the grounded", 0, 0,
       [](TargetSelectionTest& t) {
         // Slot 1 shares the attribute and is passed over though nearest; slots 2 and 3 tie at
         // four cells, and the lower slot wins.
         t.Fighter(5)->templ[tpl::Attribute] = 1;
         t.Fighter(1)->templ[tpl::Attribute] = 1;
       },
       2},
      {"scene actor takes the last of modes 1 and 2", 0, 0,
       [](TargetSelectionTest& t) {
         t.Put(6, 1, 1)->eventMode = 1;
         t.Put(8, 2, 2)->eventMode = 2;
         Unit(5)->eventMode = 5;
       },
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the battle for each case, so nothing an earlier one arranged carries over.
    TearDown();
    SetUp();
    SetUpField();
    Fighter(5)->templ[tpl::Personality] = static_cast<std::uint8_t>(c.traits46);
    Fighter(5)->templ[tpl::Personality2] = static_cast<std::uint8_t>(c.traits47);
    SetTplU16(*Fighter(5), tpl::Rival, 0xffff);
    // Runs after the defaults because a case may override them, as the hated type does with Rival.
    c.arrange(*this);
    SelectAiTarget(5);
    EXPECT_EQ(Unit(5)->target, c.expected);
  }
}

TEST_F(TargetSelectionTest, DullUnitsStrikeAtRandomAtTheOtherSide) {
  SetUpField();
  Fighter(5)->working[ValIntelligence] = 0;
  Unit(1)->present = 0;
  for (int i = 0; i < 40; ++i) {
    // Cleared before each draw, so an old result cannot pass for a new one.
    Unit(5)->target = NoSlot;
    SelectAiTarget(5);
    EXPECT_TRUE(Unit(5)->target >= 2 && Unit(5)->target <= 4) << Unit(5)->target;
  }
}

TEST_F(TargetSelectionTest, ExistingTargetsStayAndNobodyLeavesTheTargetAlone) {
  SetUpField();
  Unit(5)->target = 4;
  EnsureAiTarget(5);
  EXPECT_EQ(Unit(5)->target, 4);
  // With nobody present there is nothing to draw, and the pick leaves the old target 4 in place.
  for (int k = 0; k < BattleSlotCount; ++k) Unit(k)->present = 0;
  PickRandomTarget(5);
  EXPECT_EQ(Unit(5)->target, 4);
  Unit(5)->present = 1;
  Put(12, 1, 1);  // an ally is never drawn
  for (int i = 0; i < 20; ++i) {
    // Unlike the dull unit's choice above, this draw is not limited to the other side.
    PickRandomTarget(5);  // only itself is left
    EXPECT_EQ(Unit(5)->target, 5);
  }
}

}  // namespace
