/*
 * Carries out one unit's attack from its message to the aftermath. ExecuteUnitAction empties the
 * reach, fallen and hit lists in g_BattleState, picks a pattern by attack kind and weapon,
 * restores the attacker's aim, then settles relations, falls, remarks, guards and withdrawal from
 * those lists. A pattern makes its strikes, directly or as tasks running side by side, and pays
 * the attacker's costs after them. The weapon, line and ability hits differ in scaling, status and
 * cues but meet in WeaponHitCommon, which applies one resolved blow. Effect requests and hit
 * blocks are locals of the pattern, so it waits for them before their scope ends.
 */
#include <algorithm>
#include <vector>

#include "battle/actions/ActionEffects.h"
#include "battle/attack/AttackChoice.h"
#include "battle/effects/BattleEffects.h"
#include "battle/move/Defeat.h"
#include "battle/move/Poses.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/effects/UnitEffects.h"
#include "engine/common/TaskScheduler.h"
#include "battle/sound/BattleCues.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {
constexpr int EffectMultiStrike = 23;
constexpr int WeaponTypeSweep = 10;
constexpr int WeaponTypePierce = 9;
constexpr int WeaponTypeItemEffect = 7;
constexpr int AbilityBreath = 1;
constexpr int CriticalFallChance = 9;  // rand % 100 <= 9
constexpr int RelationForRescue = 3;
constexpr int RelationFriendlyFire = -3;
// BreathAttack draws one of these when the ordered code is AbilityCodeByType; each is below 5, so
// it has an entry in AbilityHitEffect.
constexpr int BreathCodes[] = {0, 1, 4};
constexpr int AbilityFirstEffect[] = {3180, 3188, 3196, 3184};
constexpr int ThrownFlightCell = 3164;
constexpr int SpecialThrownFlightCell = 3168;
constexpr int AbilityHitEffect[] = {3236, 3244, 3252, 3240, 3228};
// The hit cue of a strike: by the weapon, by the line, or by the ability code.
constexpr int CueWeaponHit = -1;
// Both cue markers are negative so that they cannot collide with the ability codes 0 to 4, which
// PlayHitCue takes through the same parameter.
constexpr int CueLineHit = -2;

// Tests bit 0 of the fighting traits. ActionRelations leaves such a member out of the larger gain
// and of the loss. The slot must hold a fighter, since the pointer is dereferenced unchecked.
bool Loyal(int k) { return (FighterFightingTraits(*SlotFighter(k)) & 1) != 0; }

// A multi-strike sum of 0 still means one strike. With a sum of 2, a fighter of type 245 or 246
// strikes three times where extraForBig is set and twice where it is not; the shots and throws
// pass false.
int StrikeCount(int k, bool extraForBig) {
  int s = EquipEffectSum(SlotFighter(k), EffectMultiStrike);
  if (s == 0) s = 1;
  const UnitRecord* f = SlotFighter(k);
  if (extraForBig && (IsUnitType245(f) || IsUnitType246(f))) ++s;
  return s;
}

// Pays the attack's costs after a strike; 1 when the attacker fell by them.
bool PayAndShowCosts(int k, int hit) {
  int hp = 0, mp = 0;
  // The amounts come back through hp and mp, and a zero amount shows no number. Callers must stop
  // striking on a true result, because the attacker has already been defeated here.
  const int fell = PayAttackCosts(k, hit, &hp, &mp);
  if (hp != 0) ShowDamageNumberAndWait(k, hp);
  if (mp != 0) ShowDamageNumberAndWait(k, mp);
  if (fell) DefeatUnit(k, 0);
  return fell != 0;
}

// The picture of a shot by weapon element; 0 means none, and SingleShot and FourWayShot then go
// straight to the blow. Element 8 has a picture only if the weapon's type is 8 as well.
int MissileEffect(int k) {
  switch (UnitWeaponElement(k)) {
    case 8: return UnitWeaponTypeIs(k, 8) ? 3220 : 0;
    // The piercing weapons' shot: the directional bolt of code 16, so that
    // the line shot is seen flying along its row or column.
    case WeaponTypePierce: return 3160;
    case 14: return 3156;
    case 16: return 3160;
    case 17: return 3172;
    case 18: return 3176;
    default: return 0;
  }
}

// A hit task's block, on its starter's stack: the flag (status infliction
// allowed for a weapon hit, the position in the line for a line hit, the hit
// effect for an ability hit), the result (1 hit), the target, the attacker,
// and the done flag the task's end sets.
struct HitTaskBlock {
  // The patterns fill the block by position, so the order of the fields matters: {1, 0, e.unit, k,
  // 0} is flag, result, target, attacker, done.
  std::int32_t flag = 0;
  std::int32_t result = 0;
  std::int32_t target = 0;
  std::int32_t attacker = 0;
  std::int32_t done = 0;
};

// A task takes a single integer argument, so the block's address travels as one and is turned back
// here. The block has to stay at that address until its task has ended.
HitTaskBlock* HitBlockOf(std::uintptr_t a) { return reinterpret_cast<HitTaskBlock*>(a); }
void WeaponHitBody(std::uintptr_t a) {
  HitTaskBlock* b = HitBlockOf(a);
  b->result = WeaponHitTask(b->attacker, b->target, b->flag);
}
void LineHitBody(std::uintptr_t a) {
  HitTaskBlock* b = HitBlockOf(a);
  b->result = LineHitTask(b->attacker, b->target, b->flag);
}
void AbilityHitBody(std::uintptr_t a) {
  HitTaskBlock* b = HitBlockOf(a);
  b->result = AbilityHitTask(b->attacker, b->target, b->flag);
}
void HitDone(std::uintptr_t a) { HitBlockOf(a)->done = 1; }

// Starts the hit task on the block. Outside a task, or with every task slot
// taken, it runs to its end at once.
void StartHitTask(TaskBody body, HitTaskBlock& b) {
  b.done = 0;
  const auto argument = reinterpret_cast<std::uintptr_t>(&b);
  // The body and HitDone get the same argument, so the result and the done flag land in the same
  // block.
  if (!InTask() || !StartTask(body, argument, HitDone, argument)) {
    body(argument);
    // HitDone is not run on this path, so the flag is set by hand; otherwise WaitHitTasks would
    // wait for a task that was never started.
    b.done = 1;
  }
}

// Waits for every block's task; 1 when any of them hit.
int WaitHitTasks(HitTaskBlock* blocks, int n) {
  // The blocks may finish in any order, since a flag already set simply lets the wait pass. With n
  // of 0 the answer is 0, a miss.
  int hit = 0;
  for (int i = 0; i < n; ++i) {
    WaitUntilSet(blocks[i].done);
    hit |= blocks[i].result;
  }
  return hit;
}

// An attack's moving picture, shown only where frames pass (in a task); its
// request is waited for before it goes.
void StartAttackEffect(int (*start)(EffectRequest*), EffectRequest& r) {
  // Without a task no effect is started, and the request is marked done at once so that the
  // pattern's later WaitUntilSet falls through.
  if (InTask()) start(&r);
  else r.done = 1;
}

// The part of a unit's aim that a pattern may change: SweepBlow and FourWayShot overwrite target
// and facing as they turn from unit to unit. The aftermath has to see the aim the unit began with.
struct SavedAim {
  int target;
  std::uint8_t facing;
  std::uint8_t direction;
};
SavedAim SaveAim(int k) { return {Unit(k)->target, Unit(k)->facing, Unit(k)->attackDirection}; }
void RestoreAim(int k, const SavedAim& aim) {
  BattleUnit* u = Unit(k);
  // An attacker that fell while acting may have left its slot, and then there is no aim to put
  // back.
  if (IsSlotEmpty(k)) return;
  u->target = aim.target;
  u->facing = aim.facing;
  u->attackDirection = aim.direction;
}

void SingleBlow(int k) {
  const int s = StrikeCount(k, true);
  // The fallen list was emptied before the pattern, so the first entry in it ends the series: with
  // three strikes and a target felled by the second, the third is not made.
  for (int i = 0; i < s && g_BattleState.fallen.empty(); ++i) {
    ShowAttackPose(k, 0);
    const int hit = WeaponHitTask(k, Unit(k)->target, 1);
    if (PayAndShowCosts(k, hit)) return;
  }
}

void SweepBlow(int k) {
  CollectAdjacentTargets(k);
  // A copy of the shared list, so that the rounds below walk the same entries whatever the strikes
  // do to reachB.
  const std::vector<ReachEntry> reach = g_BattleState.reachB;
  const int s = StrikeCount(k, true);
  // The mask keeps the direction in 0 to 3, and (first + d) & 3 wraps round: from 3 the order is
  // 3, 0, 1, 2.
  const int first = Unit(k)->attackDirection & 3;
  for (int i = 0; i < s; ++i) {
    // One unit a direction, starting with the attack's; all struck at once.
    HitTaskBlock hits[4];
    int n = 0;
    for (int d = 0; d < 4; ++d) {
      const int dir = (first + d) & 3;
      for (const ReachEntry& e : reach)
        if (e.value == dir && !IsFallen(e.unit) && !IsSlotEmpty(e.unit)) {
          // The attacker faces the first direction that still has a unit to strike, which need not
          // be the attack's own direction.
          if (n == 0) Unit(k)->facing = static_cast<std::uint8_t>(dir);
          hits[n++] = HitTaskBlock{1, 0, e.unit, k, 0};
          break;
        }
    }
    // Nobody is left to strike, so the round ends before any cost is paid.
    if (n == 0) return;
    Unit(k)->target = hits[0].target;
    for (int j = 0; j < n; ++j) StartHitTask(WeaponHitBody, hits[j]);
    // The costs are paid once a round however many units were struck, and count as a hit if any
    // blow landed. The wait also keeps hits alive until the last task has written to it.
    if (PayAndShowCosts(k, WaitHitTasks(hits, n))) return;
    if (std::all_of(reach.begin(), reach.end(), [](const ReachEntry& e) { return IsFallen(e.unit) != 0; })) return;
  }
}

void SingleShot(int k) {
  const int s = StrikeCount(k, false);
  for (int i = 0; i < s && g_BattleState.fallen.empty(); ++i) {
    ShowAttackPose(k, 0);
    PlayMissileSound(k);
    const int effect = MissileEffect(k);
    if (effect != 0) PlayBattleEffectAndWait(effect, Unit(k)->target);
    // The shot's picture has played out by now, so the blow lands on arrival. The last argument 0
    // means that a shot inflicts no status, unlike SingleBlow.
    const int hit = WeaponHitTask(k, Unit(k)->target, 0);
    if (PayAndShowCosts(k, hit)) return;
  }
}

// The weapon flies out on its arc and back; the blow lands once half the
// orbit's time has passed.
void ThrowAttack(int k) {
  const int s = StrikeCount(k, false);
  for (int i = 0; i < s && g_BattleState.fallen.empty(); ++i) {
    ShowAttackPose(k, 0);
    PlayMissileSound(k);
    const int target = Unit(k)->target;
    EffectRequest flight;
    flight.cell = HasSpecialThrownWeapon(k) ? SpecialThrownFlightCell : ThrownFlightCell;
    flight.source = k;
    flight.target = target;
    StartAttackEffect(StartBoomerangEffect, flight);
    WaitFrames(HalfOrbitFrames());
    HitTaskBlock hit{0, 0, target, k, 0};
    StartHitTask(WeaponHitBody, hit);
    const int struck = WaitHitTasks(&hit, 1);
    // The blow is over before the weapon is back. The flight request is a local of this pass, so
    // its effect must have ended before the next throw or a return.
    WaitUntilSet(flight.done);
    if (PayAndShowCosts(k, struck)) return;
  }
}

// The shot flies along the attack's row or column to the field's edge and
// strikes every unit listed in line at once, each by its place in the line.
void PiercingShot(int k) {
  CollectLineTargets(k);
  const std::vector<ReachEntry> reach = g_BattleState.reachA;
  const int s = StrikeCount(k, false);
  for (int i = 0; i < s; ++i) {
    ShowAttackPose(k, 0);
    PlayMissileSound(k);
    EffectRequest line;
    line.cell = MissileEffect(k);
    line.source = k;
    line.target = Unit(k)->target;
    StartAttackEffect(StartLineEffect, line);
    std::vector<HitTaskBlock> hits;
    for (const ReachEntry& e : reach) {
      if (IsFallen(e.unit) || IsSlotEmpty(e.unit)) continue;
      // The place in line counts only the units still standing. With three in line they get 0, 1
      // and 2; once the first has fallen, the next shot gives the other two 0 and 1, so they take
      // more damage.
      hits.push_back(HitTaskBlock{static_cast<std::int32_t>(hits.size()), 0, e.unit, k, 0});
    }
    // Started once the list is whole: a block must not move while its task runs.
    for (HitTaskBlock& b : hits) StartHitTask(LineHitBody, b);
    const int hitAny = WaitHitTasks(hits.data(), static_cast<int>(hits.size()));
    WaitUntilSet(line.done);
    // One payment per shot, whatever the number of units in its line.
    if (PayAndShowCosts(k, hitAny)) return;
    if (std::all_of(reach.begin(), reach.end(), [](const ReachEntry& e) { return IsFallen(e.unit) != 0; })) return;
  }
}

// Unlike the sweep, this finishes one direction before turning to the next, with all its strikes
// on the unit there. Each shot is paid for separately: two strikes and four units can mean eight
// payments.
void FourWayShot(int k) {
  CollectNearestPerDirection(k);
  const std::vector<ReachEntry> reach = g_BattleState.reachB;
  const int s = StrikeCount(k, false);
  const int first = Unit(k)->attackDirection & 3;
  for (int d = 0; d < 4; ++d) {
    const int dir = (first + d) & 3;
    for (const ReachEntry& e : reach) {
      if (e.value != dir || IsFallen(e.unit) || IsSlotEmpty(e.unit)) continue;
      Unit(k)->target = e.unit;
      Unit(k)->facing = static_cast<std::uint8_t>(dir);
      // A unit that falls ends the shots in its own direction only; the outer loop goes on to the
      // next.
      for (int i = 0; i < s && !IsFallen(e.unit) && !IsSlotEmpty(e.unit); ++i) {
        const int effect = MissileEffect(k);
        if (effect != 0) PlayBattleEffectAndWait(effect, e.unit);
        const int hit = WeaponHitTask(k, e.unit, 0);
        if (PayAndShowCosts(k, hit)) return;
      }
    }
    if (std::all_of(reach.begin(), reach.end(), [](const ReachEntry& e) { return IsFallen(e.unit) != 0; })) return;
  }
}

// One strike, whatever StrikeCount would give. Codes 0 to 3 first play an effect on the attacker
// and then one on the target; code 4 has only the second. Any other code gives effect 0, which
// WeaponHitCommon does not play.
void AbilityStrike(int k) {
  const int code = Unit(k)->attackElement;
  PostAttackMessage(k);
  ShowCastPose(k, 0);
  PlayAbilityStrikeCue();
  if (code >= 0 && code < 4) PlayBattleEffectAndWait(AbilityFirstEffect[code], k);
  const int effect = code >= 0 && code < 5 ? AbilityHitEffect[code] : 0;
  const int hit = AbilityHitTask(k, Unit(k)->target, effect);
  PayAndShowCosts(k, hit);
}

// The breath travels to the target; its blow starts when it arrives.
void BreathAttack(int k) {
  BattleUnit* u = Unit(k);
  const int s = StrikeCount(k, true);
  const int ordered = u->attackElement;
  for (int i = 0; i < s; ++i) {
    // The draw is repeated for each strike, so one action may mix codes. It is stored in the unit
    // because AbilityHitTask reads its cue from attackElement.
    if (ordered == AbilityCodeByType) u->attackElement = static_cast<std::uint8_t>(BreathCodes[Random() % 3]);
    const int code = u->attackElement;
    PlayBreathSound(code);
    EffectRequest breath;
    breath.source = k;
    breath.target = u->target;
    StartAttackEffect(StartBreathEffect, breath);
    WaitFrames(BreathFrames(k, u->target));
    HitTaskBlock hit{code < 5 ? AbilityHitEffect[code] : 0, 0, u->target, k, 0};
    StartHitTask(AbilityHitBody, hit);
    const int struck = WaitHitTasks(&hit, 1);
    WaitUntilSet(breath.done);
    const bool fell = PayAndShowCosts(k, struck);
    // RestoreAim does not cover attackElement, so the ordered code is put back here, before any
    // return.
    u->attackElement = static_cast<std::uint8_t>(ordered);
    if (fell || IsFallen(u->target) || IsSlotEmpty(u->target)) return;
  }
}

}  // namespace

// Party relations after the action of party unit k.
void ActionRelations(int k) {
  const int ck = PartyCharaInSlot(k);
  // Every other party member in these slots gains 1, whether or not anything fell.
  for (int j = 0; j < FirstGroupSlot; ++j)
    if (j != k && !IsSlotEmpty(j) && IsPartyKind(j)) AddRelation(PartyCharaInSlot(j), ck, 1);
  // A member whose own target was felled gains 3 more, so 4 in all for one such unit. Members with
  // the Loyal trait are passed over.
  for (const UnitRecordEntry& fallen : g_BattleState.fallen)
    for (int j = 0; j < FirstGroupSlot; ++j)
      if (j != k && !IsSlotEmpty(j) && IsPartyKind(j) && Unit(j)->target == fallen.unit && !Loyal(j))
        AddRelation(PartyCharaInSlot(j), ck, RelationForRescue);
  if (g_BattleState.fallen.empty()) return;
  for (int j = 0; j < FirstGroupSlot; ++j) {
    if (j == k || IsSlotEmpty(j) || !IsPartyKind(j) || Loyal(j)) continue;
    // A member that one of the fallen was aiming at has been helped and bears no grudge. This
    // reads the fallen units' targets, which is why ExecuteUnitAction calls it ahead of UnitFalls.
    const bool targetedByFallen = std::any_of(g_BattleState.fallen.begin(), g_BattleState.fallen.end(),
                                              [j](const UnitRecordEntry& e) { return Unit(e.unit)->target == j; });
    if (targetedByFallen) continue;
    bool attacked = false;
    for (int g = FirstGroupSlot; g < FirstAllySlot; ++g)
      if (!IsSlotEmpty(g) && IsUnitActive(g) && Unit(g)->target == j) attacked = true;
    if (attacked) {
      // An active foe still aims at this member while k felled another. The 1 taken here cancels
      // the 1 given at the top.
      AddRelation(PartyCharaInSlot(j), ck, -1);
      RemarkDefeatThisToo(j, k);
    }
  }
}

void ActionRemarks(int k) { RunActionRemarks(k); }

namespace {

// Takes either a negative marker or an ability code; a code outside 0 to 4 stays silent.
void PlayHitCue(int cue, int attacker, int critical) {
  switch (cue) {
    case CueWeaponHit: PlayWeaponHitSound(attacker, critical); break;
    case CueLineHit: PlayLineHitSound(attacker, critical); break;
    case 0: PlayCue56OrCritical(critical); break;
    case 1: PlayCue57OrCritical(critical); break;
    case 2: PlayCue59OrCritical(critical); break;
    case 3: PlayCue60OrCritical(critical); break;
    case 4: PlayCue26OrCritical(critical); break;
    default: break;
  }
}

void WeaponHitCommon(int attacker, int target, int damage, int hit, int critical, int allowStatus, bool itemEffect,
                     bool split, int effect, int cue) {
  // A miss leaves no hit record, so the guard and withdrawal steps of ExecuteUnitAction do not
  // count it. The attacker still pays, as the pattern does that after the hit task.
  if (!hit) {
    PlayCue35();
    PostDodgeMessage(target);
    return;
  }
  PlayHitCue(cue, attacker, critical);
  if (effect != 0) PlayBattleEffectAndWait(effect, target);
  int applied = 0;
  ApplyHpDamage(target, damage, &applied);
  if (critical) PostCriticalMessage(target, 0);
  PostDamageMessage(target, damage);
  if (damage != 0) ShowDamageNumberAndWait(target, damage);
  if (allowStatus) InflictStatusOnHit(attacker, target);
  // Read once the damage and any status are in, and used for the rest of the hit: triggers,
  // splitting and the weapon's item effect are for a target still standing.
  const bool stands = FighterHp(*SlotFighter(target)) > 0;
  if (stands) {
    AfterHitTriggers(target);
    if (split) RunUnitArrivals(ArrivalSplit);
  }
  // Recorded for a felling blow too, and before DefeatUnit takes the target down.
  AddHitRecord(target, critical, hit, damage);
  if (!stands) {
    DefeatUnit(target, 0);
  } else {
    UpdateCriticalCondition(target);
    if (itemEffect) WeaponItemEffect(attacker, target);
  }
  // Asked afresh instead of using stands, because the triggers or the item effect may have felled
  // either unit since.
  const bool bothStand = !IsFallen(attacker) && !IsFallen(target);
  if (bothStand && IsPartyKind(attacker) && IsPartyKind(target) && !IsOpponent(target, attacker)) {
    AddRelation(PartyCharaInSlot(target), PartyCharaInSlot(attacker), RelationFriendlyFire);
    RemarkNotTheEnemy(target);
  }
}
}  // namespace

int WeaponHitTask(int attacker, int target, int allowStatus) {
  // Several hit tasks can run at once, so the target's slot may have been emptied since the block
  // was filled; that counts as a miss.
  if (SlotFighter(attacker) == nullptr || SlotFighter(target) == nullptr || IsSlotEmpty(target)) return 0;
  int hit = 0, critical = 0;
  const int damage = ResolveAttack(attacker, target, &hit, &critical);
  WeaponHitCommon(attacker, target, damage, hit, critical, allowStatus, true, true, EffectWeaponHit, CueWeaponHit);
  return hit;
}

int LineHitTask(int attacker, int target, int position) {
  if (SlotFighter(attacker) == nullptr || SlotFighter(target) == nullptr || IsSlotEmpty(target)) return 0;
  int hit = 0, critical = 0;
  int damage = ResolveAttack(attacker, target, &hit, &critical);
  // Each place further back leaves four fifths, rounded down every time: 100 becomes 80, 64, then
  // 51 at position 3. Position 0 takes the full damage.
  for (int i = 0; i < position; ++i) damage = damage * 4 / 5;
  WeaponHitCommon(attacker, target, damage, hit, critical, 0, true, true, EffectWeaponHit, CueLineHit);
  return hit;
}

int AbilityHitTask(int attacker, int target, int effect) {
  if (SlotFighter(attacker) == nullptr || SlotFighter(target) == nullptr || IsSlotEmpty(target)) return 0;
  int hit = 0, critical = 0;
  const int damage = ResolveAttack(attacker, target, &hit, &critical);
  // Ability hits inflict no status, cause no splitting and set off no weapon item effect.
  WeaponHitCommon(attacker, target, damage, hit, critical, 0, false, false, effect, Unit(attacker)->attackElement);
  return hit;
}

void WeaponItemEffect(int attacker, int target) {
  const UnitRecord* f = SlotFighter(attacker);
  if (f == nullptr || !UnitWeaponTypeIs(attacker, WeaponTypeItemEffect)) return;
  const int item = WeaponEffectItem(f);
  const ItemRecord* row = nullptr;
  // 0xffff stands for no item; an item without a table row is passed over as well.
  if (item == 0xffff || !GetItem(&row, item) || row == nullptr) return;
  UnitOrder& order = Unit(attacker)->magic;
  int* targets[2] = {&order.firstTarget, &order.secondTarget};
  const int kinds[2] = {row->TargetClass, row->TargetValue};
  // Fills the two targets by the row's two kinds: 1 and 2 mean the attacker, 4 the unit struck,
  // other values below 7 nobody. From 7 up the order keeps the target it had. Kinds 4 and 0 give
  // the struck unit and NoSlot.
  for (int i = 0; i < 2; ++i) {
    if (kinds[i] == 1 || kinds[i] == 2) *targets[i] = attacker;
    else if (kinds[i] == 4) *targets[i] = target;
    else if (kinds[i] < 7) *targets[i] = NoSlot;
  }
  order.category = ItemCategoryCode(row);
  ResolveActionEffectPlain(attacker, SourceWeapon);
}

void CriticalConditionFall(int k) {
  const UnitRecord* f = SlotFighter(k);
  if (IsSlotEmpty(k) || f == nullptr || !HasStatus(*f, StatusCritical)) return;
  // The bound is included, so remainders 0 to 9 pass: ten of the hundred.
  if (Random() % 100 <= CriticalFallChance) DefeatUnit(k, 0);
}

void ExecuteUnitAction(int k) {
  // The patterns test fallen to know when to stop, and the aftermath reads fallen and hits, so
  // entries left from an earlier action would cut this one short or be counted twice.
  g_BattleState.reachA.clear();
  g_BattleState.reachB.clear();
  g_BattleState.fallen.clear();
  g_BattleState.hits.clear();
  BattleUnit* u = Unit(k);
  const SavedAim aim = SaveAim(k);
  switch (u->attackKind) {
    case AttackKindBlow:
      PostAttackMessage(k);
      if (UnitWeaponTypeIs(k, WeaponTypeSweep)) SweepBlow(k);
      else SingleBlow(k);
      break;
    case AttackKindRanged:
      PostAttackMessage(k);
      // Thrown weapons are tested first, so one that also has the pierce or sweep type is still
      // thrown.
      if (HasThrownWeapon(k) || HasSpecialThrownWeapon(k)) ThrowAttack(k);
      else if (UnitWeaponTypeIs(k, WeaponTypePierce)) PiercingShot(k);
      else if (UnitWeaponTypeIs(k, WeaponTypeSweep)) FourWayShot(k);
      else SingleShot(k);
      break;
    case AttackKindAbility:
      if (SlotFighter(k) != nullptr && FighterAbility(*SlotFighter(k)) == AbilityBreath) {
        PostAttackMessage(k);
        BreathAttack(k);
      } else {
        AbilityStrike(k);
      }
      break;
    default: break;
  }
  RestoreAim(k, aim);
  CriticalConditionFall(k);
  if (IsPartyKind(k) && !IsSlotEmpty(k)) ActionRelations(k);
  // UnitFalls works through a copy, so a change it makes to the shared list cannot upset the loop.
  const std::vector<UnitRecordEntry> fallen = g_BattleState.fallen;
  for (const UnitRecordEntry& e : fallen) UnitFalls(e.unit, e.record);
  ActionRemarks(k);
  // Each active opponent on guard whose guarded unit was hit in this action notes k as the one who
  // struck it.
  if (!IsSlotEmpty(k) && IsUnitActive(k) && !g_BattleState.hits.empty()) {
    for (int s = 0; s < QueryableSlots; ++s) {
      if (s == k || IsSlotEmpty(s) || !IsUnitActive(s) || !IsOpponent(s, k)) continue;
      const BattleUnit* g = Unit(s);
      if (g->command == CommandGuard && FindHitRecord(g->guarded, nullptr)) Unit(s)->guardWord2 = k;
    }
  }
  // A fighter with this flag goes over to withdrawing once its action has hit or felled somebody;
  // an action that only missed changes nothing.
  if (!IsSlotEmpty(k) && SlotFighter(k) != nullptr && (FighterFlags(*SlotFighter(k)) & FlagWithdrawsAfterStrike) &&
      (!g_BattleState.hits.empty() || !g_BattleState.fallen.empty())) {
    // The remark must come before the next line, which overwrites both commands it depends on.
    if (u->command == CommandDefend && u->commandInForce == CommandDefend) RemarkWithdraw(k);
    u->command = u->commandInForce = CommandWithdraw;
  }
}
