// The stand-off: a long stretch in which the battle made no progress (no
// unit fell, left or was brought lower than before) ends the two holds that
// could last for ever. The sleepers of an ambush, held asleep from turn to
// turn until something hurts them, wake (a leader boxed in by sleepers,
// whose foe cannot reach him, does not stand there for ever); and a unit
// withdrawing with no edge it can reach stops trying. A far longer stretch
// ends the battle undecided.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/rules/CombatRules.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/FighterValues.h"
#include "battle/move/Escape.h"
#include "battle/request/BattleRequest.h"
#include "battle/turn/BattleTurn.h"
#include "battle/turn/Timeline.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Unit.h"
#include "world/tables/PlaceContexts.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/WeaponTable.h"

namespace {

constexpr int AsleepIndex = 6;  // status 64's turn count

class StandOffTest : public BattleFixture {
 protected:
  // The leader at (8, 7) boxed in by the four members, all asleep until
  // hurt; the foe two cells east of the leader.
  void BoxedInLeader() {
    Put(0, 8, 7);
    Put(1, 7, 7);
    Put(2, 8, 6);
    Put(3, 9, 7);
    Put(4, 8, 8);
    for (int k = 0; k < FirstGroupSlot; ++k) Sleep(k);
    Put(5, 10, 7)->target = 0;
  }
  // Asleep for this one turn and held asleep until hurt, as the ambush's
  // opening and each of its turns leave a sleeper.
  void Sleep(int k) {
    Unit(k)->wakesWhenHit = 1;
    Fighter(k)->status |= StatusAsleep;
    Fighter(k)->statusTurns[AsleepIndex] = 1;
  }
  bool Asleep(int k) { return (Fighter(k)->status & StatusAsleep) != 0; }
};

TEST_F(StandOffTest, ASleeperIsHeldUntilTheBattleHasStoodStillForLong) {
  BoxedInLeader();
  struct Case {
    const char* what;
    int turnsBegun, lastHarm;
    bool wakes;
  };
  const Case cases[] = {
      {"the battle just began", 1, 0, false},
      {"one turn short of the quiet stretch", StandOffTurns - 1, 0, false},
      {"the whole quiet stretch", StandOffTurns, 0, true},
      {"hurt a while ago", 1000, 1000 - StandOffTurns + 1, false},
      {"quiet since that hurt", 1000, 1000 - StandOffTurns, true},
  };
  for (const Case& c : cases) {
    Sleep(1);
    g_BattleState.turnsBegun = c.turnsBegun;
    g_BattleState.lastProgressTurn = c.lastHarm;
    EXPECT_EQ(StatusTurnStart(1), c.wakes ? 1 : 0) << c.what;
    EXPECT_EQ(Asleep(1), !c.wakes) << c.what;
    EXPECT_EQ(Unit(1)->wakesWhenHit, c.wakes ? 0 : 1) << c.what;
  }
}

// Progress starts the quiet stretch again: a unit brought lower than it has
// been yet in this battle, or a unit gone from the field. Harm that only
// takes back what was regrown, and a blow that does no damage, are none
// (though the blow wakes the sleeper it strikes).
TEST_F(StandOffTest, OnlyADeeperWoundOrAUnitGoneIsProgress) {
  BoxedInLeader();
  struct Step {
    const char* what;
    int turn;
    int damage;  // to the foe (slot 5, 90 HP); -n: n regrown first
    bool progress;
  };
  const Step steps[] = {
      {"a blow that does no damage", 10, 0, false},
      {"the first wound", 20, 3, true},
      {"regrown, then hurt as deep again", 30, -3, false},
      {"regrown, then hurt deeper", 40, -3, true},
      {"hurt deeper without regrowing", 50, 1, true},
  };
  for (const Step& s : steps) {
    const int before = g_BattleState.lastProgressTurn;
    g_BattleState.turnsBegun = s.turn;
    int out = 0;
    if (s.damage < 0) {
      Fighter(5)->working[ValHp] = static_cast<std::uint16_t>(Fighter(5)->working[ValHp] - s.damage);
      ApplyHpDamage(5, s.progress ? -s.damage + 1 : -s.damage, &out);
    } else {
      ApplyHpDamage(5, s.damage, &out);
    }
    EXPECT_EQ(g_BattleState.lastProgressTurn, s.progress ? s.turn : before) << s.what;
  }
  EXPECT_EQ(FighterHp(*Fighter(5)), 85);
  // A unit leaving the field is progress, whatever its hit points.
  g_BattleState.turnsBegun = 60;
  ClearUnitPresence(4);
  EXPECT_EQ(g_BattleState.lastProgressTurn, 60);

  // The sleepers stay held until the stretch after the last progress ends.
  g_BattleState.turnsBegun = 60 + StandOffTurns - 1;
  EXPECT_EQ(StatusTurnStart(2), 0);
  EXPECT_TRUE(Asleep(2));
  g_BattleState.turnsBegun = 60 + StandOffTurns;
  EXPECT_EQ(StatusTurnStart(2), 1);
  EXPECT_FALSE(Asleep(2));
}

// Every hit point lost counts, however it is lost: an attack's HP cost and
// its recoil, paid by the attacker, and the toll a leeching companion takes
// from the leader; as with wounds, only what goes deeper than before. Each
// battle counts from its own start: a unit comes into it with the wound it
// carries (a map scene's second battle), and only a wound deeper than that
// moves the battle on.
TEST_F(StandOffTest, EveryHitPointLostCountsFromWhatAUnitBroughtIntoTheBattle) {
  AllocWeaponTable(&Weapons, WeaponCount);
  SetEffectContext(SituationFieldDungeon);
  constexpr int Row = 40, HpCost = 26, Recoil = 28, LeechType = 190;
  WeaponRecord& w = Weapons.Rows[Row];
  w.RowNumber = Row;
  w.SituationClass = 1;  // counts everywhere
  w.Effects[0] = {HpCost, 3};
  w.Effects[1] = {Recoil, 2};
  Put(0, 8, 7);
  Put(1, 7, 7);
  Put(5, 9, 7);
  Fighter(5)->equip[0] = CreateItemInstance(ItemKindWeapon, Row, ItemStateEquipment, 0);
  SetTplU16(*Fighter(1), tpl::Number, LeechType);
  Fighter(1)->working[ValHp] = 80;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool progress;
  };
  int hp = 0, mp = 0;
  const Step steps[] = {
      {"the cost and recoil of a blow that hit", [&] { PayAttackCosts(5, 1, &hp, &mp); }, true},
      {"the same again, regrown first",
       [&] {
         Fighter(5)->working[ValHp] = 90;
         PayAttackCosts(5, 1, &hp, &mp);
       },
       false},
      {"the leech's toll from the leader", [&] { TurnRegeneration(1); }, true},
      {"the toll again, regrown first",
       [&] {
         Fighter(0)->working[ValHp] = 90;
         Fighter(1)->working[ValHp] = 80;
         TurnRegeneration(1);
       },
       false},
      {"the next battle: the foe comes in with 50 of 90, regrows to 55 and is hurt to 50 again",
       [&] {
         Fighter(5)->working[ValHp] = 55;
         int out = 0;
         ApplyHpDamage(5, 5, &out);
       },
       false},
      {"then to 49", [&] {
         int out = 0;
         ApplyHpDamage(5, 1, &out);
       },
       true},
  };
  int turn = 100;
  for (const Step& step : steps) {
    turn += 10;
    g_BattleState.turnsBegun = turn;
    if (std::string(step.what).rfind("the next battle", 0) == 0) {
      // A deeper wound of an earlier battle of the scene is no measure here.
      Unit(5)->mostHpLost = 80;
      Fighter(5)->working[ValHp] = 50;
      StartProgressCount();
      EXPECT_EQ(g_BattleState.lastProgressTurn, turn);
      EXPECT_EQ(g_BattleState.brokenOff, 0);
    }
    const int before = g_BattleState.lastProgressTurn;
    step.act();
    EXPECT_EQ(g_BattleState.lastProgressTurn, step.progress ? turn : before) << step.what;
  }
  EXPECT_EQ(FighterHp(*Fighter(5)), 49);
  FreeWeaponTable(&Weapons);
}

// A sleeper put to sleep for longer (a spell, a drink) sleeps its turns out
// after the stretch; only the hold ends.
TEST_F(StandOffTest, TheQuietStretchEndsOnlyTheHold) {
  BoxedInLeader();
  Fighter(3)->statusTurns[AsleepIndex] = 3;
  g_BattleState.turnsBegun = StandOffTurns;
  EXPECT_EQ(StatusTurnStart(3), 0);
  EXPECT_TRUE(Asleep(3));
  EXPECT_EQ(Unit(3)->wakesWhenHit, 0);
  EXPECT_EQ(StatusTurnStart(3), 0);
  EXPECT_EQ(StatusTurnStart(3), 1);
  EXPECT_FALSE(Asleep(3));
}

// A unit withdrawing from a field whose edges are all shut walks nowhere;
// in a stand-off it stands by instead. One that still has a way out goes on.
TEST_F(StandOffTest, AWithdrawalGoingNowhereEndsInAStandOff) {
  struct Case {
    const char* what;
    bool exitsOpen;
    int quiet;
    int command;
  };
  const Case cases[] = {
      {"no way out, hurt lately", false, StandOffTurns - 1, CommandWithdraw},
      {"no way out, a stand-off", false, StandOffTurns, CommandStandBy},
      {"a way out, a stand-off", true, StandOffTurns, CommandWithdraw},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int s = 0; s < ExitSideCount; ++s) g_BattleGrid.exits[s] = c.exitsOpen ? 1 : 0;
    BattleUnit* u = Put(5, 8, 8);
    u->command = u->commandInForce = CommandWithdraw;
    u->leftBySide = NoEscapeEdge;
    g_BattleState.turnsBegun = 500;
    g_BattleState.lastProgressTurn = 500 - c.quiet;
    RunCommand(5);
    EXPECT_EQ(u->command, c.command) << c.what;
    EXPECT_EQ(u->commandInForce, c.command) << c.what;
    EXPECT_EQ(u->cell != CellOf(8, 8), c.exitsOpen) << c.what;
    TearDown();
  }
  SetUp();
}

// Long after the stand-off, the battle having made no progress all the
// while, nobody can win it: it ends at that turn, undecided. The group stays
// on the field (it neither fell nor left), the outcome is the one a
// withdrawal gives, and the player is told. One turn earlier it goes on.
TEST_F(StandOffTest, ABattleThatMakesNoProgressIsBrokenOff) {
  static std::vector<int> posted;
  for (const bool deadlock : {false, true}) {
    SetUp();
    posted.clear();
    SetBattleMessageObserver([](const BattleMessage& m) { posted.push_back(m.kind); });
    BoxedInLeader();
    for (int k = 0; k <= 5; ++k) Unit(k)->inTimeline = 1;
    InitTimeline();
    g_BattleState.turnsBegun = DeadlockTurns - (deadlock ? 1 : 2);  // the turn begins one more
    g_BattleState.lastProgressTurn = 0;
    std::uint8_t outcome = 255;
    EXPECT_EQ(UnitTurn(&outcome), deadlock ? 1 : 0) << deadlock;
    SetBattleMessageObserver(nullptr);
    EXPECT_FALSE(IsSlotEmpty(5)) << deadlock;
    EXPECT_EQ(g_BattleState.brokenOff, deadlock ? 1 : 0);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), MsgBrokenOff), deadlock ? 1 : 0);
    if (deadlock) {
      EXPECT_EQ(outcome, OutcomeFled);
      EXPECT_TRUE(g_BattleState.fallen.empty());
      EXPECT_TRUE(g_BattleState.leftField.empty());
    }
    TearDown();
  }
  SetUp();
}

// A withdrawer whose way out by its edge is blocked for a turn by another
// unit does not move that turn; with another open edge it can reach, a
// stand-off leaves its order alone and it leaves by its edge after all.
TEST_F(StandOffTest, AWayOutBlockedForOneTurnKeepsTheWithdrawal) {
  // The west and east edges are open; of the west cells only (0, 8) is not
  // walled.
  for (int s = 0; s < ExitSideCount; ++s) g_BattleGrid.exits[s] = s == EscapeWest || s == EscapeEast ? 1 : 0;
  for (int row = 0; row < GridSide; ++row)
    if (row != 8) Wall(0, row);
  BattleUnit* u = Put(5, 1, 8);
  u->command = u->commandInForce = CommandWithdraw;
  u->leftBySide = EscapeWest;
  Put(6, 0, 8);  // in the way this turn
  g_BattleState.turnsBegun = 500;
  g_BattleState.lastProgressTurn = 500 - StandOffTurns;
  RunCommand(5);
  EXPECT_EQ(u->cell, CellOf(1, 8));
  EXPECT_EQ(u->command, CommandWithdraw);
  EXPECT_EQ(u->commandInForce, CommandWithdraw);

  // The blocker steps aside: the withdrawer reaches the edge, then leaves.
  SetOccupant(CellUnoccupied, Unit(6)->cell);
  Unit(6)->cell = CellOf(3, 3);
  SetOccupant(6, Unit(6)->cell);
  RunCommand(5);
  EXPECT_EQ(u->cell, CellOf(0, 8));
  RunCommand(5);
  EXPECT_TRUE(IsSlotEmpty(5));
}

}  // namespace
