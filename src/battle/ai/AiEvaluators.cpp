/*
 * Rates how useful one spell or scroll row would be to an actor right now: an evaluator returns 0
 * when it sees no use and a higher number for a stronger case, and names the slot to aim at.
 * Evaluators start with Begin, which resets both outputs and fills a Ctx, then apply helpers
 * shared by a family, whose lettered variants differ in conditions and score values. The counting
 * terms in ai supply the numbers about both sides. Battle state is only read here. A target may be
 * written even when the score is 0, so the score has to be looked at first.
 */
#include "battle/ai/AiEvaluators.h"

#include "battle/actions/ActionCodes.h"
#include "battle/advice/UseChecks.h"
#include "battle/ai/AiRuleTables.h"
#include "battle/rules/CombatRules.h"
#include "battle/spells/SpellRules.h"
#include "battle/spelltasks/SpellEffectTasks.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "world/records/UnitSlots.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"
#include "world/records/CharaRecord.h"

namespace {
constexpr int UndeadClassA = 8, UndeadClassB = 9;
constexpr int StatusUnknown512 = 512;
constexpr int BuffSlotGuard = 0, BuffSlotResistance = 1;

// Kind bytes (+22) the evaluators tell apart.
namespace kind {
// Kinds 20 to 23 are the creatures and have no names here; SupportOwnSide compares the kind byte
// with FirstCreature and LastCreature directly.
constexpr int Fire = 1, FireGroup = 2, Lightning = 3, LightningGroup = 4, Cold = 5, ColdGroup = 6, Plain = 7,
              PlainGroup = 8, MpLoss = 11, Banish = 12, WholeSide = 13, LookChange = 14, Double = 15, Smoke = 19,
              Binding = 24, Seal = 25, SealGroup = 26, Charm = 27, Panic = 28, Sleep = 29, Paralysis = 30,
              MoraleUp = 31, MoraleDown = 32, StrengthUp = 33, StrengthDown = 34, DexterityUp = 35,
              DexterityDown = 36, AgilityUp = 37, AgilityDown = 38, Levitation = 39, GuardA = 41, GuardB = 42,
              GuardC = 43, Resistance = 44, CurePoison = 47, CureBinding = 48, CureMind = 49, CureAll = 50,
              Ward = 71, RandomSummon = 74;
}
// Target kinds (+25).
constexpr int TargetChosenOwn = 2, TargetClassOwnSide = 3, TargetChosenFoe = 4, TargetClassOtherSide = 5, TargetAll = 6;

// A present, active unit of slots 0-9 with a fighter.
bool Counts(int k) { return k >= 0 && k < QueryableSlots && !IsSlotEmpty(k) && IsUnitActive(k) && SlotFighter(k) != nullptr; }
// Wider than Counts: it takes any battle slot and does not ask whether the unit is active. The
// range test comes first because the other tests use k as a slot, and it also turns away NoSlot
// (255), so an absent target can be passed in.
bool IsPresentFighter(int k) { return k >= 0 && k < BattleSlotCount && !IsSlotEmpty(k) && SlotFighter(k) != nullptr; }
// Sides are relative to k, so the same j is a foe for one actor and an ally for another.
bool Foe(int k, int j) { return Counts(j) && IsOpponent(k, j); }
// This admits k itself when k counts; code that wants somebody else must exclude k, as LowestAlly
// does.
bool Own(int k, int j) { return Counts(j) && !IsOpponent(k, j); }

// The predicate runs only for slots that passed Counts, so it may use SlotFighter(j) without
// testing for null. An absent k gives 0.
template <class P>
int CountFoes(int k, P p) {
  if (!IsPresentFighter(k)) return 0;
  int n = 0;
  for (int j = 0; j < QueryableSlots; ++j)
    if (Foe(k, j) && p(j)) ++n;
  return n;
}
// Includes k itself. An absent k gives false, which a caller that negates the result must tell
// apart from "nobody matches".
template <class P>
bool AnyOwn(int k, P p) {
  if (!IsPresentFighter(k)) return false;
  for (int j = 0; j < QueryableSlots; ++j)
    if (Own(k, j) && p(j)) return true;
  return false;
}
// The ally (own side, not k) with the lowest value among those the predicate
// admits; the last of equal values. 255 when none.
template <class P, class V>
int LowestAlly(int k, P admit, V value) {
  int best = NoSlot, bestValue = 0;
  for (int j = 0; j < QueryableSlots; ++j) {
    if (j == k || !Own(k, j) || !admit(j)) continue;
    const int v = value(j);
    // The first admitted unit has to be taken whatever its value, because bestValue starts at 0
    // and would otherwise turn away every positive value.
    if (best == NoSlot || v <= bestValue) {
      best = j;
      bestValue = v;
    }
  }
  return best;
}

int HpPercentOf(int k) { return HpPercent(SlotFighter(k)); }
int Mp(int k) { return MpPercent(SlotFighter(k)); }
// Asked before the MP percentage wherever a unit is chosen for restoring, so that a unit with no
// maximum MP is not picked.
bool HasMaxMp(int k) { return FighterMaxMp(*SlotFighter(k)) > 0; }
int EqualsOneOf(int v, std::initializer_list<int> values) {
  for (int x : values)
    if (v == x) return 1;
  return 0;
}

// An entry of k's active-effect list whose row has the row's kind byte.
bool HasKindOf(int k, const ItemRecord* row) { return row != nullptr && HasEffectOfSameKind(k, row->RowNumber) != 0; }

// The ally below 30 % HP whose relation toward a party actor is highest (the
// first of equals); the score max(0, relation / 2 - 50). 0 for other actors.
int HealByRelation(int actor, int* outTarget) {
  // Group units have no party character, so there is no index into the relation array and the
  // score is 0.
  if (actor >= FirstGroupSlot || Unit(actor)->kind != UnitKindParty) return 0;
  const int chara = PartyCharaInSlot(actor);
  // The character number indexes relation[] below, so it has to be proved in range first.
  if (chara < 0 || chara >= EditionCharaCount()) return 0;
  int best = NoSlot, bestRelation = -1;
  for (int j = 0; j < QueryableSlots; ++j) {
    if (j == actor || !Own(actor, j) || HpPercentOf(j) >= 30) continue;
    const int r = SlotFighter(j)->relation[chara];
    // Starting from -1 lets a relation of 0 be chosen; the strict comparison keeps the first of
    // equals.
    if (r > bestRelation) {
      best = j;
      bestRelation = r;
    }
  }
  if (best == NoSlot) return 0;
  *outTarget = best;
  // A relation of 180 gives 90 - 50 = 40. A relation of 101 gives 50 - 50 = 0 by integer division,
  // so 102 is the lowest that scores, with 1. The target has been written by then even if the
  // score is 0.
  const int score = bestRelation / 2 - 50;
  return score > 0 ? score : 0;
}

// Everything an evaluator reads of its row and actor.
struct Ctx {
  const ItemRecord* row;
  int actor, target;
  int hp, mp;
  int kind, targetKind;
  bool low;  // MP% below 50
};
// Both outputs are set to NoSlot before anything can fail, so a rejected row leaves no stale
// target behind. After a false return only c->row has been filled. The target is stored unchecked:
// an evaluator that reads the target's fighter must test IsPresentFighter(actorTarget) itself.
bool Begin(std::int32_t id, int byNumber, int actor, int actorTarget, int* outTarget, int* outSecond, Ctx* c) {
  *outTarget = NoSlot;
  *outSecond = NoSlot;
  c->row = SpellRow(id, byNumber);
  if (c->row == nullptr || !IsPresentFighter(actor)) return false;
  c->actor = actor;
  c->target = actorTarget;
  c->hp = HpPercentOf(actor);
  c->mp = Mp(actor);
  c->kind = c->row->EffectKind;
  c->targetKind = c->row->TargetClass;
  c->low = c->mp < 50;
  return true;
}
// Chooses between the scores for an actor below 50 % MP and one at 50 % or more; argument order is
// low first.
int Pick(bool low, int lowScore, int highScore) { return low ? lowScore : highScore; }
// Counts from the target's point of view, so for a hostile target this is the size of the opposing
// side. An absent target gives 0 instead of reaching a null fighter.
int SideSize(const Ctx& c) { return IsPresentFighter(c.target) ? ai::CountOwnSide(c.target) : 0; }
bool ElementalOrPlainGroup(int k) {
  return EqualsOneOf(k, {kind::FireGroup, kind::LightningGroup, kind::ColdGroup, kind::PlainGroup}) != 0;
}
bool SingleDamage(int k) { return EqualsOneOf(k, {kind::Fire, kind::Lightning, kind::Cold, kind::Plain}) != 0; }

// The magic group entries of a unit: row numbers for slots 16-18, scroll
// serials for 19-23; the row of each (null when empty or unknown).
const ItemRecord* MagicRow(const UnitRecord* f, int i) {
  // Index 0 here is slot 16. A negative identifier marks an empty entry and must not reach the row
  // lookup.
  const std::int32_t id = f->slot16[i];
  if (id < 0) return nullptr;
  return SpellRow(id, i < SpellSlots ? 1 : 0);
}
}  // namespace

// --- counting terms --------------------------------------------------------------------------

namespace ai {
// k counts towards its own side when it is active and in slots 0-9, so a result of 1 usually means
// it stands alone; the evaluators test for less than 2 before looking for an ally to help.
int CountOwnSide(int k) {
  if (!IsPresentFighter(k)) return 0;
  int n = 0;
  for (int j = 0; j < QueryableSlots; ++j)
    if (Own(k, j)) ++n;
  return n;
}

int CountFoeUndead(int k) {
  return CountFoes(k, [](int j) { return EqualsOneOf(UnitClass(*SlotFighter(j)), {UndeadClassA, UndeadClassB}) != 0; });
}

int RowElement(const ItemRecord* row) { return ItemKindGroup(row); }

// A null row or an absent unit is simply not weak, so callers need no test of their own.
int IsWeakTo(const ItemRecord* row, int k) {
  return row != nullptr && IsPresentFighter(k) && UnitAffinity2Is(SlotFighter(k), RowElement(row)) ? 1 : 0;
}

// Resistance can come from two sources: the affinity to the row's element, or the unit's group
// matching the row's effect family. Either one is enough.
int IsResistantTo(const ItemRecord* row, int k) {
  if (row == nullptr || !IsPresentFighter(k)) return 0;
  if (UnitAffinityIs(SlotFighter(k), RowElement(row))) return 1;
  const int group = ItemEffectFamily(row);
  // Family 0 means the row has none, and it must not be matched against a unit's group.
  return group != 0 && UnitGroupIs(SlotFighter(k), group) ? 1 : 0;
}

int CountWeakFoes(const ItemRecord* row, int k) {
  return CountFoes(k, [row](int j) { return IsWeakTo(row, j) != 0; });
}
int CountResistantFoes(const ItemRecord* row, int k) {
  return CountFoes(k, [row](int j) { return IsResistantTo(row, j) != 0; });
}

int HasMagicPoints(int k) { return IsPresentFighter(k) && FighterMp(*SlotFighter(k)) > 0 ? 1 : 0; }
int CountFoesWithMp(int k) { return CountFoes(k, [](int j) { return HasMagicPoints(j) != 0; }); }

// The tests form a priority chain in which the first status found decides alone. A unit that is
// both sealed and poisoned answers 1 only to CureAll: CurePoison gets 0, because the seal is
// tested first and returns. Reordering the tests therefore changes which cures are considered
// useful.
int NeedsCure(const ItemRecord* row, int k) {
  if (row == nullptr || !IsPresentFighter(k)) return 0;
  const int s = SlotFighter(k)->status;
  const int c = row->EffectKind;
  if (s & StatusSpellSeal) return c == kind::CureAll ? 1 : 0;
  if (s & (StatusPoisoned | StatusParalysed)) return EqualsOneOf(c, {kind::CurePoison, kind::CureAll});
  if (s & (StatusAsleep | StatusPanic | StatusDrunk | StatusCharm))
    return EqualsOneOf(c, {kind::CureMind, kind::CureAll});
  if (s & StatusBound) return EqualsOneOf(c, {kind::CureBinding, kind::CureAll});
  return 0;
}

// Judges casters by remaining MP and the seal status, unlike CountFoeCasters, which looks at what
// they carry.
int CountUnsealedCasters(int k) {
  return CountFoes(k, [](int j) { return FighterMp(*SlotFighter(j)) > 0 && !HasStatus(*SlotFighter(j), StatusSpellSeal); });
}
int CountFoesWithoutStatus(int k) { return CountFoes(k, [](int j) { return SlotFighter(j)->status == 0; }); }
int CountFoesWithCommand(int k, int command) {
  return CountFoes(k, [command](int j) { return Unit(j)->command == command; });
}

// A foe is counted once, at its first entry whose target class reaches the other side, however
// many such entries it has. Neither MP nor a seal is considered, so a foe with empty MP still
// counts.
int CountFoeCasters(int k) {
  return CountFoes(k, [](int j) {
    const UnitRecord* f = SlotFighter(j);
    for (int i = 0; i < GroupSlots; ++i) {
      const ItemRecord* row = MagicRow(f, i);
      if (row != nullptr && EqualsOneOf(row->TargetClass, {TargetChosenFoe, TargetClassOtherSide, TargetAll})) return true;
    }
    return false;
  });
}

// Presence is tested separately because AnyOwn is false for an absent k, and negating that alone
// would report a healthy side.
int AllOwnHpAtLeast(int k, int percent) {
  return IsPresentFighter(k) && !AnyOwn(k, [percent](int j) { return HpPercentOf(j) < percent; }) ? 1 : 0;
}

// Serves effects on the whole side: one member without the effect is enough to make the casting
// worthwhile.
int SomeAllyLacksEffect(int k, const ItemRecord* row) {
  return AnyOwn(k, [row](int j) { return !HasKindOf(j, row); }) ? 1 : 0;
}

int WeakestAlly(int k, int stat, const ItemRecord* row) {
  // The order strength, agility, dexterity is shared with StatOfKind, whose result indexes this
  // array. Change both together, or a raise will be aimed by the wrong value.
  static constexpr int Values[3] = {ValStrength, ValAgility, ValDexterity};
  if (!IsPresentFighter(k) || stat < 0 || stat > 2) return NoSlot;
  int best = NoSlot, bestValue = 0;
  for (int j = 0; j < QueryableSlots; ++j) {
    // Units that already have an effect of this kind are passed over. k itself may be chosen.
    if (!Own(k, j) || HasKindOf(j, row)) continue;
    const int v = SlotFighter(j)->working[Values[stat]];
    // The strict comparison keeps the first of equal values, whereas LowestAlly and
    // LowestMoraleAlly keep the last.
    if (best == NoSlot || v < bestValue) {
      best = j;
      bestValue = v;
    }
  }
  return best;
}

int LowestMoraleAlly(int k) {
  if (!IsPresentFighter(k)) return NoSlot;
  int best = NoSlot, bestValue = 0;
  for (int j = 0; j < QueryableSlots; ++j) {
    // Unlike WeakestAlly, this does not skip units that already have the effect; k itself may be
    // chosen.
    if (!Own(k, j)) continue;
    const int v = SlotFighter(j)->morale;
    if (best == NoSlot || v <= bestValue) {
      best = j;
      bestValue = v;
    }
  }
  return best;
}

int CountFoesLackingEffect(int k, const ItemRecord* row) {
  return CountFoes(k, [row](int j) { return !HasKindOf(j, row); });
}

int SmokeIsUp() { return g_BattleState.smokeTurns > 0 ? 1 : 0; }
}  // namespace ai

// --- heal, MP restore, cure --------------------------------------------------------------------

namespace {
int HealSelfOrByRelation(const Ctx& c, int belowThirty, int* outTarget) {
  // The actor comes first: below 30 % HP the family's own score applies, and from 30 to 59 % a
  // fixed 30. From 60 % upwards it looks to an ally, judged by relation. With belowThirty 80, an
  // actor at 29 % scores 80 and at 30 % scores 30.
  if (c.hp < 30) {
    *outTarget = c.actor;
    return belowThirty;
  }
  if (c.hp <= 59) {
    *outTarget = c.actor;
    return 30;
  }
  if (ai::CountOwnSide(c.actor) < 2) return 0;
  return HealByRelation(c.actor, outTarget);
}

// The actor is not a candidate here, since LowestAlly leaves it out. The search runs in two passes
// so that an ally below 30 % gets the severe score before anyone at 30 to 59 % is considered.
int HealLowestAlly(const Ctx& c, int severe, int light, int* outTarget) {
  const int a = LowestAlly(c.actor, [](int j) { return HpPercentOf(j) < 30; }, HpPercentOf);
  if (a != NoSlot) {
    *outTarget = a;
    return severe;
  }
  const int b = LowestAlly(c.actor, [](int j) { return HpPercentOf(j) >= 30 && HpPercentOf(j) <= 59; }, HpPercentOf);
  if (b != NoSlot) {
    *outTarget = b;
    return light;
  }
  return 0;
}

int CureOwnSide(const Ctx& c, int lowMp, int highMp, int* outTarget) {
  int best = NoSlot, bestValue = 0;
  for (int j = 0; j < QueryableSlots; ++j) {
    // The actor can be chosen too, since Own admits it. NeedsCure ties the choice to this row, so
    // a unit whose status the row cannot lift is passed over.
    if (!Own(c.actor, j) || !ai::NeedsCure(c.row, j)) continue;
    const int s = SlotFighter(j)->status;
    // A unit with either of these bits is left out even if it also has a curable status.
    if (s == 0 || (s & (StatusCritical | StatusUnknown512))) continue;
    // Among the curable units the one with the lowest HP percentage wins, the last on a tie.
    if (best == NoSlot || HpPercentOf(j) <= bestValue) {
      best = j;
      bestValue = HpPercentOf(j);
    }
  }
  if (best == NoSlot) return 0;
  *outTarget = best;
  // The MP looked at is that of the unit to be cured, not the actor's: with scores 30 and 60, a
  // patient at 49 % MP gives 30 and one at 50 % gives 60.
  return Mp(best) < 50 ? lowMp : highMp;
}
}  // namespace

int ScoreHealA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  return HealSelfOrByRelation(c, 80, outTarget);
}

int ScoreHealB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  // Below 50 % MP the actor does not heal others in this variant; ScoreHealC has no such limit and
  // rates a severe case higher.
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || c.mp <= 49) return 0;
  return HealLowestAlly(c, 60, 30, outTarget);
}

int ScoreHealC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  return HealLowestAlly(c, 80, 30, outTarget);
}

int ScoreMpRestoreA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  // Requires at least 50 % HP, so a badly hurt actor does not spend its turn on MP. An actor at 50
  // % HP and 29 % MP scores 10; at 30 % MP it scores 0.
  return HasMaxMp(actor) && c.hp > 49 && c.mp < 30 ? 10 : 0;
}

int ScoreMpRestoreB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || c.hp <= 49) return 0;
  // The HP limit above concerns the actor, while the MP limit concerns the ally, which must be
  // somebody other than the actor.
  const int a = LowestAlly(actor, [](int j) { return HasMaxMp(j) && Mp(j) < 30; }, Mp);
  if (a == NoSlot) return 0;
  *outTarget = a;
  return 10;
}

int ScoreCureA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  // The actor's own curable status gives a flat 100, with no regard to HP or MP.
  return ai::NeedsCure(c.row, actor) ? 100 : 0;
}

int ScoreCureB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  return CureOwnSide(c, 30, 60, outTarget);
}

int ScoreCureC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  return CureOwnSide(c, 30, 80, outTarget);
}

// --- drains ------------------------------------------------------------------------------------

int ScoreDrainHpA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  // A drain needs two slots: the one that loses goes to outSecond and the one that gains to
  // outTarget. Without a present victim there is nothing to drain.
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outSecond = actorTarget;
  // The actor's own need is tested before the ally search, so an actor at 29 % HP takes the drain
  // itself. Above that the gain can go to an ally chosen by relation, with that relation's score.
  if (c.hp <= 29) {
    *outTarget = actor;
    return 70;
  }
  if (ai::CountOwnSide(actor) < 2) return 0;
  return HealByRelation(actor, outTarget);
}

int ScoreDrainHpB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outSecond = actorTarget;
  if (ai::CountOwnSide(actor) < 2) return 0;
  // This variant gives the HP to an ally and leaves the actor out, even if the actor is the one in
  // greatest need.
  const int a = LowestAlly(actor, [](int j) { return HpPercentOf(j) < 30; }, HpPercentOf);
  if (a == NoSlot) return 0;
  *outTarget = a;
  return 70;
}

int ScoreDrainHpC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outSecond = actorTarget;
  // Same order as ScoreDrainHpA, with 50 instead of 70 for the actor's own need.
  if (c.hp <= 29) {
    *outTarget = actor;
    return 50;
  }
  if (ai::CountOwnSide(actor) < 2) return 0;
  return HealByRelation(actor, outTarget);
}

int ScoreDrainMpA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outTarget = actor;
  *outSecond = actorTarget;
  // Both ends are checked: the actor must be able to hold MP and the victim must have some to
  // lose.
  if (!HasMaxMp(actor) || !ai::HasMagicPoints(actorTarget)) return 0;
  // With less than half its HP the actor rates MP low: 5 below 30 % MP and otherwise nothing. With
  // enough HP, 29 % MP gives 40, 59 % gives 20 and 60 % gives 0.
  if (c.hp < 50) return c.mp <= 29 ? 5 : 0;
  return c.mp < 30 ? 40 : c.mp < 60 ? 20 : 0;
}

int ScoreDrainMpB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outSecond = actorTarget;
  if (!ai::HasMagicPoints(actorTarget)) return 0;
  // Searched before the HP test because both branches use it. The receiver is always an ally; the
  // actor's own MP plays no part in the score.
  const int low = LowestAlly(actor, [](int j) { return HasMaxMp(j) && Mp(j) < 30; }, Mp);
  if (c.hp < 50) {
    if (low == NoSlot) return 0;
    *outTarget = low;
    return 5;
  }
  if (low != NoSlot) {
    *outTarget = low;
    return 40;
  }
  // Reached only when no ally is below 30 % MP, so the middle band cannot take precedence over a
  // more urgent need.
  const int mid = LowestAlly(actor, [](int j) { return HasMaxMp(j) && Mp(j) >= 30 && Mp(j) <= 59; }, Mp);
  if (mid == NoSlot) return 0;
  *outTarget = mid;
  return 20;
}

int ScoreDrainMpC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outTarget = actor;
  *outSecond = actorTarget;
  // Unlike ScoreDrainMpA, an actor below 50 % HP gets nothing at all here.
  if (!HasMaxMp(actor) || !ai::HasMagicPoints(actorTarget) || c.hp <= 49) return 0;
  return c.mp < 30 ? 20 : c.mp < 60 ? 10 : 0;
}

// --- statuses ------------------------------------------------------------------------------------

namespace {
// Scores in the order: seal group, seal one, smoke, binding one of target
// kind 4, the other statuses.
struct StatusScores {
  int low[5], high[5];
};
// Reads the target's fighter without testing it, so the caller must first prove that the target is
// present. A kind matching none of the tests scores 0.
int ScoreStatus(const Ctx& c, const StatusScores& s) {
  const bool low = c.low;
  int score = 0;
  // Sealing a group pays from three foes that have MP and are not yet sealed.
  if (c.kind == kind::SealGroup && ai::CountUnsealedCasters(c.actor) > 2) score = Pick(low, s.low[0], s.high[0]);
  // Sealing one is judged on the target alone: it needs MP to lose the use of, and no seal
  // already.
  if (c.kind == kind::Seal && ai::HasMagicPoints(c.target) && !HasStatus(*SlotFighter(c.target), StatusSpellSeal))
    score = Pick(low, s.low[1], s.high[1]);
  // New smoke is not worth casting while the old lasts, and the target's side must have at least
  // three units.
  if (c.kind == kind::Smoke && !ai::SmokeIsUp() && SideSize(c) > 2) score = Pick(low, s.low[2], s.high[2]);
  if (EqualsOneOf(c.kind, {kind::Binding, kind::Charm, kind::Panic, kind::Sleep, kind::Paralysis})) {
    // A binding aimed at one foe asks only about that foe's status. The remaining cases, including
    // a wider binding, need at least three foes without any status.
    if (c.kind == kind::Binding && c.targetKind == TargetChosenFoe)
      return SlotFighter(c.target)->status == 0 ? Pick(low, s.low[3], s.high[3]) : 0;
    score = ai::CountFoesWithoutStatus(c.actor) > 2 ? Pick(low, s.low[4], s.high[4]) : 0;
  }
  return score;
}
}  // namespace

int ScoreStatusA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outTarget = actorTarget;
  // Columns follow the order given at StatusScores. A sleep row at 60 % MP, with three foes free
  // of statuses, takes the last column of the second group and scores 50; the same case gives 30
  // in ScoreStatusB.
  return ScoreStatus(c, {{20, 10, 20, 10, 20}, {50, 30, 50, 30, 50}});
}

int ScoreStatusB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outTarget = actorTarget;
  return ScoreStatus(c, {{20, 10, 10, 5, 10}, {50, 30, 30, 10, 30}});
}

// --- guard and resistance buffs -------------------------------------------------------------------

namespace {
bool GuardKind(int k) { return EqualsOneOf(k, {kind::GuardA, kind::GuardB, kind::GuardC, kind::Ward}) != 0; }
bool WardUsedThisBattle() { return g_BattleState.wardUsed != 0; }
bool SomeOwnWithoutGuard(int actor) {
  return AnyOwn(actor, [](int j) { return !HasTimedBuff(SlotFighter(j), BuffSlotGuard); });
}
bool SomeOwnWithoutResistance(int actor) {
  return AnyOwn(actor, [](int j) { return !HasTimedBuff(SlotFighter(j), BuffSlotResistance); });
}

// B and C: the kind-42 and ward tests, then the score.
int GuardBuffBC(const Ctx& c, int score) {
  // Sorts the kinds into three cases: GuardB needs a member of the side whose guard slot is free,
  // the ward must be unused in this battle, and the other two guard kinds score without a further
  // test.
  if (!GuardKind(c.kind)) return 0;
  if (c.kind == kind::GuardB) return SomeOwnWithoutGuard(c.actor) ? score : 0;
  if (c.kind == kind::Ward) return !WardUsedThisBattle() && ai::CountOwnSide(c.actor) > 0 ? score : 0;
  return score;
}

// The resistance buffs: low score for c >= 3 and the three high scores.
int ResistBuff(const Ctx& c, int lowScore, int high3, int high12) {
  // The threat is measured by foes carrying rows that can reach the other side. With low MP it
  // takes three of them to score; with enough MP one is sufficient. For scores 10, 30, 10, two
  // such foes give 0 at 49 % MP and 10 at 50 %.
  const int n = ai::CountFoeCasters(c.actor);
  if (c.low) return n >= 3 ? lowScore : 0;
  return n >= 3 ? high3 : n >= 1 ? high12 : 0;
}
}  // namespace

int ScoreGuardBuffA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  if (c.mp <= 49 || !GuardKind(c.kind)) return 0;
  // The ward flag is held for the whole battle state, not per unit, so a ward used by anyone
  // blocks this one.
  if (c.kind == kind::Ward && WardUsedThisBattle()) return 0;
  return 10;
}

int ScoreGuardBuffB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  if (c.low) return 0;
  return GuardBuffBC(c, 10);
}

int ScoreGuardBuffC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  // Low MP halves the score here, where ScoreGuardBuffB gives up altogether.
  return GuardBuffBC(c, c.low ? 10 : 20);
}

int ScoreGuardBuffD(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  // Only the ward is checked for earlier use; a guard kind scores even if the actor already has a
  // guard.
  if (!GuardKind(c.kind)) return 0;
  if (c.kind == kind::Ward && WardUsedThisBattle()) return 0;
  return c.low ? 10 : 20;
}

int ScoreResistBuffA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  // The ward belongs to both the guard and the resistance families, so the same row can be rated
  // by either; here its score depends on the number of foe casters.
  if (c.kind != kind::Resistance && c.kind != kind::Ward) return 0;
  if (c.kind == kind::Ward && WardUsedThisBattle()) return 0;
  return ResistBuff(c, 10, 30, 10);
}

int ScoreResistBuffB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  if (c.kind != kind::Resistance && c.kind != kind::Ward) return 0;
  // Applies only to a row aimed at one chosen member of the own side: it is pointless when
  // everyone's resistance slot is taken. Rows with another target class skip this test.
  if (c.kind == kind::Resistance && c.targetKind == TargetChosenOwn && !SomeOwnWithoutResistance(actor)) return 0;
  if (c.kind == kind::Ward && (WardUsedThisBattle() || ai::CountOwnSide(actor) == 0)) return 0;
  return ResistBuff(c, 10, 30, 10);
}

int ScoreResistBuffC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  if (c.kind != kind::Resistance && c.kind != kind::Ward) return 0;
  if (c.kind == kind::Resistance && c.targetKind == TargetChosenOwn && !SomeOwnWithoutResistance(actor)) return 0;
  if (c.kind == kind::Ward) {
    if (c.low ? !SomeOwnWithoutResistance(actor) : (WardUsedThisBattle() || ai::CountOwnSide(actor) == 0)) return 0;
  }
  // Uses the same thresholds as variants A and B with higher scores: three foe casters give 50
  // with enough MP and 20 with little.
  return ResistBuff(c, 20, 50, 20);
}

int ScoreResistBuffD(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  if (c.kind != kind::Resistance && c.kind != kind::Ward) return 0;
  if (c.kind == kind::Ward && WardUsedThisBattle()) return 0;
  return ResistBuff(c, 20, 50, 20);
}

// --- support: look change, double, summons, raises, levitation ---------------------------------------

namespace {
bool SelfRaiseKind(int k) {
  return EqualsOneOf(k, {kind::LookChange, kind::MoraleUp, kind::StrengthUp, kind::DexterityUp, kind::AgilityUp}) != 0;
}
int SupportSelf(const Ctx& c, int score) {
  // Levitation is recognised by IsShielded, the raises by an entry of the same kind in the effect
  // list. Either way an effect already present brings the score to 0.
  if (c.kind == kind::Levitation) return IsShielded(c.actor) ? 0 : score;
  if (SelfRaiseKind(c.kind)) return HasKindOf(c.actor, c.row) ? 0 : score;
  return 0;
}
bool EmptyAllySlot() {
  // A called unit needs a place, so this looks for a free slot from FirstAllySlot to the end of
  // the battle slots.
  for (int k = FirstAllySlot; k < BattleSlotCount; ++k)
    if (IsSlotEmpty(k)) return true;
  return false;
}
bool SomeCreatureAbsent() {
  for (int code = FirstCreature; code <= LastCreature; ++code)
    if (!CreatureOnField(code)) return true;
  return false;
}
// Everything but strength and agility maps to 2, so this must be called only for the three raises.
// The numbers index the value table in WeakestAlly.
int StatOfKind(int k) { return k == kind::StrengthUp ? 0 : k == kind::AgilityUp ? 1 : 2; }

// B and C: summons and the double score `call`, the rest `small`.
int SupportOwnSide(const Ctx& c, int call, int small, int* outTarget) {
  *outTarget = c.actor;
  const int k = c.kind;
  if (k == kind::Double || (k >= FirstCreature && k <= LastCreature) || k == kind::RandomSummon) {
    // Calling help takes at least three units on the target's side and a free ally slot; both are
    // tested before the kinds are told apart.
    if (SideSize(c) < 3 || !EmptyAllySlot()) return 0;
    if (k == kind::Double) return call;
    // A random summon needs just one creature still absent, while a named creature must itself be
    // absent.
    if (k == kind::RandomSummon) return SomeCreatureAbsent() ? call : 0;
    return CreatureOnField(k) ? 0 : call;
  }
  if (k == kind::Levitation) return 0;
  if (k == kind::LookChange) return c.targetKind == TargetClassOwnSide ? small : 0;
  if (EqualsOneOf(k, {kind::StrengthUp, kind::DexterityUp, kind::AgilityUp})) {
    // For the whole side one member lacking the effect is enough and the target stays the actor.
    // Otherwise the weakest member lacking it becomes the target, and if all have it the score is
    // 0.
    if (c.targetKind == TargetClassOwnSide) return ai::SomeAllyLacksEffect(c.actor, c.row) ? small : 0;
    const int t = ai::WeakestAlly(c.actor, StatOfKind(k), c.row);
    if (t == NoSlot) return 0;
    *outTarget = t;
    return small;
  }
  if (k == kind::MoraleUp) {
    // A raise for the whole side keeps the actor as target; a single one goes to the member with
    // the lowest morale.
    if (c.targetKind != TargetClassOwnSide) *outTarget = ai::LowestMoraleAlly(c.actor);
    return small;
  }
  return 0;
}
}  // namespace

int ScoreSupportA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  if (c.low) return 0;
  return SupportSelf(c, 10);
}

int ScoreSupportB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  if (c.low) return 0;
  return SupportOwnSide(c, 20, 10, outTarget);
}

int ScoreSupportC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  const bool high = c.mp > 49;
  // More MP lifts both scores by 10: at 50 % a call gives 30 and a raise 20, at 49 % they give 20
  // and 10.
  return SupportOwnSide(c, high ? 30 : 20, high ? 20 : 10, outTarget);
}

int ScoreSupportD(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actor;
  // The same test as ScoreSupportA, but low MP lowers the score instead of ruling the action out.
  return SupportSelf(c, c.low ? 10 : 20);
}

// --- weakening -----------------------------------------------------------------------------------

namespace {
bool LowerKind(int k) { return EqualsOneOf(k, {kind::StrengthDown, kind::DexterityDown, kind::AgilityDown}) != 0; }
// CountFoesWithCommand looks at the commands the foes hold now, so the answer depends on when in
// the turn this is asked.
bool ManyAttacking(const Ctx& c) { return ai::CountFoesWithCommand(c.actor, CommandAttack) > 2; }
bool ManyLacking(const Ctx& c) { return ai::CountFoesLackingEffect(c.actor, c.row) > 2; }
// The target must have been proved present, as both weakening evaluators do before they come here.
bool TargetLacks(const Ctx& c) { return !HasKindOf(c.target, c.row); }
}  // namespace

int ScoreWeakenA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outTarget = actorTarget;
  // Lowering morale is judged by how many foes are attacking, not by whether the effect is already
  // there.
  if (c.kind == kind::MoraleDown) return ManyAttacking(c) ? Pick(c.low, 10, 30) : 0;
  if (!LowerKind(c.kind)) return 0;
  // A row for the whole other side needs three foes without the effect; any other row asks only
  // about the target.
  if (c.targetKind == TargetClassOtherSide) return ManyLacking(c) ? Pick(c.low, 20, 50) : 0;
  return TargetLacks(c) ? Pick(c.low, 10, 30) : 0;
}

int ScoreWeakenB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outTarget = actorTarget;
  // With little MP this variant keeps a single case, lowering a value of the whole other side, and
  // at the small score of 5.
  if (c.low) return LowerKind(c.kind) && c.targetKind == TargetClassOtherSide && ManyLacking(c) ? 5 : 0;
  if (c.kind == kind::MoraleDown) return ManyAttacking(c) ? 10 : 0;
  if (!LowerKind(c.kind)) return 0;
  if (c.targetKind == TargetClassOtherSide) return ManyLacking(c) ? 30 : 0;
  return TargetLacks(c) ? 10 : 0;
}

// --- group attacks ---------------------------------------------------------------------------------

namespace {
struct GroupTerms {
  // n is the size of the target's side; w, r, u and m count the actor's foes that are weak,
  // resistant, undead and still have MP. Terms fills them by position, so the order here must
  // stay.
  int n, w, r, u, m;
};
GroupTerms Terms(const Ctx& c) {
  return {SideSize(c), ai::CountWeakFoes(c.row, c.actor), ai::CountResistantFoes(c.row, c.actor),
          ai::CountFoeUndead(c.actor), ai::CountFoesWithMp(c.actor)};
}
// True for 1 or 2: some foes qualify, but fewer than the three that the group cases ask for.
bool Between(int v) { return v > 0 && v < 3; }

// Step 6 (A and B); wholeSideReady: the kind-13 HP condition.
int GroupAttackAB(const Ctx& c, bool wholeSideReady) {
  const GroupTerms t = Terms(c);
  const bool low = c.low;
  // Exactly five units on the target's side is the case for WholeSide alone; the other group kinds
  // score 0 here, and WholeSide scores nothing at other sizes.
  if (t.n == 5) return c.kind == kind::WholeSide && wholeSideReady ? Pick(low, 45, 80) : 0;
  if (t.n < 3) {
    if (c.kind == kind::Banish) return Between(t.u) ? Pick(low, 20, 30) : 0;
    if (c.kind == kind::MpLoss) return Between(t.m) ? 15 : 0;
    if (ElementalOrPlainGroup(c.kind)) {
      // Weakness is tested before resistance. With enough MP and a side of two, one weak foe gives
      // 30; with none weak, one resistant foe gives 10 and no resistant foe 20.
      if (Between(t.w)) return Pick(low, 20, 30);
      return low ? 10 : Between(t.r) ? 10 : 20;
    }
    return 0;
  }
  if (c.kind == kind::Banish) return t.u >= 3 ? Pick(low, 45, 80) : 0;
  if (c.kind == kind::MpLoss) return t.m >= 3 ? Pick(low, 20, 50) : 0;
  if (ElementalOrPlainGroup(c.kind)) {
    // With three or four units the majority matters: three weak foes give 80 with enough MP,
    // otherwise fewer than three resistant ones give 60, and three or more give 40. The order lets
    // weakness win when both counts are high.
    if (t.w >= 3) return Pick(low, 45, 80);
    return t.r < 3 ? Pick(low, 30, 60) : Pick(low, 15, 40);
  }
  return 0;
}

// Step 7 (C, D and E); manyUpTo: the largest n of the first case (16 for C).
int GroupAttackCDE(const Ctx& c, int manyUpTo) {
  const GroupTerms t = Terms(c);
  const bool low = c.low;
  // The upper limit separates the variants: with a limit of 4, a side of five passes both cases
  // and ends at 0, leaving that size to the caller's own WholeSide test.
  if (t.n >= 3 && t.n <= manyUpTo) {
    if (c.kind == kind::Banish) return t.u > 2 ? Pick(low, 20, 40) : 0;
    if (c.kind == kind::MpLoss) return t.m > 2 ? Pick(low, 10, 30) : 0;
    // Against three units an elemental row scores even without any weak foe: 20 with enough MP, or
    // 40 when at least three are weak. Resistance is not looked at in this family.
    if (ElementalOrPlainGroup(c.kind)) return t.w < 3 ? Pick(low, 5, 20) : Pick(low, 20, 40);
    return 0;
  }
  if (t.n < 3) {
    if (c.kind == kind::Banish) return Between(t.u) ? Pick(low, 10, 20) : 0;
    if (c.kind == kind::MpLoss) return Between(t.m) ? Pick(low, 0, 10) : 0;
    // Against one or two units a weak foe is required, unlike in the larger case above.
    if (ElementalOrPlainGroup(c.kind)) return Between(t.w) ? Pick(low, 10, 20) : 0;
  }
  return 0;
}
}  // namespace

int ScoreGroupAttackA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actorTarget;
  if (DispositionBitC(SlotFighter(actor))) return 0;
  // The whole-side attack depends on the actor's own HP here, at least 80 %; in ScoreGroupAttackB
  // every counted member of the side must have that much.
  return GroupAttackAB(c, c.hp > 79);
}

int ScoreGroupAttackB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actorTarget;
  if (DispositionBitC(SlotFighter(actor))) return 0;
  return GroupAttackAB(c, ai::AllOwnHpAtLeast(actor, 80) != 0);
}

int ScoreGroupAttackC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actorTarget;
  // The limit covers all battle slots, so a side of five is rated like one of three or four.
  // WholeSide has no case in this variant and scores 0.
  return GroupAttackCDE(c, BattleSlotCount);
}

int ScoreGroupAttackD(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actorTarget;
  // Handled before the common step, which has no score for WholeSide. All counted members must be
  // at 80 % HP or more, against the actor alone in ScoreGroupAttackE.
  if (c.kind == kind::WholeSide) return SideSize(c) == 5 && ai::AllOwnHpAtLeast(actor, 80) ? Pick(c.low, 20, 40) : 0;
  return GroupAttackCDE(c, 4);
}

int ScoreGroupAttackE(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c)) return 0;
  *outTarget = actorTarget;
  if (c.kind == kind::WholeSide) return SideSize(c) == 5 && c.hp >= 80 ? Pick(c.low, 20, 80) : 0;
  return GroupAttackCDE(c, 4);
}

// --- single attacks ----------------------------------------------------------------------------------

int ScoreSingleAttackA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outTarget = actorTarget;
  // Both are worked out up front for the two MP cases. A target can be weak and resistant at once,
  // through its group; weakness is then tested first and wins.
  const bool weak = ai::IsWeakTo(c.row, actorTarget) != 0;
  const bool resistant = ai::IsResistantTo(c.row, actorTarget) != 0;
  if (c.mp > 49) {
    if (c.kind == kind::MpLoss) return ai::HasMagicPoints(actorTarget) ? 50 : 0;
    // With enough MP a neutral target gives 70, a weak one 90 and a resistant one 40.
    if (SingleDamage(c.kind)) return weak ? 90 : resistant ? 40 : 70;
    return 0;
  }
  if (c.kind == kind::MpLoss) return 5;
  // With little MP the same three cases fall to 10, 20 and 0, so a resistant target is not
  // attacked this way.
  if (SingleDamage(c.kind)) return weak ? 20 : resistant ? 0 : 10;
  return 0;
}

int ScoreSingleAttackB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber) {
  Ctx c;
  if (!Begin(id, byNumber, actor, actorTarget, outTarget, outSecond, &c) || !IsPresentFighter(actorTarget)) return 0;
  *outTarget = actorTarget;
  const bool weak = ai::IsWeakTo(c.row, actorTarget) != 0;
  // With little MP this variant attacks only a weak target; a neutral one is not worth the cost.
  if (c.low) return SingleDamage(c.kind) && weak ? 10 : 0;
  if (c.kind == kind::MpLoss) return ai::HasMagicPoints(actorTarget) ? 20 : 0;
  // Resistance is not considered here, so a resistant target scores 10 like a neutral one.
  if (SingleDamage(c.kind)) return weak ? 30 : 10;
  return 0;
}
