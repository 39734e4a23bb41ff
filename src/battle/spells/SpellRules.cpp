/*
 * Works out whether spells and scrolls may be used, whether they take hold and how strong they
 * are. An identifier is resolved to its item row by SpellRow, the row's power and the caster's
 * values form a strength, the target's values form a resistance, and SpellSuccessRoll decides
 * between them. The Roll and Amount functions only compute, while the Cast, Cure, Raise and Lower
 * functions call them and then write to the target. Resistances double the resistance side of a
 * roll or halve an amount. The order and number of random draws matter, since some rules draw even
 * when the result cannot count.
 */
#include "battle/spells/SpellRules.h"

#include <algorithm>

#include "world/common/GameRandom.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/state/Unit.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

// Template byte that says whether mind statuses (charm, panic, sleep) can
// take hold at all (0 = never).
constexpr int MindFlagOffset = 48;
// The class whose members alone may cast rows marked for it.
constexpr int CasterOnlyClass = 13;
// Raising stops at these caps and lowering stops at the floor. MoraleCap must stay within 255,
// because morale is stored in eight bits.
constexpr int StatCap = 500;
constexpr int MoraleCap = 200;
constexpr int LoweredFloor = 20;
// Equipment effect kinds that ward against a status.
constexpr int CharmWardKind = 31;

// Paralysis and poison are not in this mask, so CanCastSpell does not refuse a caster for them.
constexpr int IncapacitatingStatuses = StatusBound | StatusAsleep | StatusDrunk |
                                       StatusPanic | StatusCharm;

int Working(const UnitRecord* u, int value) { return u->working[value]; }
int Level(const UnitRecord* u) { return UnitLevel(*u); }
// A missing row counts as power 0, which lets the raising and draining rules skip a null test of
// their own.
int PowerOf(const ItemRecord* row) { return row != nullptr ? row->EffectPower : 0; }
int ClassOneOf(const UnitRecord* u, std::initializer_list<int> classes) {
  const int c = UnitClass(*u);
  return std::find(classes.begin(), classes.end(), c) != classes.end() ? 1 : 0;
}

// Integer halving, rounded down at each step: 100 halved three times goes 50, 25, 12. It stops
// early once nothing is left.
int Halve(int a, int times) {
  for (int i = 0; i < times && a > 0; ++i) a /= 2;
  return a;
}
// Each resistance level or ward doubles the target's side of the roll: 40 with two levels becomes
// 160. A resistance of 0 stays 0 however many wards there are.
int Double(int c, int times) {
  for (int i = 0; i < times; ++i) c *= 2;
  return c;
}

// Run after strength, agility or dexterity changes, so that the stored attack and defence do not
// keep figures from before the change.
void RecomputeAttackAndDefence(UnitRecord* u) {
  u->working[ValAttack] = std::min<int>(AttackValue(u), ValueCap);
  u->working[ValDefence] = std::min<int>(DefenceValue(u), ValueCap);
}

void RaiseValue(UnitRecord* target, int value, int power) {
  const int v = target->working[value];
  // Leaving early keeps a value already above 500 from being pulled down by the min below. From
  // 490, a power of 30 gives 500.
  if (v >= StatCap) return;
  target->working[value] = static_cast<std::uint16_t>(std::min(v + power, StatCap));
  RecomputeAttackAndDefence(target);
}

// One roll covers the whole list: either every listed status the target has is cleared, or none
// is. A result of 0 means a failed roll or nothing to cure. CureSucceeds also rejects a null
// target, so it must run before the status is read.
int CureList(std::int32_t id, UnitRecord* target, int byNumber, std::initializer_list<int> statuses) {
  if (!CureSucceeds(id, target, byNumber)) return 0;
  int removed = 0;
  for (int s : statuses) {
    if (target->status & s) {
      ClearUnitStatus(target, s);
      removed = 1;
    }
  }
  return removed;
}

int StatusTurns(const ItemRecord* row, const UnitRecord* caster, const UnitRecord* target) {
  return SpellAmountRoll(row->Level, Level(caster), Level(target));
}

}  // namespace

const ItemRecord* SpellRow(std::int32_t id, int byNumber) {
  const ItemRecord* row = nullptr;
  if (byNumber) {
    // GetItem is not asked about a negative row number; for an instance, the lookup itself
    // decides.
    if (id < 0 || !GetItem(&row, id)) return nullptr;
  } else if (!GetInstanceItem(id, &row)) {
    return nullptr;
  }
  return row;
}

int CanCastSpell(int rowNumber, const UnitRecord* unit) {
  const ItemRecord* row = SpellRow(rowNumber, 1);
  if (row == nullptr || unit == nullptr) return 0;
  if (!ItemUsableInPlace(row)) return 0;
  // The flag selects how statuses bar the cast. With 0 they bar only rows of class 2 or 4; with 1
  // they bar any row, and the spell seal does too. Any other value allows the cast at once,
  // skipping the cost and class tests below.
  const int bar = row->ScrollFlag;
  if (bar == 0) {
    if ((ItemClassIs(row, 2) || ItemClassIs(row, 4)) && (unit->status & IncapacitatingStatuses)) return 0;
  } else if (bar == 1) {
    if (unit->status & (IncapacitatingStatuses | StatusSpellSeal)) return 0;
  } else {
    return 1;
  }
  // Having exactly the cost is enough, for HP as well as MP: 10 HP can pay a cost of 10. Nothing
  // is deducted here.
  if (row->CostKind == CostKindMp && Working(unit, ValMp) < row->CostAmount) return 0;
  if (row->CostKind == CostKindHp && Working(unit, ValHp) < row->CostAmount) return 0;
  if (row->UseRestriction == 1 && !UnitClassIs(unit, CasterOnlyClass)) return 0;
  return 1;
}

int CanUseScroll(std::int32_t serial, const UnitRecord* unit) {
  // Used up (0) or still sealed (17): neither can be read.
  if (!ItemIsActive(serial) || ItemState(serial) == ItemStateSealed) return 0;
  if (!ItemUsable(serial)) return 0;
  // The scroll's row goes through the same status, cost and class tests as a spell.
  return CanCastSpell(ItemTableNumber(serial), unit);
}

int GetSpellCost(std::int32_t id, int* outKind, int* outAmount, int byNumber) {
  const ItemRecord* row = SpellRow(id, byNumber);
  const int kind = row != nullptr ? row->CostKind : 0;
  if (outKind != nullptr) *outKind = kind;
  if (outAmount != nullptr) *outAmount = row != nullptr ? row->CostAmount : 0;
  return kind;
}

int GetEffectPower(std::int32_t id, int* outPower, int byNumber) {
  const int p = PowerOf(SpellRow(id, byNumber));
  if (outPower != nullptr) *outPower = p;
  return p;
}

// A row has a single power, so both outputs receive the same number.
void GetEffectPowerPair(std::int32_t id, int* outHp, int* outMp, int byNumber) {
  const int p = PowerOf(SpellRow(id, byNumber));
  if (outHp != nullptr) *outHp = p;
  if (outMp != nullptr) *outMp = p;
}

// With b below c the chance is b in c: b 10 against c 20 succeeds on draws 0 to 9 of 0 to 19, or
// one half. Once b reaches c, the chance is held at 90 percent. Without resistance, b from 10 up
// also gets 90 percent, and a smaller positive b succeeds with no draw. A b of 0 or less fails
// without drawing, which callers use to express immunity.
int SpellSuccessRoll(int b, int c) {
  if (b <= 0) return 0;
  const int r = c > 0 ? b * 10 / c : b;
  if (r >= 10) return Random() % 100 < 90 ? 1 : 0;
  if (c > 0) return b - Random() % c > 0 ? 1 : 0;
  return 1;
}

int CureSucceeds(std::int32_t id, const UnitRecord* target, int byNumber) {
  const ItemRecord* row = SpellRow(id, byNumber);
  if (row == nullptr || target == nullptr) return 0;
  // The added 1 gives even a row of power 0 a small chance. Power 9 against level 10 rolls 10
  // against 20.
  return SpellSuccessRoll(PowerOf(row) + 1, 2 * Level(target));
}

int CurePoisonAndParalysis(std::int32_t id, UnitRecord* target, int byNumber) {
  return CureList(id, target, byNumber, {StatusPoisoned, StatusParalysed});
}
int CureMindStatuses(std::int32_t id, UnitRecord* target, int byNumber) {
  return CureList(id, target, byNumber, {StatusAsleep, StatusCharm, StatusPanic, StatusDrunk});
}
int CureBinding(std::int32_t id, UnitRecord* target, int byNumber) {
  return CureList(id, target, byNumber, {StatusBound});
}
// All eight statuses hang on the same single roll, so this is no harder than curing one of them.
int CureAllStatuses(std::int32_t id, UnitRecord* target, int byNumber) {
  return CureList(id, target, byNumber,
                  {StatusSpellSeal, StatusPoisoned, StatusParalysed, StatusAsleep,
                   StatusCharm, StatusPanic, StatusDrunk, StatusBound});
}

namespace {
// The current special unit counts as having one more resistance level, so it halves the amount
// once more.
int ResistedAmount(int a, const UnitRecord* target) {
  return Halve(a, ResistanceLevel(target, 0) + (IsCurrentSpecialUnit(target) ? 1 : 0));
}
int DrainAmount(std::int32_t id, const UnitRecord* target, int value, int* outAmount, int byNumber) {
  int a = 0;
  // Capped by what the target holds before halving, not after: power 80 against 30 MP with one
  // halving gives 15, whereas the other order would give 30. The target's record is left alone, so
  // the caller applies the loss.
  if (target != nullptr) a = ResistedAmount(std::min(PowerOf(SpellRow(id, byNumber)), Working(target, value)), target);
  if (outAmount != nullptr) *outAmount = a;
  return a;
}
}  // namespace

int DrainHpAmount(std::int32_t id, const UnitRecord* target, int* outAmount, int byNumber) {
  return DrainAmount(id, target, ValHp, outAmount, byNumber);
}
int DrainMpAmount(std::int32_t id, const UnitRecord* target, int* outAmount, int byNumber) {
  return DrainAmount(id, target, ValMp, outAmount, byNumber);
}
// Unlike the drains, this is not capped by the target's MP, so the amount may exceed what the
// target has.
void MpLossAmount(std::int32_t id, const UnitRecord* target, int* outAmount, int byNumber) {
  const int a = target != nullptr ? ResistedAmount(PowerOf(SpellRow(id, byNumber)), target) : 0;
  if (outAmount != nullptr) *outAmount = a;
}

int CharmRoll(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, const UnitRecord* target,
              int* outTurns, int byNumber) {
  const ItemRecord* row = SpellRow(id, byNumber);
  if (row == nullptr || caster == nullptr || target == nullptr) return 0;
  const int p = PowerOf(row);
  // A foe's charm is divided by 5 rather than 3: charm 60 with power 30 gives 31 for the party's
  // side but 19 for a foe.
  int b = (Working(caster, ValCharm) + p) / (casterIsFoe ? 5 : 3) + 1;
  int c = Working(target, ValIntelligence) * target->morale / 100;
  // Targets that are not foes resist twice as well. Intelligence 50 at morale 80 gives 40 for a
  // foe and 80 otherwise.
  if (!targetIsFoe) c *= 2;
  int wards = 0;
  EquipHasEffect(target, CharmWardKind, &wards);
  // Equipment wards add to the resistance level, and each point doubles c.
  c = Double(c, ResistanceLevel(target, 0) + wards);
  // Immunity is written as b = 0, which makes the shared roll fail. The classes in the second list
  // only have their strength halved, so 31 becomes 15.
  if (ClassOneOf(target, {2, 3, 7, 8, 9, 10})) b = 0;
  else if (ClassOneOf(target, {4, 11, 12})) b /= 2;
  if (TplByte(*target, MindFlagOffset) == 0) b = 0;
  if (!SpellSuccessRoll(b, c)) return 0;
  if (outTurns != nullptr) *outTurns = StatusTurns(row, caster, target);
  return 1;
}

int StatusSpellRoll(std::int32_t id, int statusCode, const UnitRecord* caster, const UnitRecord* target, int* outTurns,
                    int byNumber) {
  const ItemRecord* row = SpellRow(id, byNumber);
  if (row == nullptr || caster == nullptr || target == nullptr) return 0;
  // Low morale weakens the resistance: intelligence 40 gives 80 at morale 100 but 40 at morale 50.
  // The caster's own values play no part in this roll; the caster's level enters only through the
  // number of turns.
  int c = 2 * (Working(target, ValIntelligence) * target->morale / 100);
  c = Double(c, ResistanceLevel(target, 0));
  int wardKind = 0;
  switch (statusCode) {
    case StatusCodeBinding: wardKind = 30; break;
    case StatusCodePanic: wardKind = 34; break;
    case StatusCodeSleep: wardKind = 19; break;
    case StatusCodeParalysis: wardKind = 29; break;
    default: break;
  }
  // Codes without a ward kind, such as the seal, rely on the resistance level alone.
  if (wardKind != 0) {
    int wards = 0;
    EquipHasEffect(target, wardKind, &wards);
    c = Double(c, wards);
  }
  const bool mind = statusCode == StatusCodePanic || statusCode == StatusCodeSleep;
  int b = PowerOf(row) + 1;
  // Class 10 is only halved here, but the next test makes it immune to panic and sleep. Binding is
  // also stopped outright by any resistance of kind 5, and the template byte can rule out panic
  // and sleep for a unit.
  if (ClassOneOf(target, {2, 7, 8, 9})) b = 0;
  else if (ClassOneOf(target, {4, 10, 11, 12})) b /= 2;
  if (mind && ClassOneOf(target, {3, 10})) b = 0;
  if (statusCode == StatusCodeBinding && ResistanceLevel(target, 5) != 0) b = 0;
  if (mind && TplByte(*target, MindFlagOffset) == 0) b = 0;
  if (!SpellSuccessRoll(b, c)) return 0;
  if (outTurns != nullptr) *outTurns = StatusTurns(row, caster, target);
  return 1;
}

int CastCharm(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
              int byNumber) {
  int turns = 0;
  if (!CharmRoll(id, casterIsFoe, targetIsFoe, caster, target, &turns, byNumber)) return 0;
  SetUnitStatus(target, StatusCharm, turns);
  return 1;
}

namespace {
// The code chooses the wards and immunities of the roll, while the bit is what gets set on the
// target. The two must name the same status.
int CastStatus(std::int32_t id, int code, int bit, const UnitRecord* caster, UnitRecord* target, int byNumber) {
  int turns = 0;
  if (!StatusSpellRoll(id, code, caster, target, &turns, byNumber)) return 0;
  SetUnitStatus(target, bit, turns);
  return 1;
}
}  // namespace

int CastSleep(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber) {
  return CastStatus(id, StatusCodeSleep, StatusAsleep, caster, target, byNumber);
}
int CastParalysis(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber) {
  return CastStatus(id, StatusCodeParalysis, StatusParalysed, caster, target, byNumber);
}
int CastBinding(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber) {
  return CastStatus(id, StatusCodeBinding, StatusBound, caster, target, byNumber);
}
int CastPanic(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber) {
  return CastStatus(id, StatusCodePanic, StatusPanic, caster, target, byNumber);
}
int CastSeal(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber) {
  return CastStatus(id, StatusCodeSeal, StatusSpellSeal, caster, target, byNumber);
}

// Makes no success roll and returns 1 in every case, even for a null target. An identifier without
// a row gives a buff of power 0.
int GiveTimedBuff(std::int32_t id, UnitRecord* target, int slot, int kind, int byNumber) {
  if (target != nullptr) SetTimedBuff(target, slot, PowerOf(SpellRow(id, byNumber)), kind);
  return 1;
}

void RaiseStrength(std::int32_t id, UnitRecord* target, int byNumber) {
  if (target != nullptr) RaiseValue(target, ValStrength, PowerOf(SpellRow(id, byNumber)));
}
void RaiseAgility(std::int32_t id, UnitRecord* target, int byNumber) {
  if (target != nullptr) RaiseValue(target, ValAgility, PowerOf(SpellRow(id, byNumber)));
}
void RaiseDexterity(std::int32_t id, UnitRecord* target, int byNumber) {
  if (target != nullptr) RaiseValue(target, ValDexterity, PowerOf(SpellRow(id, byNumber)));
}
void RaiseMorale(std::int32_t id, UnitRecord* target, int byNumber) {
  if (target == nullptr || target->morale >= MoraleCap) return;
  // The sum is formed as an int and capped before it is narrowed to eight bits: 190 plus 30 is
  // stored as 200. Attack and defence are not recomputed for morale.
  target->morale = static_cast<std::uint8_t>(std::min(target->morale + PowerOf(SpellRow(id, byNumber)), MoraleCap));
}

namespace {
// Serves both as the strength of the roll and as the amount taken off. Intelligence 90 with power
// 20 gives 26 for the party's side and 22 for a foe. The remainder keeps the result below 125, so
// 130 would come out as 5.
int DownStrength(std::int32_t id, int casterIsFoe, const UnitRecord* caster, int byNumber) {
  return ((Working(caster, ValIntelligence) / (casterIsFoe ? 4 : 3) + PowerOf(SpellRow(id, byNumber))) / 2 + 1) %
         125;
}
}  // namespace

int StatDownRoll(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster,
                 const UnitRecord* target, int* outAmount, int byNumber) {
  // The row is tested here because DownStrength would treat a missing one as power 0 and could
  // still succeed.
  if (SpellRow(id, byNumber) == nullptr || caster == nullptr || target == nullptr) return 0;
  const int b = DownStrength(id, casterIsFoe, caster, byNumber);
  const int intel = Working(target, ValIntelligence);
  // Only targets that are not foes have morale counted, and their share is doubled. Intelligence
  // 60 at morale 100 gives 20 for a foe and 40 otherwise, so a strength of 26 has a 90 percent
  // chance against the first and 65 percent against the second.
  int c = targetIsFoe ? intel / 3 : 2 * (intel * target->morale / 100) / 3;
  c = Double(c, ResistanceLevel(target, 0));
  if (!SpellSuccessRoll(b, c)) return 0;
  if (outAmount != nullptr) *outAmount = b;
  return 1;
}

int MoraleDownRoll(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster,
                   const UnitRecord* target, int* outAmount, int byNumber) {
  if (SpellRow(id, byNumber) == nullptr || caster == nullptr || target == nullptr) return 0;
  int b = DownStrength(id, casterIsFoe, caster, byNumber);
  const int intel = Working(target, ValIntelligence);
  // The target's morale is left out on both sides here, unlike in StatDownRoll.
  int c = targetIsFoe ? intel / 3 : 2 * intel / 3;
  c = Double(c, ResistanceLevel(target, 0));
  // Only these classes can lose morale; for others the strength becomes 0 and the roll fails.
  if (!ClassOneOf(target, {0, 1, 5, 6, 11, 12})) b = 0;
  if (!SpellSuccessRoll(b, c)) return 0;
  if (outAmount != nullptr) *outAmount = b;
  return 1;
}

namespace {
int LowerValue(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
               int value, int byNumber) {
  int amount = 0;
  if (!StatDownRoll(id, casterIsFoe, targetIsFoe, caster, target, &amount, byNumber)) return 0;
  const int v = target->working[value];
  // A value of 20 or less stays as it is, so the floor never raises it, yet the spell still
  // reports success. From 35, an amount of 26 leaves 20.
  if (v > LoweredFloor) {
    target->working[value] = static_cast<std::uint16_t>(std::max(v - amount, LoweredFloor));
    RecomputeAttackAndDefence(target);
  }
  return 1;
}
}  // namespace

int LowerStrength(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
                  int byNumber) {
  return LowerValue(id, casterIsFoe, targetIsFoe, caster, target, ValStrength, byNumber);
}
int LowerAgility(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
                 int byNumber) {
  return LowerValue(id, casterIsFoe, targetIsFoe, caster, target, ValAgility, byNumber);
}
int LowerDexterity(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
                   int byNumber) {
  return LowerValue(id, casterIsFoe, targetIsFoe, caster, target, ValDexterity, byNumber);
}
int LowerMorale(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
                int byNumber) {
  int amount = 0;
  if (!MoraleDownRoll(id, casterIsFoe, targetIsFoe, caster, target, &amount, byNumber)) return 0;
  if (target->morale > LoweredFloor) target->morale = static_cast<std::uint8_t>(std::max(target->morale - amount, LoweredFloor));
  return 1;
}

int SpellDamageRoll(std::int32_t id, int damageCode, int casterIsFoe, const UnitRecord* caster,
                    const UnitRecord* target, int* outAmount, int byNumber) {
  // Cleared first, so every early return leaves a defined amount of 0.
  if (outAmount != nullptr) *outAmount = 0;
  const ItemRecord* row = SpellRow(id, byNumber);
  if (row == nullptr || caster == nullptr || target == nullptr) return 0;
  const int i = Working(caster, ValIntelligence);
  // A fifth of the base is certain and the draw adds up to about four fifths more. Intelligence
  // 100 with power 50 gives the party's side base 51 and spread 40, so 10 to 49 damage before
  // resistances; a foe gets base 21 and 4 to 19.
  const int base = (i / 2 + PowerOf(row)) / (casterIsFoe ? 5 : 2) + 1;
  const int spread = 4 * base / 5;
  // A base too small to spread still draws; the draw adds nothing.
  const int drawn = Random();
  // The test avoids a remainder by zero: a base of 1 has spread 0 and comes to no damage.
  int d = base / 5 + (spread > 0 ? drawn % spread : 0);
  int element = 0, group = 0;
  switch (damageCode) {
    case 1: case 2: element = 1; group = 4; break;
    case 5: case 6: element = 2; group = 5; break;
    case 3: case 4: element = 3; group = 6; break;
    default: break;
  }
  int halvings;
  if (element != 0) {
    // The second affinity doubles the damage before any halving. Resistance levels, the first
    // affinity and the group each add halvings, so 30 doubled to 60 and halved twice ends as 15.
    if (UnitAffinity2Is(target, element)) d *= 2;
    halvings = ResistanceLevel(target, element) + (UnitAffinityIs(target, element) ? 1 : 0) +
               (UnitGroupIs(target, group) ? 1 : 0);
  } else {
    halvings = ResistanceLevel(target, 0);
  }
  d = Halve(d, halvings);
  if (outAmount != nullptr) *outAmount = d;
  // Damage halved away to nothing counts as a failure.
  return d > 0 ? 1 : 0;
}

int BanishRoll(std::int32_t id, const UnitRecord* target, int byNumber) {
  const ItemRecord* row = SpellRow(id, byNumber);
  if (row == nullptr || target == nullptr) return 0;
  // Ranges from 0 to the target's level inclusive; the 1 added also avoids a remainder by zero at
  // level 0.
  const int a = Random() % (Level(target) + 1);
  const int p = PowerOf(row);
  // No power: the draw is still made (the sequence of draws stays as it is)
  // and counts 0, which banishes nothing.
  const int drawn = Random();
  if (p <= 0) return 0;
  const int d = drawn % p;
  // The power draw must beat the level draw, so ties fail. Level 4 against power 10 succeeds in 35
  // of 50 pairs, or 70 percent. Class and special unit are tested only after both draws, so they
  // do not change the sequence.
  return d > a && ClassOneOf(target, {8, 9}) && !IsCurrentSpecialUnit(target) ? 1 : 0;
}

int InsightRoll(std::int32_t id, const UnitRecord* target, int* outPower, int byNumber) {
  const ItemRecord* row = SpellRow(id, byNumber);
  if (row == nullptr || target == nullptr) return 0;
  const int p = PowerOf(row);
  // A level of 0 counts as 1.
  const int level = std::max<int>(Level(target), 1);
  // The chance is the power out of the level: power 5 against level 20 succeeds one time in four,
  // and a power that reaches the level succeeds every time. The output is written only on success.
  if (Random() % level >= p) return 0;
  if (outPower != nullptr) *outPower = p;
  return 1;
}
