/*
 * Decides what a unit under the defend order does this turn and writes the result to both its
 * command fields. RunDefendCommand lets a pack leader rally its pack first, then tries withdrawal,
 * then standing by; only when none applies does the unit try a side step and stay on defend. The
 * turn, HP and step count kept in the unit link one defend turn to the next, and IsStuckDefending
 * reads them to break off an endless chase.
 */
#include "battle/move/Defend.h"

#include "battle/grid/GridGeometry.h"
#include "battle/move/Walk.h"
#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "battle/target/TargetSelection.h"
#include "battle/attack/AttackChoice.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/remarks/PartyRemarks.h"
#include "world/common/GameRandom.h"
#include "world/records/UnitStatus.h"
#include "world/records/UnitTraits.h"
#include "world/state/Unit.h"

namespace {
constexpr int PackMax = 5;
constexpr int PackIdA = 25;  // template copy offsets of the two pack type numbers
constexpr int PackIdB = 27;
constexpr int FlagPackLeader = 2;
constexpr int AbilityEmpowersPack = 7;
constexpr int EmpowerChance = 20;
constexpr int StandsStill = 7;
constexpr int MiddleLine = 7;

constexpr int Never = -1;

// Growth kind of a level raise by unit kind.
int GrowthKind(int kind) {
  if (kind == UnitKindParty) return 1;
  if (kind == UnitKindGroup) return 2;
  return 0;
}

void SetBoth(BattleUnit* u, std::uint8_t command) {
  u->command = command;
  u->commandInForce = command;
}

// Chance in percent to withdraw at low HP; b1 is combative, b2 brave and t fiery, as
// DecideWithdrawal passes them. Brave counts only for the group kind: a group unit with none of
// the traits has 70, with brave alone 50, with all three Never.
int Percentage(int kind, bool b1, bool b2, bool t) {
  if (kind == UnitKindParty) return b1 ? (t ? Never : 10) : (t ? 20 : 50);
  if (kind == UnitKindGroup) {
    if (!b1 && !b2) return t ? 60 : 70;
    if (!b1 && b2) return t ? 40 : 50;
    if (b1 && !b2) return t ? 20 : 50;
    return t ? Never : 10;
  }
  return Never;
}

// The record's two pack type numbers; -1 for none.
void GetPackIds(const UnitRecord* f, int* a, int* b) {
  *a = static_cast<std::int16_t>(TplU16(*f, PackIdA));
  *b = static_cast<std::int16_t>(TplU16(*f, PackIdB));
}
}  // namespace

int IsPackLeader(int k) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && u->fighter != nullptr && TestUnitFlags(u->fighter, FlagPackLeader) ? 1 : 0;
}

// The ids are read as signed 16-bit numbers, so 0xFFFF is -1 and means none. k itself is not ruled
// out: it counts as a member when its own type is one of its ids.
int IsPackMember(int k, int i) {
  const BattleUnit* u = Unit(k);
  const BattleUnit* v = Unit(i);
  if (u == nullptr || v == nullptr || u->fighter == nullptr || v->fighter == nullptr || IsSlotEmpty(i)) return 0;
  int a = -1, b = -1;
  GetPackIds(u->fighter, &a, &b);
  const int type = UnitTemplateNumber(*v->fighter);
  return (a != -1 && type == a) || (b != -1 && type == b) ? 1 : 0;
}

int NextPackMember(int k, int after) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr) return -1;
  int first = 0, last = 0;
  if (u->kind == UnitKindParty) last = FirstGroupSlot - 1;
  else if (u->kind == UnitKindGroup) first = FirstGroupSlot, last = FirstAllySlot - 1;
  // With after at -1 the scan starts at the side's first slot; with after at 7 in the group half
  // it goes on at 8.
  for (int i = after < first ? first : after + 1; i <= last; ++i)
    if (IsPackMember(k, i)) return i;
  return -1;
}

int CollectPack(int k, int* out) {
  int n = 0;
  for (int i = NextPackMember(k, -1); i >= 0 && n < PackMax; i = NextPackMember(k, i)) out[n++] = i;
  return n;
}

int RallyPack(int k) {
  int pack[PackMax];
  const int n = CollectPack(k, pack);
  if (n == 0) return 0;
  BattleUnit* u = Unit(k);
  if (u->target == NoSlot) SelectAiTarget(k);
  for (int i = 0; i < n; ++i) {
    BattleUnit* m = Unit(pack[i]);
    SetBoth(m, CommandAttack);
    m->target = u->target;
  }
  return n;
}

int PickPackMemberToEmpower(int k, int* outMember) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return 0;
  if (!UnitBattleValueIs(u->fighter, AbilityEmpowersPack)) return 0;
  if (Random() % 100 >= EmpowerChance) return 0;
  int pack[PackMax];
  const int n = CollectPack(k, pack);
  if (n == 0) return 0;
  *outMember = pack[Random() % n];
  return 1;
}

void EmpowerPackMember(int k, int member) {
  const BattleUnit* u = Unit(k);
  const BattleUnit* m = Unit(member);
  if (u == nullptr || m == nullptr || u->fighter == nullptr || m->fighter == nullptr) return;
  const int d = UnitLevel(*u->fighter) - UnitLevel(*m->fighter);
  if (d <= 1) return;
  // c runs from 0 to the full gap: levels 10 and 6 give d = 4 and a raise of 0 to 4, where 0
  // changes nothing.
  const int c = Random() % (d + 1);
  if (c == 0) return;
  UnitRecord* f = m->fighter;
  const int oldHp = f->working[ValHp], oldMaxHp = f->working[ValMaxHp];
  const int oldMp = f->working[ValMp], oldMaxMp = f->working[ValMaxMp];
  AddUnitLevels(GrowthKind(m->kind), f, c, 0);
  // The missing HP is carried over: 30 of 50 with a new maximum of 62 becomes 30 - 50 + 62 = 42,
  // still 20 short. This needs the values read before AddUnitLevels.
  f->working[ValHp] = static_cast<std::uint16_t>(oldHp - oldMaxHp + f->working[ValMaxHp]);
  f->working[ValMp] = static_cast<std::uint16_t>(oldMp - oldMaxMp + f->working[ValMaxMp]);
}

int DecideWithdrawal(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return 0;
  const UnitRecord* f = u->fighter;
  if (IsCurrentSpecialUnit(f)) return 0;
  if (g_BattleRunFlags.battleKind == BattleKindDoubles && !IsPartySide(k)) return 0;
  if (u->kind == UnitKindFollower || u->eventMode == StandsStill) return 0;
  const int morale = f->morale;
  // The rolls add up: at morale 25 all three can be made, for a chance of 1 - 0.8 * 0.9 * 0.95,
  // about 32 percent; at 60 only the last applies, 5 percent.
  if (morale < 30 && Random() % 100 < 20) return 1;
  if (morale < 50 && Random() % 100 < 10) return 1;
  if (morale < 80 && Random() % 100 < 5) return 1;
  // Whole-number division: with a maximum of 100 the limit is 33, so the trait roll needs 32 HP or
  // less.
  if (f->working[ValHp] >= f->working[ValMaxHp] / 3) return 0;
  const int t47 = TplByte(*f, tpl::Personality2);
  const int t46 = TplByte(*f, tpl::Personality);
  const int p = Percentage(u->kind, (t47 & TraitCombative) != 0, (t47 & TraitBrave) != 0, (t46 & TraitFiery) != 0);
  return p != Never && Random() % 100 < p ? 1 : 0;
}

int DecideToWait(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->eventMode == StandsStill) return 0;
  if (u->kind == UnitKindParty) return Random() % 100 < 5 ? 1 : 0;
  if (u->kind == UnitKindGroup) return Random() % 100 < 10 ? 1 : 0;
  return 0;
}

int IsStuckDefending(int k) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && u->kind == UnitKindAdded && u->side == SideOpposing && u->eventMode != StandsStill &&
                 u->defendTurn == u->turnsTaken - 1 && u->fighter != nullptr &&
                 u->fighter->working[ValHp] >= u->defendHp && u->defendSteps >= SideStepsBeforeStandBy
             ? 1
             : 0;
}

int SideStepFromEnemy(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr || (u->fighter->status & StatusParalysed)) return 0;
  // A follower or a unit that stands still gives way to the first adjacent opponent in slot order;
  // others only to their own target.
  const bool anyAdjacent = u->kind == UnitKindFollower || u->eventMode == StandsStill;
  int d = -1;
  for (int i = 0; i < BattleSlotCount && d < 0; ++i) {
    int dir = 0;
    if (i == k || IsSlotEmpty(i) || !IsOpponent(k, i) || !AdjacentDirection(k, i, &dir)) continue;
    if (anyAdjacent || u->target == i) d = dir;
  }
  if (d < 0) return 0;
  const int column = CellColumn(u->cell), row = CellRow(u->cell);
  int first, away;
  // The first choice is a step at right angles to the enemy's direction, toward the middle: with
  // the enemy to the west, row 9 goes north and row 7 or less goes south. Stepping straight away
  // is tried only when that is barred.
  if (d == DirWest || d == DirEast) {
    first = row > MiddleLine ? DirNorth : DirSouth;
    away = OppositeSide(d);
  } else {
    first = column > MiddleLine ? DirWest : DirEast;
    away = OppositeSide(d);
  }
  int step = -1;
  if (CanStep(k, first)) step = first;
  else if (CanStep(k, away)) step = away;
  if (step < 0) return 0;
  const int from = u->cell;
  PushDestination(k, CellOf(column + DirColumnStep[step], row + DirRowStep[step]));
  WalkUnitAlongPath(k, 0, 0);
  return u->cell != from ? 1 : 0;
}

void RunDefendCommand(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return;
  if (IsPackLeader(k)) {
    // A leader whose pack is empty stands by at once, before any withdrawal roll.
    if (RallyPack(k) == 0) {
      SetBoth(u, CommandStandBy);
      return;
    }
    int member = 0;
    if (PickPackMemberToEmpower(k, &member)) EmpowerPackMember(k, member);
  }
  if (DecideWithdrawal(k)) {
    RemarkWithdraw(k);
    SetBoth(u, CommandWithdraw);
  } else if (DecideToWait(k) || IsStuckDefending(k)) {
    SetBoth(u, CommandStandBy);
  } else {
    const int hp = u->fighter->working[ValHp];
    // The count lasts only through consecutive defend turns without HP loss: after defending at 40
    // HP on turn 11, turn 12 at 40 HP goes on counting, while 38 HP starts from 0. The test has to
    // come before defendTurn and defendHp are overwritten.
    if (u->defendTurn != u->turnsTaken - 1 || hp < u->defendHp) u->defendSteps = 0;
    u->defendTurn = u->turnsTaken;
    u->defendHp = hp;
    u->defendSteps += SideStepFromEnemy(k);
    SetBoth(u, CommandDefend);
  }
}
