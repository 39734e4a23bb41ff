#include "battle/BattleFixture.h"
#include "battle/move/Defeat.h"
#include "battle/move/Defend.h"
#include "battle/move/Escape.h"
#include "battle/move/Guard.h"
#include "battle/move/Walk.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/BattleTurn.h"

#include <vector>

namespace {

using MovementTest = BattleFixture;

TEST_F(MovementTest, WithdrawalChancesByKindTraitsMoraleAndWounds) {
  struct Case {
    const char* name;
    int slot, morale, hp, t46, t47;
    double chance;
  };
  const Case cases[] = {
      {"party, morale 25, full HP", 2, 25, 90, 0, 0, 1 - 0.8 * 0.9 * 0.95},
      {"party, morale 60, full HP", 2, 60, 90, 0, 0, 0.05},
      {"party, bold, wounded", 2, 100, 29, 0, 0, 0.5},
      {"party, bold, wounded, tough", 2, 100, 29, 2, 0, 0.2},
      {"party, wounded, combative, tough", 2, 100, 29, 2, 1, 0.0},
      {"group, wounded", 6, 100, 29, 0, 0, 0.7},
      {"group, wounded, tough", 6, 100, 29, 2, 0, 0.6},
      {"group, wounded, brave", 6, 100, 29, 0, 2, 0.5},
      {"group, wounded, combative and brave", 6, 100, 29, 0, 3, 0.1},
      {"group, a third of HP left stays", 6, 100, 30, 0, 0, 0.0},
      {"added units never for wounds", 12, 100, 10, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.slot, 5, 5);
    Fighter(c.slot)->morale = static_cast<std::uint8_t>(c.morale);
    Fighter(c.slot)->working[ValHp] = static_cast<std::uint16_t>(c.hp);
    Fighter(c.slot)->templ[tpl::Personality] = static_cast<std::uint8_t>(c.t46);
    Fighter(c.slot)->templ[tpl::Personality2] = static_cast<std::uint8_t>(c.t47);
    const int trials = 20000;
    int n = 0;
    for (int i = 0; i < trials; ++i) n += DecideWithdrawal(c.slot);
    EXPECT_NEAR(static_cast<double>(n) / trials, c.chance, 0.015);
    Unit(c.slot)->present = 0;
  }
  // A follower never withdraws, nor does the scenario's special unit.
  for (int slot : {1, 3}) {
    Put(slot, 5, 5)->kind = slot == 3 ? UnitKindFollower : UnitKindParty;
    Fighter(slot)->morale = 10;
    Fighter(slot)->working[ValHp] = 1;
    for (int i = 0; i < 200; ++i) EXPECT_EQ(DecideWithdrawal(slot), 0);
  }
}

TEST_F(MovementTest, SideStepGoesAcrossFirstThenAwayThenStays) {
  Put(0, 6, 10);
  Put(5, 5, 10);  // west of the defender, its target
  Unit(0)->target = 5;
  SideStepFromEnemy(0);
  EXPECT_EQ(Unit(0)->cell, CellOf(6, 9));  // row above 7: north
  EXPECT_EQ(g_BattleGrid.occupancy[CellOf(6, 10)], CellUnoccupied);
  EXPECT_EQ(g_BattleGrid.occupancy[CellOf(6, 9)], 0);

  Unit(5)->cell = CellOf(5, 9);
  SetOccupant(CellUnoccupied, CellOf(5, 10));
  SetOccupant(5, CellOf(5, 9));
  Wall(6, 8);
  SideStepFromEnemy(0);
  EXPECT_EQ(Unit(0)->cell, CellOf(7, 9));  // north blocked: away, east

  SetOccupant(CellUnoccupied, CellOf(5, 9));
  Unit(5)->cell = CellOf(6, 9);
  SetOccupant(5, CellOf(6, 9));
  Wall(7, 8);
  Wall(8, 9);
  SideStepFromEnemy(0);
  EXPECT_EQ(Unit(0)->cell, CellOf(7, 9));  // north and east blocked: stays
}

TEST_F(MovementTest, ABlockedUnitEndsItsMoveOrder) {
  Put(0, 0, 0);
  Put(1, 1, 0);
  Put(2, 0, 1);
  Unit(0)->destination = CellOf(9, 9);
  PushDestination(0, CellOf(9, 9));
  WalkUnitAlongPath(0, 1, 0);
  EXPECT_EQ(Unit(0)->cell, CellOf(0, 0));
  EXPECT_EQ(Unit(0)->destination, CellOf(0, 0));
  // Freed, the whole path is walked and the grid follows.
  Unit(1)->present = 0;
  SetOccupant(CellUnoccupied, CellOf(1, 0));
  PushDestination(0, CellOf(4, 0));
  WalkUnitAlongPath(0, 1, 0);
  EXPECT_EQ(Unit(0)->cell, CellOf(4, 0));
  EXPECT_EQ(Unit(0)->facing, DirEast);
  EXPECT_EQ(g_BattleGrid.occupancy[CellOf(4, 0)], 0);
  EXPECT_EQ(g_BattleGrid.occupancy[CellOf(0, 0)], CellUnoccupied);
}

TEST_F(MovementTest, EscapeNeedsAnOpenEdgeAndCostsTheSideMorale) {
  Put(0, 5, 0);
  Put(1, 9, 9);
  Put(5, 12, 12);
  Unit(0)->leftBySide = NoEscapeEdge;
  g_BattleGrid.exits[ExitNorth] = 0;
  g_BattleGrid.exits[ExitWest] = 0;
  g_BattleGrid.exits[ExitSouth] = 0;
  // Standing on the closed north edge: it heads east instead.
  EXPECT_EQ(RunEscape(0), 0);
  EXPECT_EQ(Unit(0)->leftBySide, EscapeEast);
  EXPECT_EQ(Unit(0)->cell, CellOf(6, 0));
  // Every edge closed: no edge is chosen and nobody leaves.
  Unit(0)->leftBySide = NoEscapeEdge;
  g_BattleGrid.exits[ExitEast] = 0;
  EXPECT_EQ(RunEscape(0), 0);
  EXPECT_EQ(Unit(0)->leftBySide, NoEscapeEdge);
  // The north edge opens: it leaves from where it stands.
  g_BattleGrid.exits[ExitNorth] = 1;
  EXPECT_EQ(RunEscape(0), 1);
  EXPECT_EQ(Unit(0)->leftBySide, EscapeNorth);
  EXPECT_TRUE(IsSlotEmpty(0));
  EXPECT_TRUE(HasLeftField(0));
  EXPECT_EQ(Fighter(1)->morale, 99);
  EXPECT_EQ(Fighter(5)->morale, 100);
  EXPECT_EQ(g_BattleGrid.occupancy[CellOf(6, 0)], CellUnoccupied);
  EXPECT_EQ(ExitOrderSide(EscapeNorth), DirNorth);
  EXPECT_EQ(ExitOrderSide(EscapeWest), DirWest);
}

TEST_F(MovementTest, AGuardStrikesTheThreatOrWalksBack) {
  Put(0, 2, 2);
  Put(1, 10, 10)->guarded = 0;
  int attack = -1, move = -1;
  RunGuardOrder(1, &attack, &move);
  EXPECT_EQ(attack, 0);
  EXPECT_EQ(move, 1);
  int queued = -1;
  ASSERT_EQ(PopDestination(1, &queued), 1);
  EXPECT_EQ(queued, CellOf(2, 2));
  Put(6, 3, 4);
  Put(7, 2, 3);
  RunGuardOrder(1, &attack, &move);
  EXPECT_EQ(attack, 1);
  EXPECT_EQ(Unit(1)->target, 7);  // the nearer of the two to the guarded unit
  Unit(7)->present = 0;
  RunGuardOrder(1, &attack, &move);
  EXPECT_EQ(Unit(1)->target, 6);
}

TEST_F(MovementTest, DefeatMovesMoraleBlameAndThePack) {
  for (int k : {0, 1, 2, 3}) Put(k, k, 12);
  Fighter(1)->templ[tpl::Personality] = 2;  // brave comrade
  Fighter(3)->status = 64;                  // asleep: unmoved
  GetCharaUnit(2)->relation[0] = 100;
  GetCharaUnit(3)->relation[0] = 100;
  AddHitRecord(2, 0, 1, 5);
  AddHitRecord(1, 0, 1, 5);
  DefeatUnit(2, 0);
  EXPECT_EQ(Fighter(1)->morale, 110);
  EXPECT_EQ(Fighter(0)->morale, 90);
  EXPECT_EQ(Fighter(3)->morale, 100);
  EXPECT_EQ(GetCharaUnit(3)->relation[0], 95);
  EXPECT_EQ(GetCharaUnit(2)->relation[0], 100);  // the fallen blames nobody
  EXPECT_TRUE(IsSlotEmpty(2));
  EXPECT_TRUE(IsFallen(2));
  HitRecord r{};
  EXPECT_EQ(FindHitRecord(2, &r), 0);
  EXPECT_EQ(FindHitRecord(1, &r), 1);

  // A group pack leader's fall sends its pack away.
  Put(5, 8, 2);
  Put(6, 9, 2);
  Put(7, 10, 2);
  SetTplU16(*Fighter(5), 31, 2);  // flag word: pack leader
  SetTplU16(*Fighter(5), 25, 40);
  SetTplU16(*Fighter(5), 27, 0xffff);
  SetTplU16(*Fighter(6), tpl::Number, 40);
  SetTplU16(*Fighter(7), tpl::Number, 41);
  DefeatUnit(5, 0);
  EXPECT_EQ(Unit(6)->command, CommandWithdraw);
  EXPECT_EQ(Unit(6)->commandInForce, CommandWithdraw);
  EXPECT_NE(Unit(7)->command, CommandWithdraw);
}

TEST_F(MovementTest, APackLeaderWithoutItsPackStandsBy) {
  Put(5, 8, 2);
  SetTplU16(*Fighter(5), 31, 2);
  SetTplU16(*Fighter(5), 25, 40);
  SetTplU16(*Fighter(5), 27, 0xffff);
  RunDefendCommand(5);
  EXPECT_EQ(Unit(5)->command, CommandStandBy);
  EXPECT_EQ(Unit(5)->commandInForce, CommandStandBy);
  // With its pack present the pack attacks the leader's target.
  Put(6, 9, 2);
  Put(0, 9, 9);
  SetTplU16(*Fighter(6), tpl::Number, 40);
  Fighter(5)->working[ValIntelligence] = 100;
  RunDefendCommand(5);
  EXPECT_EQ(Unit(6)->command, CommandAttack);
  EXPECT_EQ(Unit(6)->target, 0);
}

// The pack is looked for in slot order among the leader's own five slots,
// the leader itself included when its type matches; an id of -1 matches
// nothing, and a unit of another kind looks only at slot 0.
TEST_F(MovementTest, APackIsWalkedInSlotOrderWithinTheLeadersOwnSlots) {
  for (int k : {0, 1, 3, 5, 6, 8, 9, 11}) Put(k, k, 4);
  const int types[16] = {40, 41, 40, 0, 40, 40, 7, 41, 40, 41, 0, 40, 0, 0, 0, 0};
  for (int k = 0; k < 16; ++k)
    if (Fighter(k) != nullptr) SetTplU16(*Fighter(k), tpl::Number, static_cast<std::uint16_t>(types[k]));
  SetTplU16(*Fighter(1), 25, 40);
  SetTplU16(*Fighter(1), 27, 0xffff);
  SetTplU16(*Fighter(6), 25, 0xffff);
  SetTplU16(*Fighter(6), 27, 41);
  SetTplU16(*Fighter(11), 25, 41);
  SetTplU16(*Fighter(11), 27, 0xffff);
  struct Case {
    int leader;
    std::vector<int> pack;
  };
  // Slot 2 (type 40) is empty; slot 4 is not put; 8 and 9 are group slots.
  const Case cases[] = {{1, {0}}, {6, {9}}, {11, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leader);
    std::vector<int> walked;
    for (int i = NextPackMember(c.leader, -1); i >= 0; i = NextPackMember(c.leader, i)) walked.push_back(i);
    EXPECT_EQ(walked, c.pack);
    int out[5];
    EXPECT_EQ(CollectPack(c.leader, out), static_cast<int>(c.pack.size()));
  }
  // The leader counts when its own type is one of its ids.
  SetTplU16(*Fighter(6), 27, 7);
  EXPECT_EQ(NextPackMember(6, -1), 6);
  EXPECT_EQ(NextPackMember(6, 6), -1);
  // Slot 0 is the one slot an added unit looks at.
  SetTplU16(*Fighter(0), tpl::Number, 41);
  EXPECT_EQ(NextPackMember(11, -1), 0);
}

// The stand-off: a lone hero with a hand weapon chases a unit added in
// battle on the opposing side that holds the defend order. The defender
// steps aside each time the hero comes next to it and nothing ever calls it
// out of defence, so neither is ever hurt, until it has stepped aside so
// often without losing HP that it stands by and turns to fight.
TEST_F(MovementTest, AChasedAddedDefenderStandsByAfterItsStepsAside) {
  Put(0, 8, 8)->command = CommandAttack;
  Unit(0)->target = 5;
  Fighter(0)->working[ValAttack] = 60;
  BattleUnit* d = Put(5, 7, 7);
  d->kind = UnitKindAdded;
  d->command = d->commandInForce = CommandDefend;
  d->target = 0;
  Fighter(5)->working[ValAttack] = 60;
  SetTplU16(*Fighter(5), fighter::Looks, 7);  // not the hero's looks: it never loses sight of its target
  const auto turn = [](int k) {
    ++Unit(k)->turnsTaken;
    RunCommand(k);
  };
  int round = 0;
  for (; round < SideStepsBeforeStandBy && d->command == CommandDefend; ++round) {
    turn(0);
    turn(5);
  }
  EXPECT_EQ(round, SideStepsBeforeStandBy);
  EXPECT_EQ(d->command, CommandDefend);
  EXPECT_EQ(d->defendSteps, SideStepsBeforeStandBy);
  EXPECT_EQ(Fighter(0)->working[ValHp], 90);
  EXPECT_EQ(Fighter(5)->working[ValHp], 90);
  // The next stretch of its turn: it stands by instead of stepping aside.
  turn(0);
  const int cell = d->cell;
  turn(5);
  EXPECT_EQ(d->command, CommandStandBy);
  EXPECT_EQ(d->cell, cell);
  // Now it fights: blows land within a few rounds.
  for (int i = 0; i < 20 && Fighter(0)->working[ValHp] == 90 && Fighter(5)->working[ValHp] == 90; ++i) {
    turn(0);
    turn(5);
  }
  EXPECT_TRUE(Fighter(0)->working[ValHp] < 90 || Fighter(5)->working[ValHp] < 90);
}

// Who is called out of a long chase: only an added unit of the opposing side
// that stepped aside in this stretch of defence, without a loss of HP since.
TEST_F(MovementTest, OnlyAnUnhurtAddedOpposingDefenderIsCalledOutOfTheChase) {
  struct Case {
    const char* name;
    int slot;
    std::uint8_t kind, eventMode;
    int steps, lastDefendTurn, hpThen;
    int stuck;
  };
  const int now = 500;
  const Case cases[] = {
      {"added, opposing side", 6, UnitKindAdded, 0, SideStepsBeforeStandBy, now - 1, 90, 1},
      {"one step short", 6, UnitKindAdded, 0, SideStepsBeforeStandBy - 1, now - 1, 90, 0},
      {"last turn not in defence", 6, UnitKindAdded, 0, SideStepsBeforeStandBy, now - 2, 90, 0},
      {"hurt since", 6, UnitKindAdded, 0, SideStepsBeforeStandBy, now - 1, 91, 0},
      {"a group member", 6, UnitKindGroup, 0, SideStepsBeforeStandBy, now - 1, 90, 0},
      {"added, party side", 12, UnitKindAdded, 0, SideStepsBeforeStandBy, now - 1, 90, 0},
      {"standing still for a scene", 6, UnitKindAdded, 7, SideStepsBeforeStandBy, now - 1, 90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleUnit* u = Put(c.slot, 5, 5);
    u->kind = c.kind;
    u->eventMode = c.eventMode;
    u->turnsTaken = now;
    u->defendSteps = c.steps;
    u->defendTurn = c.lastDefendTurn;
    u->defendHp = c.hpThen;
    EXPECT_EQ(IsStuckDefending(c.slot), c.stuck);
    u->present = 0;
    SetOccupant(CellUnoccupied, u->cell);
  }
}

}  // namespace
