/*
 * Exercises how fighters enter a battle from the party's records and how they leave it again.
 * SetUpBattleUnits fills the battle slots from party slots and character records, so a test writes
 * those first; the commands, the timeline and the removal then work on the slots it filled. Battle
 * state is shared between tests and is reset after each one.
 */
#include <gtest/gtest.h>

#include "world/groups/EncounterGroups.h"
#include "battle/request/BattleRequest.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/setup/UnitSetUp.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/Timeline.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

class UnitSetUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    for (int id : {0, 4, 7}) {
      UnitRecord* u = GetCharaUnit(id);
      // An equipment slot of -1 holds nothing, so no item can influence the set-up.
      for (auto& slot : u->equip) slot = -1;
      SetTplU16(*u, 0, static_cast<std::uint16_t>(10 + id));
    }
    SetPartySlot(0, 0);
    SetPartySlot(1, 4);
    SetPartySlot(2, 7);
  }
  void TearDown() override {
    ResetBattleState();
  }
};

TEST_F(UnitSetUpTest, PartyUnitsTakeTheirStandingOrders) {
  // The blocks go by party slot, while the protected one is named by character number. Character 4
  // sits in slot 1, so the order ends up as guarded == 1, a battle slot.
  GetPartyMemberBlock(0)->stance = StandingOrderGuard;
  GetPartyMemberBlock(0)->protectedChara = 4;
  GetPartyMemberBlock(1)->stance = StandingOrderNone;
  GetPartyMemberBlock(2)->stance = StandingOrderDefend;
  GetCharaUnit(4)->status = StatusCharm;  // no order: the charm stands it by
  SetUpBattleUnits(BattleKindPlain);
  BuildPresentSlotLists();
  SetInitialCommands();
  EXPECT_EQ(Unit(0)->command, CommandGuard);
  EXPECT_EQ(Unit(0)->guarded, 1);
  EXPECT_EQ(Unit(1)->command, CommandStandBy);
  EXPECT_EQ(Unit(1)->commandInForce, CommandStandBy);
  EXPECT_EQ(Unit(2)->command, CommandDefend);
  EXPECT_EQ(Unit(3)->present, 0);
  EXPECT_EQ(Unit(3)->fighter, nullptr);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Unit(k)->kind, UnitKindParty);
    EXPECT_EQ(Unit(k)->inTimeline, 1);
    EXPECT_EQ(Unit(k)->target, NoSlot);
  }
  // A guarded character outside the party guards nobody.
  GetPartyMemberBlock(0)->protectedChara = 30;
  SetUpBattleUnits(BattleKindPlain);
  SetInitialCommands();
  EXPECT_EQ(Unit(0)->guarded, NoSlot);
}

TEST_F(UnitSetUpTest, ForcedCommandsInTheirOrder) {
  SetUpBattleUnits(BattleKindPlain);
  UnitRecord* f = Unit(1)->fighter;
  struct Case {
    int status, flags, expected;
  } cases[] = {
      {StatusDrunk, FlagAlwaysWithdraws, CommandStandBy},
      {0, FlagAlwaysWithdraws | FlagAlwaysDefends, CommandWithdraw},
      {0, FlagAlwaysDefends, CommandDefend},
      {StatusPoisoned, 0, CommandNone},
  };
  // The rows fix the precedence: drunkenness beats the withdraw flag, withdraw beats defend, and a
  // status such as poison forces nothing.
  for (const Case& c : cases) {
    f->status = static_cast<std::uint16_t>(c.status);
    SetTplU16(*f, fighter::FlagWord, static_cast<std::uint16_t>(c.flags));
    EXPECT_EQ(ForcedCommand(1), c.expected) << c.status << "/" << c.flags;
  }
}

TEST_F(UnitSetUpTest, RemovalClearsEveryReferenceAndRetimes) {
  SetUpBattleUnits(BattleKindPlain);
  InitTimeline();
  Unit(0)->target = 2;
  // The target the player named: a unit arriving later in the slot was
  // never named.
  Unit(0)->namedTarget = 2;
  // A reference to slot 0 is the control: removing slot 2 must leave it alone.
  Unit(1)->namedTarget = 0;
  Unit(1)->command = Unit(1)->commandInForce = CommandGuard;
  Unit(1)->guarded = 2;
  // This word does not point at slot 2, yet it is cleared too, because the whole guard order ends
  // with its ward and the guard falls back to standing by.
  Unit(1)->guardWord2 = 0;
  Unit(0)->charmedBy = 2;
  Unit(0)->fighter->status = StatusCharm;
  ClearUnitPresence(2);
  RemoveUnitFromBattle(2);
  EXPECT_EQ(Unit(0)->target, NoSlot);
  EXPECT_EQ(Unit(0)->namedTarget, NoSlot);
  EXPECT_EQ(Unit(1)->namedTarget, 0);
  EXPECT_EQ(Unit(1)->guarded, NoSlot);
  EXPECT_EQ(Unit(1)->guardWord2, NoSlot);
  EXPECT_EQ(Unit(1)->command, CommandStandBy);
  EXPECT_EQ(Unit(0)->charmedBy, NoSlot);
  // The charm ends with the charmer: the status bit in the fighter's record goes as well as the
  // slot reference.
  EXPECT_FALSE(Unit(0)->fighter->status & StatusCharm);
  EXPECT_EQ(g_BattleState.timeline[2].base, 0);
}

TEST_F(UnitSetUpTest, TransformAtLevelZeroDrawsWithoutDividing) {
  SetUpBattleUnits(BattleKindPlain);
  UnitRecord* f = Unit(0)->fighter;
  SetTplByte(*f, fighter::Ability, 6);
  SetUnitLevelByte(*f, 0);
  Unit(0)->turnsTaken = 5;  // needs more than 30 - 0 turns
  // Both calls answer 0, so only the number of draws shows how far each got: one when the turns
  // are too few, two when the half-chance roll is reached. Changing the count would shift every
  // later random result.
  ResetRandomDrawCount();
  EXPECT_EQ(TransformUnit(0), 0);
  EXPECT_EQ(RandomDrawCount(), 1u);
  // Enough turns: the half-chance roll follows; with no group met a passing
  // roll still finds no monster to become.
  Unit(0)->turnsTaken = 31;
  ResetRandomDrawCount();
  EXPECT_EQ(TransformUnit(0), 0);
  EXPECT_EQ(RandomDrawCount(), 2u);
}

}  // namespace
