/*
 * Works out whether an attack lands, how hard it hits, what it costs and which status it leaves,
 * and holds the small HP, MP and morale changes. ResolveAttack runs the chain: HitTest picks the
 * weapon or ability test, both end in RollHit, and only a hit goes on to RollCritical and
 * RollDamage. ResolveAttack only returns the damage; taking it off is the work of ApplyHpDamage.
 * Draws come from one shared generator, so adding, dropping or reordering one changes the results
 * that follow.
 */
#include "battle/rules/CombatRules.h"

#include <algorithm>

#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/move/Poses.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "edition/Edition.h"
#include "world/common/GameRandom.h"
#include "world/items/EquipEffects.h"
#include "world/state/Unit.h"

namespace {
constexpr int SpecialFoeTypeDodger = 249;
constexpr int DodgerRange = 30;
constexpr int DodgerMisses = 10;
constexpr int GroupBaneOfBeasts = 9;
constexpr int GroupBaneOfShields = 10;
constexpr int BeastClasses[] = {5, 6, 12};
constexpr int CriticalChanceFoe = 30;
constexpr int PartyCriticalRange = 1000;
constexpr int GroupCriticalRange = 1500;
constexpr int TimedShieldKindFire = 41;
constexpr int TimedShieldKinds[] = {41, 42, 43};
constexpr int AttributeFlies = 1;
constexpr int SlotLevitation = 2;

struct OnHit {
  int property;
  int status;
  int resistEffect;
};
// In the order the rule tries them.
constexpr OnHit OnHitProperties[] = {
    {2, StatusPoisoned, EffectResistPoison},
    {1, 32, EffectResistParalysis},
    {3, 8, EffectResistDrunk},
};

int Low16(int v) { return v & 0xffff; }

bool HasShieldEffect(const UnitRecord& t) { return HasTimedBuff(&t, 0) != 0; }
bool HasFireShield(const UnitRecord& t) {
  // Equipment counts only while buff slot 0 is empty; another timed buff in that slot hides the
  // fire shield the equipment would give.
  return TimedBuff0Is(&t, TimedShieldKindFire) || (t.buffKind[0] == 0 && EquipGrantsItemKind(&t, TimedShieldKindFire));
}
// Counts the sources of resistance to the element: two armour checks, the fighter's own code and
// its unit group. The hit test doubles defence once per match and the damage rule cuts by a third
// once per match. Element classes start at 0 and the codes at 1, hence the added 1.
int ElementMatches(const UnitRecord& t, int cls) {
  return ArmourResistIs(&t, 2, cls + 1) + ArmourResistIs(&t, 3, cls + 1) + (FighterResistCode(t) == cls + 1 ? 1 : 0) +
         (UnitGroup(t) == cls + 4 ? 1 : 0);
}
}  // namespace

// Looks only at the five slots of k's own half, party or group; followers and added units get 0.
// Three matching units are enough.
int HasGroupMajority(int k, int group) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr) return 0;
  int first;
  if (u->kind == UnitKindParty) first = 0;
  else if (u->kind == UnitKindGroup) first = FirstGroupSlot;
  else return 0;
  int n = 0;
  for (int s = first; s < first + 5; ++s)
    if (!IsSlotEmpty(s) && IsUnitActive(s) && SlotFighter(s) != nullptr && UnitGroupIs(SlotFighter(s), group)) ++n;
  return n > 2 ? 1 : 0;
}

int IsShielded(int k) {
  const UnitRecord* f = SlotFighter(k);
  return f != nullptr && (UnitAttributeIs(f, AttributeFlies) || HasTimedBuff(f, SlotLevitation)) ? 1 : 0;
}

// A party member with the critical status always succeeds, while the other kinds get 30 in 100.
// Without it the rate is measured against 1000, or 1500 for the group: a rate of 50 with an
// equipment bonus of 20 gives a party member 60 in 1000, and the same rate gives a group unit 50
// in 1500.
int RollCritical(int attacker) {
  const BattleUnit* u = Unit(attacker);
  const UnitRecord* f = SlotFighter(attacker);
  if (u == nullptr || f == nullptr) return 0;
  const bool critical = HasStatus(*f, StatusCritical);
  const int rate = FighterCriticalRate(*f);
  switch (u->kind) {
    case UnitKindParty: {
      if (critical) return 1;
      const int v = EquipEffectSum(f, EffectCriticalBonus);
      return Random() % PartyCriticalRange < (v + 100) * rate / 100 ? 1 : 0;
    }
    case UnitKindGroup:
      if (critical) return Random() % 100 < CriticalChanceFoe ? 1 : 0;
      return Random() % GroupCriticalRange < rate ? 1 : 0;
    case UnitKindFollower:
    case UnitKindAdded:
      if (critical) return Random() % 100 < CriticalChanceFoe ? 1 : 0;
      return Random() % PartyCriticalRange < rate ? 1 : 0;
    default:
      return 0;
  }
}

namespace {
// The attack draw first, then the defence draw.
int RollAgainst(int a, int defenceRange, int m) {
  // Attack 100 at morale 80 gives x from 0 to 80. The two draws stand in separate statements to
  // fix their order, and a tie is a miss.
  const int x = m * (Random() % (a + 1)) / 100;
  const int y = Random() % defenceRange;
  return x > y ? 1 : 0;
}
}  // namespace

int RollHit(int target, int a, int d, int m) {
  const UnitRecord* t = SlotFighter(target);
  if (t == nullptr) return 0;
  // Negative values are raised to 0 so that the ranges handed to RollAgainst stay at 1 or more; a
  // modulo by 0 would be undefined.
  a = std::max(a, 0);
  d = std::max(d, 0);
  int hit = 0;
  if (IsCurrentSpecialUnit(t)) {
    // The special unit defends with its full doubled value where others use half: defence 40 makes
    // the range 81 instead of 21.
    hit = RollAgainst(a, 2 * d + 1, m);
  } else if constexpr (IsStandard) {
    // The standard rule knows no dodging type and no evasion.
    hit = RollAgainst(a, d / 2 + 1, m);
  } else {
    // The type is tested first, so only this foe type costs a draw here; draws 0 to 9 of 30 dodge,
    // one time in three.
    const bool dodged = FighterType(*t) == SpecialFoeTypeDodger && Random() % DodgerRange < DodgerMisses;
    if (!dodged) {
      const int e = EquipEffectSum(t, EffectEvasion);
      // With evasion, attack and defence play no part: evasion 20 is beaten by draws 21 to 99,
      // which is 79 in 100.
      hit = e > 0 ? (Random() % 100 > e ? 1 : 0) : RollAgainst(a, d / 2 + 1, m);
    }
  }
  // A helpless defender is always hit (deluxe); the ward cell is never.
  if (IsDeluxe && HasStatus(*t, StatusBound | StatusAsleep)) hit = 1;
  // Stands after the helpless rule so that the cell protects a bound or sleeping unit too.
  if (IsOnSafeCell(target)) hit = 0;
  return hit;
}

int WeaponHitTest(int attacker, int target) {
  const UnitRecord* f = SlotFighter(attacker);
  const UnitRecord* t = SlotFighter(target);
  if (f == nullptr || t == nullptr) return 0;
  int a = FighterAttack(*f);
  const int m = f->morale;
  int d = FighterDefence(*t);
  // The factors multiply up: defence 30 with the first affinity and a defending target becomes
  // 120. Halving rounds down, so moving a division ahead of a doubling can change the result by
  // one.
  if (WeaponMatchesAffinity(f, t)) d *= 2;
  if (WeaponMatchesAffinity2(f, t)) d /= 2;
  if (WeaponBeatsClass(f, t)) a *= IsCurrentSpecialUnit(t) ? 4 : 2;
  if (WeaponBeatsClass2(f, t)) d *= 2;
  if (Unit(target)->commandInForce == CommandDefend) d *= 2;
  if (HasGroupMajority(attacker, GroupBaneOfBeasts) &&
      std::find(std::begin(BeastClasses), std::end(BeastClasses), UnitClass(*t)) != std::end(BeastClasses))
    d /= 2;
  if (HasGroupMajority(attacker, GroupBaneOfShields) && IsShielded(target)) d /= 2;
  if (HasShieldEffect(*t)) d *= 2;
  std::uint16_t costs[2];
  EquipEffectSums(f, {EffectHpCost, EffectMpCost}, costs);
  const int hpCost = costs[0], mpCost = costs[1];
  // An attack value of 0 cannot win the draw in RollAgainst. An HP cost must leave at least 1 HP,
  // while an MP cost may use up the last point; PayAttackCosts draws the same two lines.
  if (hpCost != 0 && hpCost >= FighterHp(*f)) a = 0;
  if (Unit(attacker)->attackKind != AttackKindBlow && mpCost != 0 && mpCost > FighterMp(*f)) a = 0;
  return RollHit(target, a, d, m);
}

int AbilityHitTest(int attacker, int target, int cls) {
  const UnitRecord* f = SlotFighter(attacker);
  const UnitRecord* t = SlotFighter(target);
  if (f == nullptr || t == nullptr) return 0;
  const int a = FighterAttack(*f);
  const int m = f->morale;
  int d = FighterDefence(*t);
  const bool element = cls >= 0 && cls <= 2;
  if (element) {
    // Each match doubles defence: 25 with two matches becomes 100. A weakness then halves it once.
    d <<= ElementMatches(*t, cls);
    if (FighterWeakCode(*t) == cls + 1) d /= 2;
  }
  if (Unit(target)->commandInForce == CommandDefend) d *= 2;
  // A target whose own side has the majority of the matching group is missed outright, without a
  // draw.
  if (element && HasGroupMajority(target, cls + 4)) return 0;
  int used = d;
  // The fire shield gives four times the defence against element class 0; against anything else a
  // shield only doubles it.
  if (HasFireShield(*t) && cls == 0) used = d * 4;
  else if (HasShieldEffect(*t)) used = d * 2;
  return RollHit(target, a, used, m);
}

// A unit with no attack kind set never hits, and no draw is taken for it.
int HitTest(int attacker, int target) {
  const BattleUnit* u = Unit(attacker);
  if (u == nullptr) return 0;
  switch (u->attackKind) {
    case AttackKindAbility: return AbilityHitTest(attacker, target, u->attackElement);
    case AttackKindBlow:
    case AttackKindRanged:
    case AttackKindWeaponEffect: return WeaponHitTest(attacker, target);
    default: return 0;
  }
}

int WeaponDamageModifiers(int attacker, int target, int n) {
  const UnitRecord* f = SlotFighter(attacker);
  const UnitRecord* t = SlotFighter(target);
  if (f == nullptr || t == nullptr) return n;
  // Each step works on the result of the one before and rounds down: 100 becomes 66 with the first
  // affinity and then 132 when the weapon beats the class. The last rule divides by ten, so damage
  // below 10 falls to 0.
  if (WeaponMatchesAffinity(f, t)) n = Low16(2 * n / 3);
  if (WeaponMatchesAffinity2(f, t)) n = Low16(3 * n / 2);
  if (WeaponBeatsClass(f, t)) n = Low16(2 * n);
  if (WeaponBeatsClass2(f, t)) n = n / 10;
  return n;
}

int AbilityDamageModifiers(int attacker, int target, int cls, int n) {
  const UnitRecord* t = SlotFighter(target);
  if (SlotFighter(attacker) == nullptr || t == nullptr || cls < 0 || cls > 2) return n;
  // Every match takes a third off the rounded result: 100 becomes 66, then 44. The fire shield
  // adds one more such cut against class 0.
  for (int i = ElementMatches(*t, cls); i > 0; --i) n = 2 * n / 3;
  if (FighterWeakCode(*t) == cls + 1) n = Low16(3 * n / 2);
  if (cls == 0 && HasFireShield(*t)) n = 2 * n / 3;
  return n;
}

int RollDamage(int attacker, int target, int critical) {
  const UnitRecord* f = SlotFighter(attacker);
  if (f == nullptr || SlotFighter(target) == nullptr) return 0;
  const int a = FighterAttack(*f);
  const int m = f->morale;
  int n;
  if (critical) {
    // With attack 100 and morale 80 the draw of 0 to 20 scales to 0 to 16 on top of 26, so 26 to
    // 42 damage. Morale was read beforehand, so the swing of 5 points below counts from the next
    // strike on.
    n = Low16(m * (Random() % (a / 5 + 1)) / 100 + a / 4 + 1);
    AdjustMorale(attacker, 5);
    AdjustMorale(target, -5);
  } else {
    // The same attacker does 5 to 20 here: a draw of 0 to 15, plus 4 from morale, plus 1. The
    // final 1 keeps the damage above 0 before the modifiers.
    n = Low16(Random() % (3 * a / 20 + 1) + a * m / 2000 + 1);
  }
  switch (Unit(attacker)->attackKind) {
    case AttackKindBlow:
    case AttackKindRanged:
    case AttackKindWeaponEffect: return WeaponDamageModifiers(attacker, target, n);
    case AttackKindAbility: return AbilityDamageModifiers(attacker, target, Unit(attacker)->attackElement, n);
    default: return n;
  }
}

int ResolveAttack(int attacker, int target, int* outHit, int* outCritical) {
  *outHit = 0;
  *outCritical = 0;
  // A miss returns before the critical and damage draws, with both flags already 0.
  if (!HitTest(attacker, target)) return 0;
  const int critical = RollCritical(attacker);
  const int damage = RollDamage(attacker, target, critical);
  *outHit = 1;
  *outCritical = critical;
  return damage;
}

int PayAttackCosts(int attacker, int hit, int* outHp, int* outMp) {
  *outHp = 0;
  *outMp = 0;
  UnitRecord* f = SlotFighter(attacker);
  if (f == nullptr) return 0;
  // Paying changes HP and MP only, never the equipment: one walk for all three.
  std::uint16_t costs[3];
  EquipEffectSums(f, {EffectHpCost, EffectMpCost, EffectRecoil}, costs);
  const int hpCost = costs[0], mpCost = costs[1], recoil = costs[2];
  // A cost that would use up the last HP is not charged at all; recoil further down has no such
  // limit and can bring the attacker to 0.
  if (hpCost != 0 && hpCost < FighterHp(*f)) {
    f->working[ValHp] = static_cast<std::uint16_t>(FighterHp(*f) - hpCost);
    *outHp = hpCost;
  }
  if (mpCost != 0 && FighterMp(*f) >= mpCost) {
    f->working[ValMp] = static_cast<std::uint16_t>(FighterMp(*f) - mpCost);
    *outMp = mpCost;
  }
  if (hit && recoil > 0) {
    // Recoil takes what is left after the cost: with 20 HP, cost 5 and recoil 30 the attacker
    // loses 5 and then 15, the reported total is 20 and the return value is 1.
    const int lost = std::min(recoil, FighterHp(*f));
    f->working[ValHp] = static_cast<std::uint16_t>(FighterHp(*f) - lost);
    *outHp += lost;
  }
  // Called after both deductions, because NoteHpLost measures the wound from the current HP.
  if (*outHp > 0) NoteHpLost(attacker);
  return FighterHp(*f) == 0 ? 1 : 0;
}

int InflictStatusOnHit(int attacker, int target) {
  const UnitRecord* f = SlotFighter(attacker);
  UnitRecord* t = SlotFighter(target);
  if (f == nullptr || t == nullptr || target == FirstAllySlot) return 0;
  // Counts the units standing on the target's side; for other kinds it stays 0 and so falls under
  // the "fewer than three" rules below.
  int n = 0;
  const int kind = Unit(target)->kind;
  if (kind == UnitKindParty) {
    for (int s = 0; s < FirstGroupSlot; ++s) n += !IsSlotEmpty(s);
  } else if (kind == UnitKindGroup) {
    for (int s = FirstGroupSlot; s < FirstAllySlot; ++s) n += !IsSlotEmpty(s) && IsUnitActive(s);
  }
  int inflicted = 0;
  for (const OnHit& p : OnHitProperties) {
    if (FighterOnHitProperty(*f) != p.property || FighterOnHitProperty(*t) == p.property) continue;
    const bool resists = EquipHasEffect(t, p.resistEffect, nullptr) != 0;
    // The turns are drawn before the success roll and even when that roll fails, which keeps the
    // number of draws the same.
    int turns = RandomHalfToDouble(UnitLevel(*f));
    if (resists) turns /= 2;
    int threshold = 30;
    if (n < 3 && resists) threshold = 8;
    else if (n < 3 || resists) threshold = 15;
    // Lower morale makes the status likelier: at threshold 30 and morale 60, draws 0 to 49
    // succeed, while at morale 100 only 0 to 29 do.
    const bool success = (Random() % 100) * t->morale / 100 < threshold;
    if (success || (inflicted && p.status != StatusPoisoned)) {
      SetUnitStatus(t, p.status, turns);
      PostStatusInflictedMessage(target, p.status);
      inflicted = 1;
    }
  }
  return inflicted;
}

// The sum is clamped before it is narrowed to a byte, so a large loss cannot wrap round to high
// morale.
void AdjustMorale(int k, int delta) {
  UnitRecord* f = SlotFighter(k);
  if (f != nullptr) f->morale = static_cast<std::uint8_t>(std::clamp(f->morale + delta, MoraleMin, MoraleMax));
}

void NoteHpLost(int k) {
  const UnitRecord* f = SlotFighter(k);
  if (f == nullptr) return;
  BattleUnit* u = Unit(k);
  // Only a wound deeper than any before moves the battle on: harm that
  // regrows between blows goes round in a circle.
  const int lost = FighterMaxHp(*f) - FighterHp(*f);
  if (lost > u->mostHpLost) {
    u->mostHpLost = lost;
    g_BattleState.lastProgressTurn = g_BattleState.turnsBegun;
  }
}

// Returns 1 whenever HP stands at 0 afterwards, even if n was 0. The out value is the full n, not
// the HP actually lost: 25 damage on 10 HP leaves 0 and reports 25.
int ApplyHpDamage(int k, int n, int* out) {
  UnitRecord* f = SlotFighter(k);
  if (out != nullptr) *out = 0;
  if (f == nullptr) return 0;
  BattleUnit* u = Unit(k);
  if (n != 0) {
    const int hp = FighterHp(*f);
    const int left = n >= hp ? 0 : hp - n;
    f->working[ValHp] = static_cast<std::uint16_t>(left);
    if (out != nullptr) *out = n;
    NoteHpLost(k);
  }
  // Runs for a strike of 0 damage as well. The flag is used up by the first hit, but only a sleep
  // on its last turn is ended by it.
  if (u->wakesWhenHit != 0) {
    u->wakesWhenHit = 0;
    if (GetStatusTurns(f, StatusAsleep) == 1) {
      ClearUnitStatus(f, StatusAsleep);
      ShowFacingPose(k, u->facing);
    }
  }
  return FighterHp(*f) == 0 ? 1 : 0;
}

int ApplyMpDamage(int k, int n, int* out) {
  UnitRecord* f = SlotFighter(k);
  if (out != nullptr) *out = 0;
  if (f == nullptr || n == 0) return 0;
  const int mp = FighterMp(*f);
  // Unlike HP damage, the amount reported is what was really taken: 30 off a pool of 12 reports
  // 12.
  if (mp <= n) {
    f->working[ValMp] = 0;
    if (out != nullptr) *out = mp;
  } else {
    f->working[ValMp] = static_cast<std::uint16_t>(mp - n);
    if (out != nullptr) *out = n;
  }
  return FighterMp(*f) == 0 ? 1 : 0;
}

int RestoreHpOrMp(int k, int which, int n, int* out) {
  UnitRecord* f = SlotFighter(k);
  if (out != nullptr) *out = 0;
  if (f == nullptr || n == 0) return 0;
  const int current = which == 0 ? ValHp : ValMp;
  const int maximum = which == 0 ? ValMaxHp : ValMaxMp;
  const int before = f->working[current];
  const int after = std::min<int>(before + n, f->working[maximum]);
  // Keeps a value that already stands above its maximum from being lowered by healing.
  f->working[current] = static_cast<std::uint16_t>(std::max(after, before));
  if (out != nullptr) *out = f->working[current] - before;
  // 90 of 100 HP healed by 30 gives 100, reports a gain of 10 and returns 1; reaching the maximum
  // exactly returns 1 too.
  return before + n >= f->working[maximum] ? 1 : 0;
}

void UpdateCriticalCondition(int k) {
  UnitRecord* f = SlotFighter(k);
  if (f != nullptr) UpdateLowHpStatus(f);
}
