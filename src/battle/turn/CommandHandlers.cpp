/*
 * Carries out the command a unit holds when its turn comes. RunCommand picks the handler; most
 * handlers test the blocking statuses, act, set the command the unit is left with and end in
 * FinishTurn, whose multiplier makes the action cost more time. A blocked unit skips the action
 * but still finishes its turn. Attack, defend and guard first let the unit cast on its own through
 * TryOwnMagic. A nonzero result from an action effect, or a successful escape, leaves the handler
 * without calling FinishTurn.
 */
#include "battle/actions/ActionEffects.h"
#include "battle/ai/AutoAction.h"
#include "battle/attack/AttackChoice.h"
#include "battle/grid/GridGeometry.h"
#include "battle/move/Defend.h"
#include "battle/move/Escape.h"
#include "battle/move/Guard.h"
#include "battle/move/Walk.h"
#include "battle/request/BattleRequest.h"
#include "battle/rules/CombatRules.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/target/TargetSelection.h"
#include "battle/turn/BattleTurn.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "battle/move/Poses.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "world/common/GameRandom.h"
#include "world/records/UnitTraits.h"
#include "world/records/WorldRecord.h"
#include "world/state/Unit.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"

namespace {
constexpr int SameLooksChance = 50;
constexpr int MpHigh = 60;
constexpr int MpLow = 29;
// The target kinds in an action row for which the ordered slot must still be occupied;
// OrderTargetsGone checks both of the row's kinds against them.
constexpr int ChosenTargetKinds[] = {2, 4};

bool WorkingWorldIsSecond() { return HasSecondWorld && WorkingWorldIndex() == SecondWorldIndex; }

void AttackHandler(int k) {
  BattleUnit* u = Unit(k);
  if (UnitCan(k, blocks::Attack)) {
    // With its target lost, the unit spends this turn standing by. The style is cleared so that
    // the turn is charged at the base cost.
    if (TargetLost(k)) {
      SetUnitCommands(k, CommandStandBy);
      u->attackStyle = 0;
    } else {
      int result = 0;
      // A return of 1 means that the unit's own magic took the place of the attack. Only when it
      // returns 0 does the ordered attack go ahead.
      if (TryOwnMagic(k, &result)) {
        if (result != 0) return;
      } else {
        EnsureAiTarget(k);
        SetUnitCommands(k, CommandAttack);
        RunAiTurn(k);
      }
    }
  } else {
    // FinishTurn takes the style as its time multiplier, so a style left from an earlier attack
    // would make this idle turn cost more.
    u->attackStyle = 0;
  }
  FinishTurn(k, u->attackStyle);
}

void DefendHandler(int k) {
  if (UnitCan(k, blocks::Defend)) {
    int result = 0;
    // The remark and the defend command come only when no magic was cast, so a casting unit does
    // not announce a defence.
    if (TryOwnMagic(k, &result)) {
      if (result != 0) return;
    } else {
      RemarkDefend(k);
      SetUnitCommands(k, CommandDefend);
      RunDefendCommand(k);
    }
  }
  FinishTurn(k, 0);
}

void WithdrawHandler(int k) {
  if (UnitCan(k, blocks::ActFreely)) {
    SetUnitCommands(k, CommandWithdraw);
    // A unit that got away has left the field, so its turn ends here with the message and one
    // frame, not with FinishTurn.
    if (RunEscape(k)) {
      PostFledMessage(k, Unit(k)->leftBySide, 0);
      WaitFrames(1);
      return;
    }
    // With no open edge it can reach a withdrawal never ends; once nobody
    // has been hurt for long, the unit stops trying and stands by. A way out
    // blocked only this turn keeps it going.
    if (IsStandOff() && ChooseEscapeEdge(k, nullptr) == NoEscapeEdge) SetUnitCommands(k, CommandStandBy);
  }
  FinishTurn(k, 0);
}

// Magic (useItem 0) and items (1) share the order handling.
void OrderHandler(int k, int useItem) {
  BattleUnit* u = Unit(k);
  // Casting is blocked by everything that blocks items and by status bit 1 as well, so a unit with
  // only that bit can still use an item.
  if (UnitCan(k, useItem ? blocks::UseItems : blocks::Cast)) {
    if (OrderTargetsGone(k, useItem)) {
      SetUnitCommands(k, CommandStandBy);
      u->attackStyle = 0;
    } else {
      SetUnitCommands(k, useItem ? CommandItem : CommandMagic);
      EnsureAiTarget(k);
      int style = 0;
      if (ResolveActionEffect(k, useItem, &style) != 0) return;
      u->attackStyle = static_cast<std::uint8_t>(style);
      // An order is carried out once: afterwards the unit stands by, and StandByDecision can
      // choose what it does next.
      SetUnitCommands(k, CommandStandBy);
    }
  }
  // Items are charged at the base cost, while magic is charged by its style.
  FinishTurn(k, useItem ? 0 : u->attackStyle);
}

void MagicHandler(int k) {
  if (WorkingWorldIsSecond()) {
    // No magic order stands there; a unit left with one stands by rather
    // than taking its turn for ever without time passing.
    SetUnitCommands(k, CommandStandBy);
    FinishTurn(k, 0);
    return;
  }
  OrderHandler(k, 0);
}

void MoveHandler(int k) {
  BattleUnit* u = Unit(k);
  if (UnitCan(k, blocks::Move)) {
    SetUnitCommands(k, CommandMove);
    // Old destinations are dropped first, so the walk leads only to the ordered cell.
    ClearDestinations(k);
    PushDestination(k, u->destination);
    WalkUnitAlongPath(k, 0, 0);
    // The move command stays until the ordered cell is reached, so a walk cut short goes on next
    // turn.
    if (u->cell == u->destination) SetUnitCommands(k, CommandStandBy);
  }
  FinishTurn(k, 0);
}

void GuardHandler(int k) {
  BattleUnit* u = Unit(k);
  if (UnitCan(k, blocks::ActFreely)) {
    int result = 0;
    if (TryOwnMagic(k, &result)) {
      if (result != 0) return;
    } else {
      SetUnitCommands(k, CommandGuard);
      int attack = 0, move = 0;
      RunGuardOrder(k, &attack, &move);
      FinishGuardTurn(k, attack, move);
      // The guard command is set again after the guard action, so the order holds for the next
      // turn as well.
      SetUnitCommands(k, CommandGuard);
    }
  } else {
    u->attackStyle = 0;
  }
  FinishTurn(k, u->attackStyle);
}

void SwitchHandler(int k) {
  if (UnitCan(k, blocks::ActFreely)) {
    SetUnitCommands(k, CommandSwitchWeapons);
    SwapMainWeapons(Unit(k)->fighter);
    ShowFacingPose(k, Unit(k)->facing);
    // Switching takes the whole turn and happens once; without this the unit would swap back next
    // turn.
    SetUnitCommands(k, CommandStandBy);
  }
  FinishTurn(k, 0);
}
}  // namespace

void RunCommand(int k) {
  switch (Unit(k)->command) {
    case CommandAttack:
    case CommandAttackOrdered: AttackHandler(k); break;
    case CommandDefend: DefendHandler(k); break;
    case CommandWithdraw: WithdrawHandler(k); break;
    case CommandMagic: MagicHandler(k); break;
    case CommandMove: MoveHandler(k); break;
    case CommandGuard: GuardHandler(k); break;
    case CommandSwitchWeapons: SwitchHandler(k); break;
    case CommandItem: OrderHandler(k, 1); break;
    case CommandStandBy:
      // A stand-by turn performs no action. The decision only sets the command for the next turn,
      // and this one is charged at the base cost.
      StandByDecision(k);
      FinishTurn(k, 0);
      break;
    default: break;
  }
}

int TargetLost(int k) {
  BattleUnit* u = Unit(k);
  // Having no target is not the same as losing one: the handler goes on and EnsureAiTarget picks
  // one.
  if (u->target == NoSlot) return 0;
  if (IsSlotEmpty(u->target)) {
    u->target = NoSlot;
    u->namedTarget = NoSlot;  // the named foe is gone: the unit chooses its own
    return 1;
  }
  const BattleUnit* t = Unit(u->target);
  // Facing a foe with its own looks, the unit may lose this turn in hesitation, but it keeps the
  // target and can strike later.
  if (t->fighter != nullptr && u->fighter != nullptr && FighterLooks(*t->fighter) == FighterLooks(*u->fighter))
    return RandomChance(SameLooksChance) ? 1 : 0;
  return 0;
}

int WillCastOnItsOwn(int k) {
  const BattleUnit* u = Unit(k);
  const UnitRecord* f = u->fighter;
  if (f == nullptr || u->kind == UnitKindFollower || u->eventMode == 7 || g_BattleState.magicSealed) return 0;
  if (!CanUseMagicAtAll(f) || HasStatus(*f, blocks::Cast)) return 0;
  // Low MP lowers the casting rate: a rate of 25 stays 25 above 60 percent MP, falls to 15 from 30
  // to 60, and to 5 at 29 or less. A result below zero counts as 0, so the unit does not cast.
  int c = FighterCastingRate(*f);
  const int mp = MpPercent(f);
  if (mp <= MpLow) c -= 20;
  else if (mp <= MpHigh) c -= 10;
  return Random() % 100 < (c < 0 ? 0 : c) ? 1 : 0;
}

int TryOwnMagic(int k, int* out) {
  *out = 0;
  if (WorkingWorldIsSecond() || !WillCastOnItsOwn(k)) return 0;
  EnsureAiTarget(k);
  // If no action suits, 0 is returned and the caller's order proceeds, though a target chosen just
  // above is kept.
  if (!ChooseAutoAction(k)) return 0;
  BattleUnit* u = Unit(k);
  SetUnitCommands(k, CommandMagic);
  int style = 0;
  const int result = ResolveActionEffect(k, 0, &style);
  if (result == 0) {
    u->attackStyle = static_cast<std::uint8_t>(style);
    SetUnitCommands(k, CommandStandBy);
  }
  *out = result;
  return 1;
}

int OrderTargetsGone(int k, int useItem) {
  ActionContext action;
  // Without a resolvable action there is nothing to check, so the order counts as intact and the
  // handler goes on.
  if (!ResolveActionContext(useItem ? SourceItem : SourceMagic, k, &action)) return 0;
  const UnitOrder& order = useItem ? Unit(k)->item : Unit(k)->magic;
  const int targets[2] = {order.firstTarget, order.secondTarget};
  const int kinds[2] = {action.row->TargetClass, action.row->TargetValue};
  for (int i = 0; i < 2; ++i)
    for (int chosen : ChosenTargetKinds)
      if (kinds[i] == chosen && IsSlotEmpty(targets[i])) return 1;
  return 0;
}

void StandByDecision(int k) {
  BattleUnit* u = Unit(k);
  const UnitRecord* f = u->fighter;
  // A command forced by a status is left as it is, unless the unit stands in smoke.
  if (u->forcedByStatus && !IsInSmoke(k)) return;
  if (u->eventMode == 2 || u->eventMode == 4 || u->eventMode == 6) {
    SetUnitCommands(k, CommandStandBy);
    return;
  }
  const int m = f->morale;
  // The tests follow one another, so low morale gets several tries at defending. Taking the
  // chances as percentages, morale 20 defends in 1 - 0.2 * 0.5 * 0.8 = 92 percent of cases, 40 in
  // 60 and 70 in 20. At 100 or more this never happens.
  if ((m < 30 && RandomChance(80)) || (m < 50 && RandomChance(50)) || (m < 100 && RandomChance(20))) {
    RemarkDefend(k);
    SetUnitCommands(k, CommandDefend);
    PostTurnToDefenceMessage(k);
    return;
  }
  const int h = HpPercent(f);
  const bool missileNear = HasMissileWeapon(k) && HasAdjacentEnemy(k);
  const bool steady = (FighterFightingTraits(*f) & TraitCombative) != 0;
  const bool bold = (FighterPersonalityTraits(*f) & TraitFiery) != 0;
  bool attack;
  // At 32 percent HP or less the unit mostly holds back. One with a missile weapon and an enemy
  // beside it never attacks, and one that is neither combative nor fiery does not either.
  if (h <= 32) {
    if (missileNear) attack = false;
    else if (steady) attack = RandomChance(bold ? 30 : 20);
    else attack = bold && RandomChance(10);
  } else {
    if (missileNear) attack = RandomChance(50);
    else if (ListHatedType(k) > 0) attack = RandomChance(30);
    else if (steady) attack = bold || RandomChance(95);
    else attack = RandomChance(bold ? 90 : 85);
  }
  if (attack) {
    SetUnitCommands(k, CommandAttack);
    PostTurnToAttackMessage(k);
  } else {
    SetUnitCommands(k, CommandStandBy);
  }
}
