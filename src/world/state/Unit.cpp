/*
 * Computes a unit's stats from its template, level and equipment, and applies the rules for slots,
 * statuses, buffs, HP changes and weapon matching. Stats pass through three arrays: levelling
 * writes base, ComputeDerivedStats copies base to effective and adds the equipment bonuses, and
 * ApplyStatMaxima or RestoreFullStats copies effective to working, which also holds current HP and
 * MP. Whatever changes the equip slots must recompute afterwards, as the slot functions here do.
 * Equipment is stored as serials and looked up as raw weapon rows each time a value is needed.
 */
#include "world/state/Unit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "world/state/StoryQueries.h"
#include "world/items/ItemRegistry.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTableReaders.h"
#include "world/state/Party.h"
#include "world/common/GameRandom.h"

namespace {

bool IsOneOf(int v, std::initializer_list<int> list) {
  for (int x : list)
    if (v == x) return true;
  return false;
}

// Works on a long so that sums and products are limited before they are narrowed: a negative
// result becomes 0 instead of wrapping to a large value.
std::uint16_t Cap(long v) { return static_cast<std::uint16_t>(v > ValueCap ? ValueCap : (v < 0 ? 0 : v)); }

// Weapon rows are read by their byte offsets.
namespace wpn {
inline constexpr int Class = 21;
inline constexpr int Level = 22;
inline constexpr int UseKind = 23;
inline constexpr int SexRule = 24;
inline constexpr int Formula = 25;
inline constexpr int Attack = 26;
inline constexpr int Defence = 27;
inline constexpr int Bane1 = 28;
inline constexpr int Bane2 = 29;
inline constexpr int Byte30 = 30;
inline constexpr int Resist = 31;
inline constexpr int EffectItem = 32;
inline constexpr int Effects = 39;
}  // namespace wpn
inline constexpr int ItemEffectKindOffset = 22;

// Builds the value low byte first from two single bytes, so odd offsets such as 43, where the
// second effect's value starts, need no alignment.
std::uint16_t RowU16(const std::uint8_t* row, int offset) {
  return static_cast<std::uint16_t>(row[offset] | (row[offset + 1] << 8));
}

// The weapon row of the equipment with that serial, or null.
const std::uint8_t* WeaponRowOfSerial(std::int32_t serial) {
  // A serial of -1 marks an empty slot, so the item lookup is skipped.
  if (serial == -1) return nullptr;
  ItemInstance rec{};
  // An instance's table number indexes the weapon table only for equipment kinds; without this
  // check another item's number would fetch an unrelated weapon row.
  if (!FindItemInstance(serial, &rec) || !IsEquipmentKind(rec.kind)) return nullptr;
  const WeaponRecord* row = nullptr;
  GetWeapon(&row, rec.tableNumber);
  return reinterpret_cast<const std::uint8_t*>(row);
}

const std::uint8_t* ItemRowOfNumber(std::uint16_t number) {
  const ItemRecord* row = nullptr;
  GetItem(&row, number);
  return reinterpret_cast<const std::uint8_t*>(row);
}

// The weapon rows of the slots that count (0, 2, 3, 4), with their effects
// applying now when `usable` is asked for.
template <typename F>
void ForEachCountingWeapon(const UnitRecord* unit, bool usable, F f) {
  // Slot 1 is left out because it holds the spare weapon that SwapMainWeapons exchanges with slot
  // 0; it adds nothing until it is swapped in.
  static const int kSlots[4] = {0, 2, 3, 4};
  for (int slot : kSlots) {
    const std::uint8_t* row = WeaponRowOfSerial(unit->equip[slot]);
    if (row == nullptr) continue;
    if (usable && !EquipEffectApplies(reinterpret_cast<const WeaponRecord*>(row))) continue;
    f(slot, row);
  }
}

// One walk of the equipment for several item kinds (a buff slot counts three).
int EquipGrantsAnyItemKind(const UnitRecord* unit, std::initializer_list<int> kinds) {
  int granted = 0;
  ForEachCountingWeapon(unit, true, [&](int, const std::uint8_t* row) {
    for (int e = 0; e < 3; ++e) {
      // Each weapon row holds three effects of three bytes from offset 39: a kind byte and a
      // 16-bit value. For kind 24 the value is an item number, and that item's own effect kind is
      // what gets compared.
      if (row[wpn::Effects + 3 * e] != 24) continue;
      const std::uint8_t* item = ItemRowOfNumber(RowU16(row, wpn::Effects + 3 * e + 1));
      if (item != nullptr && IsOneOf(item[ItemEffectKindOffset], kinds)) granted = 1;
    }
  });
  return granted;
}

const std::uint8_t* MainWeaponRow(const UnitRecord* unit) { return WeaponRowOfSerial(unit->equip[0]); }

// Turns a single status bit into its index in statusTurns, for example 8 into 3. Combined masks
// such as 6, and the low-HP bit 256, give -1 because they have no turn count.
int StatusIndex(int status) {
  for (int i = 0; i < 8; ++i)
    if (status == (1 << i)) return i;
  return -1;
}

// Effect kinds that speed recovery from each status (1, 2, 4, ... 128).
const int kRecoveryKind[8] = {20, 22, 31, 21, 34, 29, 19, 30};

// Experience is worked out in 64 bits and limited here, since the fourth power in ExpForLevel
// outgrows an int at high levels.
int ExpClamp(long long v) { return static_cast<int>(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v)); }

// Codes 1 to 5 pick one stat and 6 to 9 average two, rounding down: agility 7 and strength 10 give
// 8 under code 6. It reads the effective stats, so those must be up to date first.
std::uint16_t StatOfFormula(const UnitRecord* u, int code) {
  switch (code) {
    case 1: return u->effective[ValStrength];
    case 2: return u->effective[ValAgility];
    case 3: return u->effective[ValDexterity];
    case 4: return u->effective[ValIntelligence];
    case 5: return u->effective[ValCharm];
    case 6: return static_cast<std::uint16_t>((u->effective[ValAgility] + u->effective[ValStrength]) / 2);
    case 7: return static_cast<std::uint16_t>((u->effective[ValDexterity] + u->effective[ValStrength]) / 2);
    case 8: return static_cast<std::uint16_t>((u->effective[ValInsight] + u->effective[ValAgility]) / 2);
    case 9: return static_cast<std::uint16_t>((u->effective[ValDexterity] + u->effective[ValAgility]) / 2);
    default: return 0;
  }
}

// Adds up the part values of the worn equipment, adds the average of the stats their formulas
// name, then raises the sum by the percentages of one effect kind. With parts 20 and 5, one
// formula naming a strength of 30 and a 10 percent effect, the sum is 55 and the result 55 * 110 /
// 100 = 60.
std::uint16_t ArmsValue(const UnitRecord* unit, int partOffset, int effectKind) {
  std::uint16_t parts = 0, stats = 0, count = 0, percent = 0;
  // The walk takes every filled counting slot, even where the effects do not apply now: part
  // values count regardless, and only the percentages below are tied to EquipEffectApplies.
  ForEachCountingWeapon(unit, false, [&](int, const std::uint8_t* row) {
    std::uint16_t part = row[partOffset];
    // A unit below the row's level gets a third of the part, rounded up: 20 becomes 7. A nonzero
    // part thus stays at least 1 and its formula stat still counts.
    if (UnitLevel(*unit) < row[wpn::Level]) part = static_cast<std::uint16_t>((part + 2) / 3);
    if (part != 0) {
      const int code = row[wpn::Formula];
      // Only rows that contribute a part and have a known formula enter the average, so count is
      // also the divisor for stats.
      if (code >= 1 && code <= 9) {
        stats = static_cast<std::uint16_t>(stats + StatOfFormula(unit, code));
        ++count;
      }
    }
    parts = static_cast<std::uint16_t>(parts + part);
    if (EquipEffectApplies(reinterpret_cast<const WeaponRecord*>(row))) {
      for (int e = 0; e < 3; ++e) {
        if (row[wpn::Effects + 3 * e] == effectKind)
          percent = static_cast<std::uint16_t>(percent + RowU16(row, wpn::Effects + 3 * e + 1));
      }
    }
  });
  // With no stat collected there is nothing to average.
  std::uint16_t sum = static_cast<std::uint16_t>(parts + (count != 0 ? stats / count : 0));
  // A unit whose equipment gives nothing falls back to its strength, and the percentage still
  // applies to that.
  if (sum == 0) sum = unit->effective[ValStrength];
  // The product is taken wide: in 16 bits a strength above 655 would wrap.
  const std::uint32_t value = static_cast<std::uint32_t>(sum) * (100u + percent) / 100u;
  return static_cast<std::uint16_t>(value > 65535u ? 65535u : value);
}

// Tries an item on by putting it in its slot for one calculation and then restoring the old
// serial, which is why the unit is not const. The effective stats are not recomputed meanwhile, so
// stat bonuses of the tried item are not included.
std::uint16_t ValueWithItem(UnitRecord* unit, std::int32_t serial, std::uint16_t (*value)(const UnitRecord*)) {
  const std::uint8_t* row = WeaponRowOfSerial(serial);
  ItemInstance rec{};
  if (row == nullptr || !FindItemInstance(serial, &rec)) return unit->effective[ValStrength];
  // Kind 1 goes to the main weapon slot 0, and kinds 2 to 4 go to the slots of the same number;
  // the spare slot 1 is not used.
  static const int kSlotOfKind[5] = {-1, 0, 2, 3, 4};
  const int slot = kSlotOfKind[rec.kind];
  const std::int32_t saved = unit->equip[slot];
  unit->equip[slot] = serial;
  const std::uint16_t v = value(unit);
  unit->equip[slot] = saved;
  return v;
}

// A bane code is the target class plus one, so code 1 hits class 0 and code 16 hits class 15. Code
// 0, codes above 16 and an empty main slot match nothing.
int BaneMatches(const UnitRecord* unit, const UnitRecord* target, int offset) {
  const std::uint8_t* row = MainWeaponRow(unit);
  if (row == nullptr) return 0;
  const int code = row[offset];
  int cls;
  if (code >= 1 && code <= 15) cls = code - 1;
  else if (code == 16) cls = 15;
  else return 0;
  return cls == UnitClass(*target) ? 1 : 0;
}

// The code comes from the target's template, while the weapon category and, for code 12, the
// template number come from the attacking unit.
int AffinityMatches(const UnitRecord* unit, const UnitRecord* target, int codeOffset, int templateOffset) {
  const int code = TplByte(*target, codeOffset);
  const int category = MainWeaponCategory(unit);  // 255: no weapon
  switch (code) {
    case 4: case 5: case 6: case 7: case 8: case 9: case 11: {
      // Indexed by the code itself: code 4 needs category 1, code 9 category 11 and code 11
      // category 6. The zeros fill codes that do not reach this case.
      static const int kCategory[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 11, 0, 6};
      return category == kCategory[code] ? 1 : 0;
    }
    case 10:
      // Code 10 accepts weapons of every category but 1, 2 and 6. The test for 255 keeps an
      // unarmed unit from passing as having some other category.
      return category != 255 && !IsOneOf(category, {1, 2, 6}) ? 1 : 0;
    case 12:
      return UnitTemplateNumber(*unit) == TplU16(*target, templateOffset) ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace

// --- Making and levelling -----------------------------------------------------------

std::int32_t ExpForLevel(int level) {
  // The threshold is 2 * (level + 1)^4: 32 for level 1, 162 for level 2 and 512 for level 3. From
  // level 181 on it no longer fits an int and stays at INT_MAX.
  const long long l = static_cast<long long>(level) + 1;
  return ExpClamp(2 * l * l * l * l);
}

int RandomLevelNearLeader() {
  const UnitRecord* hero = GetCharaUnit(0);
  const int level = hero != nullptr ? UnitLevel(*hero) : 0;
  // A missing or level 0 leader gives 1. Below level 3 the subtracted remainder is less than the
  // level, so the result stays at 1 or more: a leader of level 2 gives 1 or 2.
  if (level < 3) return level > 0 ? level - Random() % level : 1;
  // A leader of level 7 gives 5, 6 or 7; the spread narrows to two values from level 8 and to none
  // from level 13.
  if (level < 8) return level - Random() % 3;
  if (level < 13) return level - Random() % 2;
  return level;
}

// Draws a target for one stat and returns how far it lies above the present base value, or 0 if it
// does not. At level 5 with growth 3, a remainder of 2 makes the target 17; a base of 10 then
// gains 7.
int StatGainForLevel(int kind, int mode, const UnitRecord* unit, int level) {
  int c = TplByte(*unit, tpl::Growth + kind);
  const int number = UnitTemplateNumber(*unit);
  const bool female = UnitSex(*unit) == 3;
  // A nonzero mode shifts the growth of strength (kind 3) and charm (kind 4), and mode 1 also that
  // of dexterity (kind 6), depending on template and sex. A strength growth of 0 is left at 0.
  if (mode != 0) {
    if (kind == 3) {
      if (female && IsOneOf(number, {213, 238, 239, 241, 242, 268, 353})) {
        if (c != 0) c -= 1;
      } else if (c != 0) {
        c += 1;
      }
    } else if (kind == 4) {
      if (number == 237) c += 1;
      else if (female && IsOneOf(number, {213, 241, 242, 268, 353})) c += 2;
      else if (female && IsOneOf(number, {238, 239})) c += 3;
    } else if (kind == 6 && mode == 1) {
      if (female && IsOneOf(number, {213, 238, 239, 241, 242, 268, 353})) c += 1;
    }
  }
  long target;
  // A unit without MP growth must stay at 0 and draws nothing. Other stats with growth 0 still get
  // the random remainder.
  if (kind == 1 && c == 0) {
    target = 0;
  } else {
    const int r = Random();
    target = (level > 0 ? r % level : 0) + static_cast<long>(level) * c;
    if (kind == 0) target += 4;
  }
  static const int kValueOfKind[8] = {ValMaxHp, ValMaxMp, ValIntelligence, ValStrength,
                                      ValCharm, ValAgility, ValDexterity,    ValInsight};
  const long gain = target - unit->base[kValueOfKind[kind]];
  return gain > 0 ? static_cast<int>(gain > 65535 ? 65535 : gain) : 0;
}

// Stores the gains themselves as base values, which equals the targets only while base starts at
// zero. With an old strength of 10 and a target of 17 it would store 7, so CreateUnit clears base
// first when keep is set.
void SetStatsForLevel(UnitRecord* unit, int mode) {
  const int level = UnitLevel(*unit);
  int gains[8];
  for (int kind = 0; kind < 8; ++kind) gains[kind] = StatGainForLevel(kind, mode, unit, level);
  unit->base[ValHp] = Cap(gains[0]);
  unit->base[ValMp] = Cap(gains[1]);
  unit->base[ValIntelligence] = Cap(gains[2]);
  unit->base[ValStrength] = Cap(gains[3]);
  unit->base[ValCharm] = Cap(gains[4]);
  unit->base[ValAgility] = Cap(gains[5]);
  unit->base[ValDexterity] = Cap(gains[6]);
  unit->base[ValInsight] = Cap(gains[7]);
  unit->base[ValMaxHp] = unit->base[ValHp];
  unit->base[ValMaxMp] = unit->base[ValMp];
  // Attack and defence have no growth of their own and start from strength; ComputeDerivedStats
  // replaces both in the effective stats.
  unit->base[ValAttack] = unit->base[ValStrength];
  unit->base[ValDefence] = unit->base[ValStrength];
}

// Adds the equipment's HP or MP bonuses to the growth gain: a flat sum plus a percentage of the
// working maximum. A maximum of 200 with 10 flat and 5 percent adds 20. ComputeDerivedStats does
// not apply these effect kinds, so they enter base here.
int LevelStatGain(int kind, int mode, const UnitRecord* unit, int level) {
  int gain = StatGainForLevel(kind, mode, unit, level);
  if (kind == 0) {
    gain += static_cast<std::uint16_t>(EquipEffectSum(unit, 5) +
                                       unit->working[ValMaxHp] * EquipEffectSum(unit, 7) / 100);
  } else if (kind == 1) {
    gain += static_cast<std::uint16_t>(EquipEffectSum(unit, 6) +
                                       unit->working[ValMaxMp] * EquipEffectSum(unit, 8) / 100);
  }
  return gain;
}

void RedrawStatsForLevel(int mode, UnitRecord* unit, int level) {
  SetUnitLevelByte(*unit, level);
  static const int kValueOfKind[8] = {ValMaxHp, ValMaxMp, ValIntelligence, ValStrength,
                                      ValCharm, ValAgility, ValDexterity,    ValInsight};
  for (int kind = 0; kind < 8; ++kind) {
    const int gain = LevelStatGain(kind, mode, unit, level);
    const int at = kValueOfKind[kind];
    // The growth gain is measured from base, so adding it lands on the drawn target, and a target
    // below base leaves the growth part at 0.
    unit->base[at] = Cap(static_cast<long>(unit->base[at]) + gain);
  }
}

namespace {
// Shared by SetUnitLevel and AddUnitLevels: moves the experience, redraws the stats, refreshes
// effective and working, and then rolls for speech and a spell. It does not lower a level; at or
// above the wanted one it at most refills the stats.
void RaiseToLevel(int mode, UnitRecord* unit, int level, int full, bool zeroBase) {
  const int old = UnitLevel(*unit);
  if (old >= level) {
    if (full) RestoreFullStats(unit);
    return;
  }
  // Takes off the old level's starting threshold so that only the progress within the level
  // remains, which is added to the new level's threshold further down. At level 2 with 50 points,
  // 50 - 32 leaves 18; at level 3 that becomes 18 + 162 = 180.
  if (old > 1) unit->experience = ExpClamp(static_cast<long long>(unit->experience) - ExpForLevel(old - 1));
  SetUnitLevelByte(*unit, level);
  // With base cleared, each gain is the whole target, so the stats are drawn afresh; otherwise
  // they build on what the unit already has.
  if (zeroBase) std::memset(unit->base, 0, sizeof unit->base);
  RedrawStatsForLevel(mode, unit, level);
  // RestoreFullStats copies current HP and MP along with the rest, so base must hold the new
  // maxima before effective is computed from it.
  if (full) {
    unit->base[ValHp] = unit->base[ValMaxHp];
    unit->base[ValMp] = unit->base[ValMaxMp];
  }
  ComputeDerivedStats(unit);
  if (full) RestoreFullStats(unit);
  else ApplyStatMaxima(unit);
  // Both rolls come after the refresh because the speech roll reads the working intelligence,
  // which must be that of the new level.
  RollLearnSpeech(unit);
  int spell;
  PickNewSpell(unit, &spell);
  if (level > 1) unit->experience = ExpClamp(static_cast<long long>(unit->experience) + ExpForLevel(level - 1));
  unit->nextExperience = ExpForLevel(level);
}
}  // namespace

void SetUnitLevel(int mode, UnitRecord* unit, int level, int full) {
  // The level is stored in one byte, so anything above 255 is cut before it could wrap.
  if (level > 255) level = 255;
  RaiseToLevel(mode, unit, level, full, true);
}

void AddUnitLevels(int mode, UnitRecord* unit, int n, int full) {
  // The base stats are kept here, so a run of single levels adds up on the same values.
  int level = UnitLevel(*unit) + n;
  if (level > 255) level = 255;
  RaiseToLevel(mode, unit, level, full, false);
}

void ComputeDerivedStats(UnitRecord* unit) {
  // Starting from base each time keeps equipment bonuses from piling up over repeated calls.
  std::memcpy(unit->effective, unit->base, sizeof unit->effective);
  static const int kStats[6] = {ValIntelligence, ValStrength, ValCharm, ValAgility, ValDexterity, ValInsight};
  static const int kKinds[6] = {15, 12, 32, 16, 13, 14};
  for (int i = 0; i < 6; ++i) {
    // A strength of 40 with equipment effects of 25 percent becomes 50. Only these six stats get
    // percentages here; HP and MP are copied unchanged.
    const long v = static_cast<long>(unit->effective[kStats[i]]) * (100 + EquipEffectSum(unit, kKinds[i])) / 100;
    unit->effective[kStats[i]] = Cap(v);
  }
  // Attack and defence come last because their formulas read the effective stats that the loop has
  // just raised.
  unit->effective[ValAttack] = Cap(AttackValue(unit));
  unit->effective[ValDefence] = Cap(DefenceValue(unit));
}

void ApplyStatMaxima(UnitRecord* unit) {
  // Current HP and MP are left alone, so changing equipment neither heals nor hurts. The loop
  // relies on the stats from ValIntelligence to ValDefence being consecutive indices.
  unit->working[ValMaxHp] = unit->effective[ValMaxHp];
  unit->working[ValMaxMp] = unit->effective[ValMaxMp];
  for (int v = ValIntelligence; v <= ValDefence; ++v) unit->working[v] = unit->effective[v];
}

// Copies current HP and MP too, so it heals to whatever effective holds for them, which comes from
// base.
void RestoreFullStats(UnitRecord* unit) { std::memcpy(unit->working, unit->effective, sizeof unit->working); }

void RecomputeUnit(UnitRecord* unit) {
  ComputeDerivedStats(unit);
  ApplyStatMaxima(unit);
}

// Only a unit with speech value 2 and more than 50 intelligence can learn, with the intelligence
// as its percent chance: 70 succeeds on remainders 0 to 69, and 100 or more leaves no remainder
// that fails. Success changes the value to 1, which also ends later rolls.
int RollLearnSpeech(UnitRecord* unit) {
  if (TplByte(*unit, tpl::Speech) != 2 || unit->working[ValIntelligence] <= 50) return 0;
  if (Random() % 100 >= unit->working[ValIntelligence]) return 0;
  SetTplByte(*unit, tpl::Speech, 1);
  return 1;
}

namespace {
bool StartingItemCheck(const UnitRecord* unit) {
  // The usual thresholds are 70 for sex 1 and 60 for others, so 30 or 40 of the 100 remainders
  // pass. For the listed templates they rise to 80 and 70, leaving 20 or 30.
  const int b = IsOneOf(UnitTemplateNumber(*unit), {213, 247, 248, 268, 352, 353}) ? 10 : 20;
  return Random() % 100 >= (UnitSex(*unit) == 1 ? 90 : 80) - b;
}
}  // namespace

// Tries the template's start items 1 and 2 against the slots of the same index and stops at the
// first success, so one call fills at most one slot. A filled slot draws no random number, and
// outItem stays untouched when nothing is learnt.
int PickNewSpell(UnitRecord* unit, int* outItem) {
  for (int k = 1; k <= 2; ++k) {
    const std::uint16_t item = TplU16(*unit, tpl::StartItems + 2 * k);
    if (item != 0xffff && unit->slot16[k] == -1 && StartingItemCheck(unit)) {
      unit->slot16[k] = item;
      if (outItem != nullptr) *outItem = item;
      return 1;
    }
  }
  return 0;
}

int CreateUnit(int templateNumber, int mode, UnitRecord* unit, int level, int keep) {
  InitUnitFromTemplate(unit, templateNumber, keep);
  if (level != 0) {
    // A level already set by InitUnitFromTemplate wins over the argument. It has to be settled
    // before the stats and experience thresholds below, which are computed from it.
    if (UnitLevel(*unit) == 0) SetUnitLevelByte(*unit, level > 255 ? 255 : level);
  } else if (UnitLevel(*unit) == 0) {
    SetUnitLevelByte(*unit, RandomLevelNearLeader());
  }
  SetStartingItems(unit);
  RollSexAndPortrait(unit, keep);
  NameNewUnit(unit, keep);
  // With keep set, the record may still hold old base values; they are cleared because
  // SetStatsForLevel measures its gains against them.
  if (!keep) SetAgeAndBirthday(unit);
  else std::memset(unit->base, 0, sizeof unit->base);
  SetStatsForLevel(unit, mode);
  const int l = UnitLevel(*unit);
  unit->nextExperience = ExpForLevel(l);
  // A unit starts exactly at its level's lower threshold: level 3 begins with 162 points and needs
  // 512 for the next.
  if (l > 1) unit->experience = ExpForLevel(l - 1);
  ComputeDerivedStats(unit);
  RestoreFullStats(unit);
  if (mode == 1) InitRelationsOf(unit);
  return 1;
}

// --- Slots ---------------------------------------------------------------------------------

void SetEquipSlot(UnitRecord* unit, int slot, std::int32_t serial) {
  // An index outside 0 to 4 would write past the equipment array, so it is ignored. This does not
  // update rememberedWeapon; SetCharaSlot does.
  if (slot < 0 || slot > 4) return;
  unit->equip[slot] = serial;
  RecomputeUnit(unit);
}

std::int32_t TakeEquipSlot(UnitRecord* unit, int slot) {
  if (slot < 0 || slot > 4) return -1;
  const std::int32_t serial = unit->equip[slot];
  unit->equip[slot] = -1;
  // Recomputing at once removes the taken piece's bonuses, so effective and working match the
  // remaining equipment.
  RecomputeUnit(unit);
  return serial;
}

std::int32_t GetEquipSlot(const UnitRecord* unit, int slot) { return slot >= 0 && slot <= 4 ? unit->equip[slot] : -1; }

// Slot numbers 16 to 23 map to indices 0 to 7. Nothing is recomputed, since the equipment values
// are gathered from the equip array alone.
void SetSlot16(UnitRecord* unit, int slot, std::int32_t serial) {
  if (slot >= 16 && slot <= 23) unit->slot16[slot - 16] = serial;
}
std::int32_t TakeSlot16(UnitRecord* unit, int slot) {
  if (slot < 16 || slot > 23) return -1;
  const std::int32_t serial = unit->slot16[slot - 16];
  unit->slot16[slot - 16] = -1;
  return serial;
}
std::int32_t GetSlot16(const UnitRecord* unit, int slot) {
  return slot >= 16 && slot <= 23 ? unit->slot16[slot - 16] : -1;
}
// Works like the slot16 group for numbers 32 to 39; numbers outside the range are ignored when
// setting and give -1 when taking or reading.
void SetSlot32(UnitRecord* unit, int slot, std::int32_t serial) {
  if (slot >= 32 && slot <= 39) unit->slot32[slot - 32] = serial;
}
std::int32_t TakeSlot32(UnitRecord* unit, int slot) {
  if (slot < 32 || slot > 39) return -1;
  const std::int32_t serial = unit->slot32[slot - 32];
  unit->slot32[slot - 32] = -1;
  return serial;
}
std::int32_t GetSlot32(const UnitRecord* unit, int slot) {
  return slot >= 32 && slot <= 39 ? unit->slot32[slot - 32] : -1;
}

// Copies a whole group and returns its length, so out must have room for up to 8 serials. Kind 0
// is the main and spare weapon, kind 1 all five equip slots. An unknown kind returns 0 and leaves
// out untouched.
int GetSlotGroup(const UnitRecord* unit, int kind, std::int32_t* out) {
  switch (kind) {
    case 0: std::memcpy(out, unit->equip, 2 * 4); return 2;
    case 1: std::memcpy(out, unit->equip, 5 * 4); return 5;
    case 2: std::memcpy(out, unit->slot16, 8 * 4); return 8;
    case 3: std::memcpy(out, unit->slot32, 8 * 4); return 8;
    default: return 0;
  }
}

void SwapMainWeapons(UnitRecord* unit) {
  const std::int32_t first = unit->equip[0];
  unit->equip[0] = unit->equip[1];
  unit->equip[1] = first;
  // The quest is told after the exchange, so it sees the new weapon in slot 0. rememberedWeapon is
  // left alone so that RestoreMainWeapon can undo the swap later.
  SpecialQuestCheckWeapon(unit, 1);
  RecomputeUnit(unit);
}

void RestoreMainWeapon(UnitRecord* unit) {
  // Swaps back only if the remembered weapon now lies in the spare slot. If it is still in slot 0,
  // or none is remembered, the weapons stay put and only the values are recomputed.
  if (unit->rememberedWeapon != -1 && unit->equip[1] == unit->rememberedWeapon) {
    const std::int32_t first = unit->equip[0];
    unit->equip[0] = unit->equip[1];
    unit->equip[1] = first;
    SpecialQuestCheckWeapon(unit, 0);
  }
  RecomputeUnit(unit);
}

namespace {
// Numbers that fit neither of the first two ranges go to the 32 group, whose own range check
// discards those that fit nowhere.
void SetUnitSlot(UnitRecord* u, int slot, std::int32_t serial) {
  if (slot >= 0 && slot <= 4) SetEquipSlot(u, slot, serial);
  else if (slot >= 16 && slot <= 23) SetSlot16(u, slot, serial);
  else SetSlot32(u, slot, serial);
}
std::int32_t TakeUnitSlot(UnitRecord* u, int slot) {
  if (slot >= 0 && slot <= 4) return TakeEquipSlot(u, slot);
  if (slot >= 16 && slot <= 23) return TakeSlot16(u, slot);
  return TakeSlot32(u, slot);
}
std::int32_t GetUnitSlot(const UnitRecord* u, int slot) {
  if (slot >= 0 && slot <= 4) return GetEquipSlot(u, slot);
  if (slot >= 16 && slot <= 23) return GetSlot16(u, slot);
  return GetSlot32(u, slot);
}
}  // namespace

void SetCharaSlot(int id, int slot, std::int32_t serial) {
  UnitRecord* u = GetCharaUnit(id);
  if (u == nullptr) return;
  SetUnitSlot(u, slot, serial);
  // A weapon put in slot 0 this way becomes the one RestoreMainWeapon returns to; SwapMainWeapons
  // bypasses this on purpose of keeping it.
  if (slot == 0) u->rememberedWeapon = serial;
}

std::int32_t TakeCharaSlot(int id, int slot) {
  UnitRecord* u = GetCharaUnit(id);
  if (u == nullptr) return -1;
  const std::int32_t serial = TakeUnitSlot(u, slot);
  // Forgetting the weapon keeps RestoreMainWeapon from looking for one that has been taken away.
  if (slot == 0) u->rememberedWeapon = -1;
  return serial;
}

std::int32_t GetCharaSlot(int id, int slot) {
  const UnitRecord* u = GetCharaUnit(id);
  return u != nullptr ? GetUnitSlot(u, slot) : -1;
}

// The member functions translate the party slot to a character number first; if that yields no
// unit, setting does nothing and the others return -1.
void SetMemberSlot(int partySlot, int slot, std::int32_t serial) { SetCharaSlot(PartyMember(partySlot), slot, serial); }
std::int32_t TakeMemberSlot(int partySlot, int slot) { return TakeCharaSlot(PartyMember(partySlot), slot); }
std::int32_t GetMemberSlot(int partySlot, int slot) { return GetCharaSlot(PartyMember(partySlot), slot); }

namespace {
// The slot number is built into each function, so the tables below can hold plain pointers of one
// signature. Take and get ignore the serial argument they are given.
template <int Slot>
std::int32_t SetHandler(int partySlot, std::int32_t serial) {
  SetMemberSlot(partySlot, Slot, serial);
  return serial;
}
template <int Slot>
std::int32_t TakeHandler(int partySlot, std::int32_t) {
  return TakeMemberSlot(partySlot, Slot);
}
template <int Slot>
std::int32_t GetHandler(int partySlot, std::int32_t) {
  return GetMemberSlot(partySlot, Slot);
}
#define ORV_SLOTS_0_4(H) H<0>, H<1>, H<2>, H<3>, H<4>
#define ORV_SLOTS_16(H) H<16>, H<17>, H<18>, H<19>, H<20>, H<21>, H<22>, H<23>
#define ORV_SLOTS_32(H) H<32>, H<33>, H<34>, H<35>, H<36>, H<37>, H<38>, H<39>
}  // namespace

// Each slot group has its setters, then takers, then getters. The equip slots fill entries 0 to
// 14, slots 16 to 23 fill 15 to 38, and slots 32 to 39 fill 39 to 62; taking slot 18 is thus entry
// 23 + 2 = 25.
const SlotHandler EquipHandlerTable[EquipHandlerCount] = {
    ORV_SLOTS_0_4(SetHandler), ORV_SLOTS_0_4(TakeHandler), ORV_SLOTS_0_4(GetHandler),
    ORV_SLOTS_16(SetHandler),  ORV_SLOTS_16(TakeHandler),  ORV_SLOTS_16(GetHandler),
    ORV_SLOTS_32(SetHandler),  ORV_SLOTS_32(TakeHandler),  ORV_SLOTS_32(GetHandler),
};
// In the 21-entry tables, indices 0 to 4 are the equip slots, 5 to 12 slots 16 to 23, and 13 to 20
// slots 32 to 39. The three tables must keep the same order so that one index means one slot.
const SlotHandler SlotSetters[21] = {ORV_SLOTS_0_4(SetHandler), ORV_SLOTS_16(SetHandler), ORV_SLOTS_32(SetHandler)};
const SlotHandler SlotGetters[21] = {ORV_SLOTS_0_4(GetHandler), ORV_SLOTS_16(GetHandler), ORV_SLOTS_32(GetHandler)};
const SlotHandler SlotClearers[21] = {ORV_SLOTS_0_4(TakeHandler), ORV_SLOTS_16(TakeHandler),
                                      ORV_SLOTS_32(TakeHandler)};
const SlotHandler Slot16Handlers[16] = {ORV_SLOTS_16(SetHandler), ORV_SLOTS_16(TakeHandler)};

// --- Status and buffs -------------------------------------------------------------------------

int TestBits(int bits, int mask) {
  // A mask of 0 asks whether no bit is set at all; otherwise the result is the matching bits, not
  // necessarily 1.
  if (mask == 0) return bits == 0 ? 1 : 0;
  return bits & mask;
}

void SetUnitStatus(UnitRecord* unit, int status, int turns) {
  if (status == 0) {
    std::memset(unit->statusTurns, 0, sizeof unit->statusTurns);
    // Status 0 cures everything but the low-HP bit 256, which depends on the current HP and is
    // maintained by UpdateLowHpStatus.
    unit->status &= 256;
    return;
  }
  unit->status = static_cast<std::uint16_t>(unit->status | status);
  const int index = StatusIndex(status);
  if (index < 0) return;
  // A resisting unit gets the status bit but no turns. If no earlier turns are running, the next
  // TickStatus finds a count of 0 and removes the bit.
  if ((status == 2 && UnitResistKindIs(unit, 2)) || (status == 8 && UnitResistKindIs(unit, 3)) ||
      (status == 32 && UnitResistKindIs(unit, 1)))
    return;
  // Turns add to those still running, so 3 turns on top of 4 give 7.
  const long total = static_cast<long>(unit->statusTurns[index]) + turns;
  unit->statusTurns[index] = static_cast<std::uint16_t>(total > 65535 ? 65535 : (total < 0 ? 0 : total));
}

void ClearUnitStatus(UnitRecord* unit, int status) {
  if (status == 0) {
    // Unlike SetUnitStatus with 0, this drops the low-HP bit as well.
    unit->status = 0;
    return;
  }
  unit->status = static_cast<std::uint16_t>(unit->status & ~status);
  const int index = StatusIndex(status);
  if (index >= 0) unit->statusTurns[index] = 0;
}

int GetStatusTurns(const UnitRecord* unit, int status) {
  const int index = StatusIndex(status);
  return index >= 0 ? unit->statusTurns[index] : 0;
}

void TickStatus(UnitRecord* unit, int status) {
  const int index = StatusIndex(status);
  if (index < 0) return;
  const int turns = unit->statusTurns[index];
  // The recovery equipment only speeds up a count still running: with no
  // turns left the walk of the equipment would change nothing.
  if (turns > 0) {
    int n = 0;
    EquipHasEffect(unit, kRecoveryKind[index], &n);
    // Without recovery equipment a turn costs one count; with n matching effects it costs 2 * n.
    // Two effects take 5 turns down to 1, and a larger drop stops at 0.
    const int drop = n == 0 ? 1 : 2 * n;
    unit->statusTurns[index] = static_cast<std::uint16_t>(turns > drop ? turns - drop : 0);
  }
  // Tested outside the block above so that a status set with no turns also ends here.
  if (unit->statusTurns[index] == 0) unit->status = static_cast<std::uint16_t>(unit->status & ~status);
}

int TickUnitStatus(UnitRecord* unit) {
  for (int i = 0; i < 8; ++i) TickStatus(unit, 1 << i);
  UpdateLowHpStatus(unit);
  return unit->status;
}

int UpdateLowHpStatus(UnitRecord* unit) {
  // The percentage is rounded down, so 4 of 99 HP counts as low and 5 of 100 does not. The test
  // for exactly 1 HP catches units with a small maximum, where 1 of 10 is still 10 percent.
  if (HpPercent(unit) < 5 || unit->working[ValHp] == 1) {
    unit->status |= 256;
    return 1;
  }
  unit->status = static_cast<std::uint16_t>(unit->status & ~256);
  return 0;
}

void SetTimedBuff(UnitRecord* unit, int slot, int time, int kind) {
  if (slot < 0 || slot > 2) return;
  unit->buffTime[slot] = static_cast<std::uint16_t>(time);
  unit->buffKind[slot] = static_cast<std::uint8_t>(kind);
}

void ClearTimedBuff(UnitRecord* unit, int slot) { SetTimedBuff(unit, slot, 0, 0); }

void TickTimedBuffs(UnitRecord* unit) {
  for (int s = 0; s < 3; ++s) {
    if (unit->buffTime[s] != 0) --unit->buffTime[s];
    // The kind is cleared in the same tick that brings the time to 0, so a buff with time 1 ends
    // at the next tick.
    if (unit->buffTime[s] == 0) ClearTimedBuff(unit, s);
  }
}

int HasTimedBuff(const UnitRecord* unit, int slot) {
  switch (slot) {
    case 0:
      // Worn equipment whose item effect is of a matching kind counts as the running buff, without
      // a time of its own.
      return unit->buffKind[0] != 0 || EquipGrantsAnyItemKind(unit, {41, 42, 43});
    case 1: return unit->buffKind[1] != 0 || EquipGrantsItemKind(unit, 44);
    case 2: return unit->buffKind[2] != 0 || EquipGrantsItemKind(unit, 39);
    default: return 0;
  }
}

int TimedBuff0Is(const UnitRecord* unit, int kind) { return unit->buffKind[0] == kind ? 1 : 0; }
int TimedBuff1Is(const UnitRecord* unit, int kind) { return unit->buffKind[1] == kind ? 1 : 0; }
int TimedBuff2Is(const UnitRecord* unit, int kind) { return unit->buffKind[2] == kind ? 1 : 0; }

// Applies damage (n of 0 or less) or healing and returns 1 when the unit falls to 0 or reaches its
// maximum. With 10 HP, -15 and mayDie 0, HP stops at 1, the reported change is 9 and the result is
// 0.
int ChangeHp(UnitRecord* unit, int n, int* outChange, int mayDie) {
  const int old = unit->working[ValHp];
  int result = 0;
  int now;
  if (n <= 0) {
    now = old + n;
    if (now <= 0) {
      if (mayDie) {
        now = 0;
        result = 1;
      } else {
        now = 1;
      }
    }
    // Losses and gains are both reported as amounts, so the caller has to take the direction from
    // the sign of n.
    if (outChange != nullptr) *outChange = old - now;
  } else {
    const int max = unit->working[ValMaxHp];
    now = old + n;
    if (now >= max) {
      now = max;
      result = 1;
    }
    if (outChange != nullptr) *outChange = now - old;
  }
  unit->working[ValHp] = static_cast<std::uint16_t>(now);
  // HP has just changed, so the low-HP bit is brought into line before returning.
  UpdateLowHpStatus(unit);
  return result;
}

namespace {
// A maximum of 0 with a current value above it counts as full.
int Percent(int current, int max) {
  // Tested before the maximum, so 0 of 0 is 0 percent rather than full.
  if (current == 0) return 0;
  if (max == 0) return 100;
  return current * 100 / max;
}
}  // namespace

int HpPercent(const UnitRecord* unit) { return Percent(unit->working[ValHp], unit->working[ValMaxHp]); }
int MpPercent(const UnitRecord* unit) { return Percent(unit->working[ValMp], unit->working[ValMaxMp]); }

namespace {
int CountOfEffect(const UnitRecord* unit, int kind) {
  int n = 0;
  EquipHasEffect(unit, kind, &n);
  return n;
}
}  // namespace

int HpRegenAmount(const UnitRecord* unit) {
  // A larger maximum makes the extra point likelier: with 90 HP, 100 of the 200 remainders
  // succeed, and from 190 HP all of them do. Each matching equipment effect adds one more point.
  const int chance = Random() % 200 < unit->working[ValMaxHp] + 10 ? 1 : 0;
  return chance + CountOfEffect(unit, 3);
}

int MpRegenAmount(const UnitRecord* unit) {
  const int chance = Random() % 200 < unit->working[ValMaxMp] + 10 ? 1 : 0;
  return chance + CountOfEffect(unit, 4);
}

int PeriodicMpRegen(const UnitRecord* unit) {
  int chance = 0;
  // Only units with ability bit 0x10 make the draw; the equipment's share does not depend on it.
  if (UnitAbilities(*unit) & 0x10) chance = Random() % 200 < unit->working[ValMaxMp] + 10 ? 1 : 0;
  return chance + CountOfEffect(unit, 4);
}

// In these two the ability bit gives a fixed point in place of the draw.
int BattleHpRegen(const UnitRecord* unit) { return ((UnitAbilities(*unit) & 0x08) ? 1 : 0) + CountOfEffect(unit, 3); }
int BattleMpRegen(const UnitRecord* unit) { return ((UnitAbilities(*unit) & 0x10) ? 1 : 0) + CountOfEffect(unit, 4); }

// --- Equipment values ------------------------------------------------------------------------

int EquipHasEffect(const UnitRecord* unit, int kind, int* outCount) {
  int count = 0;
  ForEachCountingWeapon(unit, true, [&](int, const std::uint8_t* row) {
    for (int e = 0; e < 3; ++e)
      if (row[wpn::Effects + 3 * e] == kind) ++count;
  });
  if (outCount != nullptr) *outCount = count;
  return count > 0 ? 1 : 0;
}

std::uint16_t EquipEffectSum(const UnitRecord* unit, int kind) {
  std::uint16_t sum = 0;
  EquipEffectSums(unit, {kind}, &sum);
  return sum;
}

// Sums several effect kinds in a single walk. out must hold one value per kind and is filled in
// the order of the list; the sums are kept in 16 bits.
void EquipEffectSums(const UnitRecord* unit, std::initializer_list<int> kinds, std::uint16_t* out) {
  std::fill(out, out + kinds.size(), std::uint16_t{0});
  ForEachCountingWeapon(unit, true, [&](int, const std::uint8_t* row) {
    for (int e = 0; e < 3; ++e) {
      std::uint16_t* sum = out;
      for (int kind : kinds) {
        if (row[wpn::Effects + 3 * e] == kind) *sum = static_cast<std::uint16_t>(*sum + RowU16(row, wpn::Effects + 3 * e + 1));
        ++sum;
      }
    }
  });
}

std::uint16_t AttackValue(const UnitRecord* unit) { return ArmsValue(unit, wpn::Attack, 9); }
std::uint16_t DefenceValue(const UnitRecord* unit) { return ArmsValue(unit, wpn::Defence, 10); }
std::uint16_t AttackWithItem(UnitRecord* unit, std::int32_t serial) { return ValueWithItem(unit, serial, AttackValue); }
std::uint16_t DefenceWithItem(UnitRecord* unit, std::int32_t serial) { return ValueWithItem(unit, serial, DefenceValue); }

int CanEquip(const UnitRecord* unit, std::int32_t serial) {
  const std::uint8_t* row = WeaponRowOfSerial(serial);
  if (row == nullptr) return 0;
  const int category = row[wpn::Class];
  // The weapon's category selects one bit of the template's mask, so category 3 needs bit value 8.
  // Categories of 32 or more are rejected first, as shifting a 32-bit value that far is undefined.
  if (category >= 32 || !((TplU32(*unit, tpl::WeaponCategories) >> category) & 1u)) return 0;
  const int sexRule = row[wpn::SexRule];
  const int sex = UnitSex(*unit);
  // Rule 0 admits everyone, rule 1 sexes 2 and 0, and rule 2 only sex 3; a unit of sex 1 therefore
  // passes only under rule 0.
  const bool sexOk = sexRule == 0 || (sexRule == 1 && (sex == 2 || sex == 0)) || (sexRule == 2 && sex == 3);
  if (!sexOk) return 0;
  return ClassAllows(unit, row[wpn::UseKind]);
}

int ClassAllows(const UnitRecord* unit, int useKind) {
  return TemplateClassAllows(UnitTemplateNumber(*unit), UnitClass(*unit), useKind);
}

int IsDanaTemplate(int templateNumber) {
  return IsOneOf(templateNumber, {213, 237, 238, 239, 240, 241, 242, 247, 248, 268, 352, 353}) ? 1 : 0;
}

// Decides by class number, by membership in the IsDanaTemplate list, or by both. Kind 6 admits
// class 1 or a listed template, while kind 7 shuts out listed templates and four classes. Unknown
// kinds admit nobody.
int TemplateClassAllows(int templateNumber, int cls, int useKind) {
  const bool dana = IsDanaTemplate(templateNumber);
  switch (useKind) {
    case 0: return IsOneOf(cls, {0, 1, 8, 13, 14}) ? 1 : 0;
    case 1: return cls == 13 ? 1 : 0;
    case 2: return cls == 14 ? 1 : 0;
    case 3: return cls == 15 ? 1 : 0;
    case 4: return dana ? 1 : 0;
    case 5: return IsOneOf(cls, {5, 6, 12}) ? 1 : 0;
    case 6: return cls == 1 || dana ? 1 : 0;
    case 7: return !dana && !IsOneOf(cls, {5, 6, 12, 15}) ? 1 : 0;
    default: return 0;
  }
}

int ResistanceLevel(const UnitRecord* unit, int kind) {
  int level = 0;
  for (int slot = 2; slot <= 3; ++slot) {
    const std::uint8_t* row = WeaponRowOfSerial(unit->equip[slot]);
    if (row == nullptr) continue;
    const int resist = row[wpn::Resist];
    // A resist value of 4 counts towards each kind, while kind 0 asks for that value alone. Two
    // pieces and the buff below can bring the level to 3.
    if (kind == 0 ? resist == 4 : (resist == kind || resist == 4)) ++level;
  }
  if (unit->buffKind[1] != 0 || EquipGrantsItemKind(unit, 44)) ++level;
  return level;
}

int EquipGrantsItemKind(const UnitRecord* unit, int kind) { return EquipGrantsAnyItemKind(unit, {kind}); }

// --- Template tests -----------------------------------------------------------------------------

int UnitClassIs(const UnitRecord* u, int v) { return UnitClass(*u) == v ? 1 : 0; }
int UnitResistKindIs(const UnitRecord* u, int v) { return TplByte(*u, tpl::Resistance) == v ? 1 : 0; }
int UnitBattleValueIs(const UnitRecord* u, int v) { return TplByte(*u, tpl::BattleValue34) == v ? 1 : 0; }
int UnitAttributeIs(const UnitRecord* u, int v) { return TplByte(*u, tpl::Attribute) == v ? 1 : 0; }
int UnitGroupIs(const UnitRecord* u, int v) { return UnitGroup(*u) == v ? 1 : 0; }
int TestUnitFlags(const UnitRecord* u, int mask) { return mask & UnitAbilities(*u); }
int UnitAffinityIs(const UnitRecord* u, int v) {
  // Only values 1 to 3 can be asked for here; the codes from 4 up are judged by AffinityMatches.
  return v >= 1 && v <= 3 && TplByte(*u, tpl::Affinity1) == v ? 1 : 0;
}
int UnitAffinity2Is(const UnitRecord* u, int v) {
  return v >= 1 && v <= 3 && TplByte(*u, tpl::Affinity2) == v ? 1 : 0;
}
int IsUnitType243(const UnitRecord* u) { return UnitTemplateNumber(*u) == 243 ? 1 : 0; }
int IsUnitType244(const UnitRecord* u) { return UnitTemplateNumber(*u) == 244 ? 1 : 0; }
int IsUnitType245(const UnitRecord* u) { return UnitTemplateNumber(*u) == 245 ? 1 : 0; }
int IsUnitType246(const UnitRecord* u) { return UnitTemplateNumber(*u) == 246 ? 1 : 0; }
int IsCurrentSpecialUnit(const UnitRecord* u) {
  // Compares template numbers with character 1, so other units made from the same template match
  // as well.
  const UnitRecord* adversary = GetCharaUnit(1);
  return adversary != nullptr && UnitTemplateNumber(*u) == UnitTemplateNumber(*adversary) ? 1 : 0;
}
int IsListedMonster(const UnitRecord* u) {
  static const int kListed[38] = {34,  40,  72,  77,  87,  107, 142, 144, 151, 153, 156, 160, 185,
                                  190, 228, 250, 251, 252, 253, 254, 259, 260, 262, 263, 264, 267,
                                  269, 270, 271, 273, 274, 277, 279, 280, 282, 284, 286, 289};
  const int number = UnitTemplateNumber(*u);
  for (int listed : kListed)
    if (listed == number) return 1;
  return 0;
}

// --- Main-weapon tests ----------------------------------------------------------------------------

int MainWeaponCategory(const UnitRecord* u) {
  const std::uint8_t* row = MainWeaponRow(u);
  // 255 stands for an empty main slot, which AffinityMatches checks for.
  return row != nullptr ? row[wpn::Class] : 255;
}
int MainWeaponByte30(const UnitRecord* u) {
  const std::uint8_t* row = MainWeaponRow(u);
  // An empty main slot reads as 0, so MainWeaponByte30Is with 0 is also true for an unarmed unit.
  return row != nullptr ? row[wpn::Byte30] : 0;
}
int MainWeaponByte30Is(const UnitRecord* u, int n) { return MainWeaponByte30(u) == n ? 1 : 0; }
int WeaponEffectItem(const UnitRecord* u) {
  const std::uint8_t* row = MainWeaponRow(u);
  return row != nullptr ? RowU16(row, wpn::EffectItem) : 0xffff;
}
int ArmourResistIs(const UnitRecord* u, int slot, int n) {
  if (slot != 2 && slot != 3) return 0;
  const std::uint8_t* row = WeaponRowOfSerial(u->equip[slot]);
  // Compares exactly, so a resist value of 4 matches only 4 here, unlike in ResistanceLevel.
  return row != nullptr && row[wpn::Resist] == n ? 1 : 0;
}
int WeaponBeatsClass(const UnitRecord* u, const UnitRecord* t) { return BaneMatches(u, t, wpn::Bane1); }
int WeaponBeatsClass2(const UnitRecord* u, const UnitRecord* t) { return BaneMatches(u, t, wpn::Bane2); }
int WeaponMatchesAffinity(const UnitRecord* u, const UnitRecord* t) {
  return AffinityMatches(u, t, tpl::Affinity1, tpl::AffinityTemplate1);
}
int WeaponMatchesAffinity2(const UnitRecord* u, const UnitRecord* t) {
  return AffinityMatches(u, t, tpl::Affinity2, tpl::AffinityTemplate2);
}

// --- Small value rules ------------------------------------------------------------------------------

int StatusDuration(int a, int b) {
  const int v = (14 * a) % 65536;
  // With a = 5 and b = 50 the result is 70 - 50 + 1 = 21; with b = 80 it is the minimum of 1.
  return v < b ? 1 : 14 * a - b + 1;
}

int RandomHalfToDouble(int a) {
  if (a <= 0) return 0;
  // Draws from 1 to twice a, then lifts low draws to half of a, rounded up: for a = 5 the range is
  // 3 to 10, and 3 is likelier since draws of 1 and 2 also end there.
  const int c = Random() % (2 * a) + 1;
  const int floor = (a + 1) / 2;
  return c < floor ? floor : c;
}

// The amount grows with the caster's level lead. For a base of 10, a lag of three or more levels
// gives exactly 10, equal levels give 10 to 28, and a lead of three or more gives 30 to 39.
int SpellAmountRoll(int base, int casterLevel, int targetLevel) {
  const std::uint16_t b = static_cast<std::uint16_t>(base);
  const int d = static_cast<std::int8_t>(static_cast<std::uint8_t>(casterLevel - targetLevel));
  // A base of 0 has nothing to draw from: every term of it stays 0.
  auto r = [b]() -> int { return b != 0 ? Random() % b : 0; };
  int v;
  if (d < -2) {
    v = b;
  } else if (d == -2) {
    v = b + r();
  } else if (d == -1) {
    const int r1 = r();
    v = b + r1;
    // The second draw happens only after a first of 4 or more, so how many random numbers are used
    // depends on the result.
    if (r1 >= 4 && b != 0) v += r();
  } else if (d == 0) {
    v = b + r();
    v += r();
  } else if (d == 1) {
    const int r1 = r();
    v = 2 * b + r1;
    if (r1 >= 4 && b != 0) v += r();
  } else if (d == 2) {
    v = 2 * b + r();
    v += r();
  } else {
    v = 3 * b + r();
  }
  return static_cast<std::uint16_t>(v);
}

int RandomTableValue(int draw) {
  static const int kTable[21] = {94,  95,  96,  105, 106, 107, 121, 122, 123, 137, 138,
                                 139, 153, 154, 155, 169, 170, 171, 177, 178, 179};
  // The index survives between calls: a draw of 1 picks a new entry, and other arguments return
  // the last one again, or 94 before the first pick.
  static int remembered = 0;
  if (draw == 1) remembered = Random() % 21;
  return kTable[remembered];
}
