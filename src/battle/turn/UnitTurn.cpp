/*
 * Runs one battle turn from choosing the actor to testing for the end. UnitTurn takes the next
 * unit from the timeline and lets its statuses override its command before that command is carried
 * out. It then asks whether the battle is won, lost or stuck. The stuck tests compare two shared
 * counters, turnsBegun and lastProgressTurn, so they count turns of all units together. FinishTurn
 * closes an action: it applies poison and charges the wait that decides when the unit is picked
 * again.
 */
#include <algorithm>

#include "battle/effects/BattleEffects.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/move/Defeat.h"
#include "battle/request/BattleRequest.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/setup/UnitSetUp.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/target/TargetSelection.h"
#include "battle/turn/BattleTurn.h"
#include "battle/turn/Timeline.h"
#include "engine/common/TaskScheduler.h"
#include "battle/move/Poses.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "world/common/GameRandom.h"
#include "world/records/UnitTraits.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int PanicChance = 30;
constexpr int DrunkCalmChance = 70;
constexpr int SmokeChance = 30;
constexpr int PoisonChance = 9;  // rand % 100 <= 9
constexpr int LeechTypes[] = {190, 332};
constexpr int LeechMaxHpPercent = 99;
constexpr int TimedSlotLevitation = 2;
constexpr int ShieldKinds[] = {41, 42, 44};
constexpr int WardKind = 44;
constexpr int RelationGuarded = 3;

bool PartyPresentActive(int s) { return !IsSlotEmpty(s) && IsUnitActive(s) && IsPartyKind(s); }

void FallAsleep(int k) {
  SetUnitStatus(SlotFighter(k), StatusAsleep, 1);
  RefreshUnitSprite(k);
  SetUnitCommands(k, CommandStandBy);
}

bool IsObstacle(std::uint8_t terrain) {
  return terrain == TerrainSmallObstacle || terrain == TerrainBigObstacleCorner || terrain == TerrainBigObstacle;
}

// The unit's own cell is refused, so a cell accepted here means a real move. Obstacles are open
// only to a shielded unit.
bool CellTakes(int k, int cell) {
  if (cell == Unit(k)->cell || g_BattleGrid.occupancy[cell] != CellUnoccupied) return false;
  return IsShielded(k) || !IsObstacle(g_BattleGrid.terrain[cell]);
}

// The three kinds count as one shield: when one gives way to another, the result stays true and no
// end is reported.
bool AnyShield(const UnitRecord& f) {
  return std::any_of(std::begin(ShieldKinds), std::end(ShieldKinds), [&](int kind) { return TimedBuff0Is(&f, kind); });
}
}  // namespace

// A slot without a fighter answers 0, so callers may pass one without testing it first.
int UnitCan(int k, int mask) {
  const UnitRecord* f = SlotFighter(k);
  return f != nullptr && !HasStatus(*f, mask) ? 1 : 0;
}

int UnitTurn(std::uint8_t* outOutcome) {
  // Arrivals run before the pick, so a unit they put in the timeline can already be chosen in this
  // call.
  RunUnitArrivals(ArrivalCallForHelp);
  RunUnitArrivals(ArrivalSummon);
  int k = NoSlot;
  if (!PickNextActor(&k)) return 0;
  BattleUnit* u = Unit(k);
  ++u->turnsTaken;
  ++g_BattleState.turnsBegun;
  // Leaving here skips the command and the end test, but the turn has already been counted in
  // turnsTaken and turnsBegun, and *outOutcome is not written.
  if (TransformUnit(k)) return 0;
  if (u->kind == UnitKindParty) TurnRelations(k);
  // Slot 0 is the clock for smoke and timed effects: they lose one step for each of its turns,
  // however many other units act in between.
  if (k == 0) {
    ++g_BattleState.leaderTurnCount;
    TickSmoke();
    TickTimedEffects();
  }
  // Must come before RunCommand, because it may replace the command. A 0 means a status still
  // holds the unit, which then loses a point of morale instead of recovering HP and MP.
  if (StatusTurnStart(k)) TurnRegeneration(k);
  else AdjustMorale(k, -1);
  RunTurnRemarks(k);
  RunCommand(k);
  int ended = EndTest(outOutcome);
  // Asked only when EndTest found no end, so a battle decided on this very turn keeps its own
  // outcome.
  if (!ended && IsDeadlock()) {
    BreakOffBattle();
    *outOutcome = OutcomeFled;
    ended = 1;
  }
  ReturnRevivedMember();
  // Holds the next turn back until the messages of this one have been shown.
  WaitUntil<IsMessageQueueIdle>();
  return ended;
}

int IsStandOff() { return g_BattleState.turnsBegun - g_BattleState.lastProgressTurn >= StandOffTurns ? 1 : 0; }
int IsDeadlock() { return g_BattleState.turnsBegun - g_BattleState.lastProgressTurn >= DeadlockTurns ? 1 : 0; }

void StartProgressCount() {
  g_BattleState.brokenOff = 0;
  g_BattleState.lastProgressTurn = g_BattleState.turnsBegun;
  // Wounds already present form the baseline: a fighter with 70 of 100 HP starts at 30.
  for (BattleUnit& u : g_BattleState.units)
    u.mostHpLost = u.fighter != nullptr ? FighterMaxHp(*u.fighter) - FighterHp(*u.fighter) : 0;
}

void BreakOffBattle() {
  g_BattleState.brokenOff = 1;
  PostBrokenOffMessage();
}

// Adjusts the acting member's relations to the other active party members by comparing their
// current commands. A fighter with TraitCombative skips both rules about guarding, but the rules
// about holding back and attacking apply to it as well.
void TurnRelations(int a) {
  const BattleUnit* ua = Unit(a);
  if (ua->fighter == nullptr) return;
  const bool loyal = (FighterFightingTraits(*ua->fighter) & TraitCombative) != 0;
  const int ca = PartyCharaInSlot(a);
  auto others = [&](auto&& body) {
    for (int s = 0; s < FirstGroupSlot; ++s)
      if (s != a && PartyPresentActive(s)) body(s, Unit(s));
  };
  if (!loyal)
    others([&](int s, const BattleUnit* u) {
      // Each member guarding the actor counts separately, so two guards give 3 points with each of
      // them.
      if (u->command == CommandGuard && u->guarded == a) AddRelation(ca, PartyCharaInSlot(s), RelationGuarded);
    });
  const bool holdsBack = ua->command == CommandDefend || ua->command == CommandWithdraw;
  if (holdsBack)
    others([&](int s, const BattleUnit* u) {
      if (u->command != CommandDefend && u->command != CommandWithdraw) AddRelation(ca, PartyCharaInSlot(s), 1);
    });
  if (!loyal && !holdsBack)
    others([&](int, const BattleUnit* u) {
      // The point is lost with the member being guarded, not with the guard: if slot 2 guards slot
      // 3, the relation to slot 3 falls. A guard on the actor itself belongs to the first rule and
      // is left out here.
      if (u->command == CommandGuard && !IsSlotEmpty(u->guarded) && u->guarded != a && u->guarded < FirstGroupSlot)
        AddRelation(ca, PartyCharaInSlot(u->guarded), -1);
    });
  if (ua->command == CommandAttack || ua->command == CommandAttackOrdered)
    others([&](int s, const BattleUnit* u) {
      if (u->command == CommandDefend && HpPercent(u->fighter) >= 50) AddRelation(ca, PartyCharaInSlot(s), -1);
    });
}

void TickSmoke() {
  if (g_BattleState.smokeTurns <= 0) return;
  // The clean-up runs only on the step from 1 to 0; later calls return above, so the message
  // appears once.
  if (--g_BattleState.smokeTurns == 0) {
    StopEffectAnimations();
    EndFieldShade();
    WaitFrames(1);
    ClearSmokeOrders();
    PostSmokeClearedMessage();
  }
}

void TickTimedEffects() {
  for (int k = 0; k < BattleSlotCount; ++k) {
    UnitRecord* f = SlotFighter(k);
    if (IsSlotEmpty(k) || f == nullptr) continue;
    // The state before the tick is kept because an ending shows only as a difference between
    // before and after.
    const bool shieldBefore = AnyShield(*f);
    const bool wardBefore = TimedBuff1Is(f, WardKind);
    const bool levitationBefore = TimedBuff2Is(f, LevitationKind);
    TickTimedBuffs(f);
    if (shieldBefore && !AnyShield(*f)) PostEffectEndedMessage(k, 0);
    if (wardBefore && !TimedBuff1Is(f, WardKind)) PostEffectEndedMessage(k, 1);
    // A unit whose levitation ends over an obstacle without a shield may not come down there, so
    // the effect is put back and tested again at a later tick. The range test keeps a unit without
    // a valid cell from indexing the terrain.
    if (levitationBefore && !TimedBuff2Is(f, LevitationKind)) {
      const int cell = Unit(k)->cell;
      const bool onObstacle = cell >= 0 && cell < GridCells && IsObstacle(g_BattleGrid.terrain[cell]);
      if (IsShielded(k)) PostEffectEndedMessage(k, 2);
      else if (onObstacle) SetTimedBuff(f, TimedSlotLevitation, 1, LevitationKind);
      else RefreshUnitSprite(k);
    }
  }
}

// Works on two snapshots of the status bits: s0 before the tick, s1 after the tick and after
// StatusCommand, which may itself put the unit to sleep. A bit in s0 but not in s1 has ended this
// turn.
int StatusTurnStart(int k) {
  UnitRecord* f = SlotFighter(k);
  BattleUnit* u = Unit(k);
  if (f == nullptr) return 0;
  const int s0 = f->status;
  TickUnitStatus(f);
  StatusCommand(k);
  if (u->wakesWhenHit) {
    // Held asleep until hurt; in a stand-off the sleep ends with this
    // turn's tick instead.
    if (IsStandOff()) u->wakesWhenHit = 0;
    else SetUnitStatus(f, StatusAsleep, 1);
  }
  const int s1 = f->status;
  auto ended = [&](int bit) { return (s0 & bit) != 0 && (s1 & bit) == 0; };
  // The target and command left from the charm are dropped, or the unit would still walk to its
  // charmer this turn.
  if (ended(StatusCharm)) {
    u->charmedBy = NoSlot;
    u->target = NoSlot;
    u->attackDirection = 255;
    SetUnitCommands(k, CommandStandBy);
  }
  if (ended(StatusDrunk) || ended(StatusPanic)) {
    u->target = NoSlot;
    u->attackDirection = 255;
    SetUnitCommands(k, CommandStandBy);
  }
  if (s1 & (StatusParalysed | StatusAsleep | StatusBound)) {
    if (s1 & StatusParalysed) ShowParalysedPose(k);
    if (s1 & StatusAsleep) RefreshUnitSprite(k);
    if (s1 & StatusBound) ShowBoundPose(k);
  } else {
    ShowFacingPose(k, u->facing);
  }
  // Tested on s0, so a status that ended with this tick is still reported, while a sleep that
  // began in this call is not.
  if (s0 & ~StatusCritical) {
    PostCannotActMessage(k, 0);
    PostStatusClearedMessage(k, s0);
  }
  // The critical condition alone does not hold a unit back; it costs one morale and the turn goes
  // on.
  if (s1 & ~StatusCritical) return 0;
  if (s1 & StatusCritical) AdjustMorale(k, -1);
  return 1;
}

// Panic comes before drunkenness, then charm, then smoke, and only the first that applies is
// handled. forcedByStatus becomes 1 for any of them, even when the draw leaves the command as it
// was.
void StatusCommand(int k) {
  BattleUnit* u = Unit(k);
  const UnitRecord* f = u->fighter;
  u->forcedByStatus = 0;
  if (HasStatus(*f, StatusPanic)) {
    if (RandomChance(PanicChance)) {
      PickRandomTarget(k);
      SetUnitCommands(k, CommandAttack);
    }
  } else if (HasStatus(*f, StatusDrunk)) {
    // In 70 of 100 cases the command stands, except that a unit standing by falls asleep. The
    // other 30 are shared by four outcomes, about 7.5 each.
    if (RandomChance(DrunkCalmChance)) {
      if (u->command == CommandStandBy) FallAsleep(k);
    } else {
      switch (Random() % 4) {
        case 0:
          PickRandomTarget(k);
          SetUnitCommands(k, CommandAttack);
          break;
        case 1:
          RemarkDefend(k);
          SetUnitCommands(k, CommandDefend);
          break;
        case 2:
          u->destination = RandomFreeCell(k);
          SetUnitCommands(k, CommandMove);
          break;
        default: FallAsleep(k); break;
      }
    }
  } else if (HasStatus(*f, StatusCharm)) {
    if (u->charmedBy != NoSlot && IsValidSlot(u->charmedBy)) {
      // The charmer's cell is read anew each turn, so the unit follows a charmer that moves.
      u->destination = Unit(u->charmedBy)->cell;
      u->command = CommandMove;
    }
  } else if (IsInSmoke(k)) {
    if (RandomChance(SmokeChance) && u->command == CommandAttack) PickRandomTarget(k);
  } else {
    return;
  }
  u->forcedByStatus = 1;
}

// Draws cells from 0 to 255 until one is free. After DrawMissLimit misses it takes the lowest free
// cell instead, so a crowded field cannot keep it looping.
int RandomFreeCell(int k) {
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    const int cell = Random() & 255;
    if (CellTakes(k, cell)) return cell;
  }
  for (int cell = 0; cell < GridCells; ++cell)
    if (CellTakes(k, cell)) return cell;
  return Unit(k)->cell;  // nowhere to go: no move
}

void TurnRegeneration(int k) {
  UnitRecord* f = SlotFighter(k);
  int amount = BattleHpRegen(f);
  UnitRecord* leader = SlotFighter(0);
  // The extra point is taken from slot 0, which needs at least 2 HP and so never drops below 1 by
  // it. A unit at full HP takes nothing.
  const bool leech = k < FirstGroupSlot &&
                     std::find(std::begin(LeechTypes), std::end(LeechTypes), FighterType(*f)) != std::end(LeechTypes) &&
                     HpPercent(f) <= LeechMaxHpPercent && leader != nullptr && FighterHp(*leader) >= 2;
  if (leech) {
    ++amount;
    leader->working[ValHp] = static_cast<std::uint16_t>(FighterHp(*leader) - 1);
    NoteHpLost(0);
    ShowDamageNumberAndWait(0, 1);
  }
  int gained = 0;
  RestoreHpOrMp(k, 0, amount, &gained);
  if (gained > 0) ShowRecoveryNumberAndWait(k, gained);
  // Follows the HP recovery, since that may have lifted the unit out of the critical condition.
  UpdateCriticalCondition(k);
  RestoreHpOrMp(k, 1, BattleMpRegen(f), &gained);
  if (gained > 0) ShowRecoveryNumberAndWait(k, gained);
}

void PoisonTick(int k) {
  UnitRecord* f = SlotFighter(k);
  if (IsSlotEmpty(k) || f == nullptr || !HasStatus(*f, StatusPoisoned)) return;
  // Remainders 0 to 9 go on, which is ten of the hundred.
  if (Random() % 100 > PoisonChance) return;
  int lost = 0;
  ApplyHpDamage(k, 1, &lost);
  ShowDamageNumberAndWait(k, 1);
  if (FighterHp(*f) == 0) {
    DefeatUnit(k, 0);
    // The fall is booked as any other: its cell is freed and a foe counts.
    UnitFalls(k, f);
  } else {
    UpdateCriticalCondition(k);
  }
}

void FinishTurn(int k, int multiplier) {
  PoisonTick(k);
  // The multiplier has to be set before the charge, because the cost added is a multiple of the
  // unit's base.
  SetActionMultiplier(k, multiplier);
  ChargeActionTime(k);
}
