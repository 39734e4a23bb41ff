/*
 * Decides how a unit attacks its target, and moves it when it cannot. RunAiTurn asks
 * ChooseAiAction first: a result of 1 means the attack fields of the unit are filled and can be
 * executed, 0 means that no attack fits and the unit should walk. The weapon tests read the main
 * weapon through the item registry, and direction and distance come from the grid functions. The
 * collectors fill reach lists in the global battle state, which each call empties first.
 */
#include "battle/attack/AttackChoice.h"

#include <algorithm>

#include "battle/grid/BattlePath.h"
#include "battle/grid/GridGeometry.h"
#include "battle/move/Walk.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/BattleTurn.h"
#include "world/common/GameRandom.h"
#include "world/items/EquipEffects.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Unit.h"
#include "world/tables/TableRowQueries.h"

namespace {
constexpr int ThrownClass = 13;
constexpr int SpecialThrownWeapons[] = {69, 127, 152};
constexpr int AbilityChance = 50;
constexpr int WeaponTypeEffect = 8;
constexpr int LowRangedCodes[] = {14, 15};
constexpr int AnyTargetStatuses = StatusPanic | StatusDrunk;

struct TypeClass {
  std::uint16_t type;
  std::uint8_t cls;
};
// Maps a type to a class, which then indexes CodeOfClass: type 40 has class 2 and so gets code 4.
// A class added here needs an entry there.
constexpr TypeClass AbilityKindByType[] = {{77, 0},  {146, 0}, {156, 0}, {229, 0}, {205, 0},
                                           {86, 1},  {87, 1},  {89, 1},  {159, 1}, {160, 1},
                                           {40, 2},  {62, 2},  {82, 2},  {140, 2}, {157, 2}};
constexpr int CodeOfClass[] = {0, 1, 4};
// Ability byte 2-5 to ability code.
constexpr int CodeOfAbility[] = {-1, -1, 0, 3, 1, 2};

// Null covers an empty slot, a missing fighter, no weapon in hand and an instance that cannot be
// looked up. Callers that must tell these apart check the equipment themselves.
const WeaponRecord* SlotMainWeapon(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr || u->fighter->equip[0] == -1) return nullptr;
  const WeaponRecord* row = nullptr;
  return GetInstanceWeapon(u->fighter->equip[0], &row) ? row : nullptr;
}

bool EligibleAgainst(int k, int other) {
  if (other == k || IsSlotEmpty(other) || !IsUnitActive(other)) return false;
  const BattleUnit* u = Unit(k);
  // With one of these statuses, or in smoke, the unit may hit its own side as well, so the side
  // test is bypassed. Empty and inactive slots and the unit itself stay excluded.
  const bool any = (u->fighter != nullptr && HasStatus(*u->fighter, AnyTargetStatuses)) || IsInSmoke(k);
  return any || IsOpponent(k, other);
}

void SetAttack(int k, int inForce, int kind, int code, int direction, int style) {
  BattleUnit* u = Unit(k);
  u->commandInForce = static_cast<std::uint8_t>(inForce);
  u->attackKind = static_cast<std::uint8_t>(kind);
  u->attackElement = static_cast<std::uint8_t>(code);
  u->attackDirection = static_cast<std::uint8_t>(direction);
  u->attackStyle = static_cast<std::uint8_t>(style);
}
}  // namespace

int HasHandWeaponOrNone(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return 0;
  // An unarmed unit counts as having a hand weapon, and so does one whose weapon instance has no
  // row. Only a missing unit or fighter gives 0.
  if (u->fighter->equip[0] == -1) return 1;
  const WeaponRecord* row = SlotMainWeapon(k);
  return row == nullptr || IsHandWeaponClass(row) ? 1 : 0;
}

int HasMissileWeapon(int k) {
  const WeaponRecord* row = SlotMainWeapon(k);
  return row != nullptr && IsMissileWeaponClass(row) ? 1 : 0;
}

// Class 13 is split in two by the listed row numbers: a weapon of that class satisfies either this
// test or HasSpecialThrownWeapon, never both.
int HasThrownWeapon(int k) {
  const WeaponRecord* row = SlotMainWeapon(k);
  return row != nullptr && row->Class == ThrownClass &&
                 std::find(std::begin(SpecialThrownWeapons), std::end(SpecialThrownWeapons), row->RowNumber) ==
                     std::end(SpecialThrownWeapons)
             ? 1
             : 0;
}

int HasSpecialThrownWeapon(int k) {
  const WeaponRecord* row = SlotMainWeapon(k);
  return row != nullptr && row->Class == ThrownClass &&
                 std::find(std::begin(SpecialThrownWeapons), std::end(SpecialThrownWeapons), row->RowNumber) !=
                     std::end(SpecialThrownWeapons)
             ? 1
             : 0;
}

int UnitWeaponElement(int k) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && u->fighter != nullptr ? MainWeaponByte30(u->fighter) : 0;
}

int UnitWeaponTypeIs(int k, int n) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && u->fighter != nullptr ? MainWeaponByte30Is(u->fighter, n) : 0;
}

int UnitWeaponEffectCode(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return 0;
  const int item = WeaponEffectItem(u->fighter);
  // 0xffff stands for no effect item and must be caught before it is used as a row number.
  return item == 0xffff ? 0 : ItemCategoryCodeOfRow(item);
}

int AbilityCodeOfType(int type) {
  for (const TypeClass& e : AbilityKindByType)
    if (e.type == type) return CodeOfClass[e.cls];
  // Types outside the table fall back to this code.
  return AbilityCodeByType;
}

// --- reach lists ------------------------------------------------------------------------

int CollectLineTargets(int k) {
  auto& list = g_BattleState.reachA;
  list.clear();
  // Reads the direction stored in the unit, so attackDirection must be set before the call. Units
  // on other lines are ignored.
  const int facing = Unit(k)->attackDirection;
  for (int s = 0; s < QueryableSlots; ++s) {
    int dir = 0;
    if (!EligibleAgainst(k, s) || !InLineDirection(k, s, &dir) || dir != facing) continue;
    list.push_back({s, UnitDistance(k, s)});
  }
  return static_cast<int>(list.size());
}

int CollectAdjacentTargets(int k) {
  auto& list = g_BattleState.reachB;
  list.clear();
  for (int s = 0; s < QueryableSlots; ++s) {
    // Each entry pairs a slot with its direction, unlike reachA, where the second value is a
    // distance.
    int dir = 0;
    if (EligibleAgainst(k, s) && AdjacentDirection(k, s, &dir)) list.push_back({s, dir});
  }
  return static_cast<int>(list.size());
}

// Writes the same list as CollectAdjacentTargets, so a call to either replaces the other's result.
// At most four entries result, in direction order; a direction without a target adds none.
int CollectNearestPerDirection(int k) {
  auto& list = g_BattleState.reachB;
  list.clear();
  for (int want = 0; want < 4; ++want) {
    int best = NoSlot, bestDistance = 0;
    for (int s = 0; s < QueryableSlots; ++s) {
      int dir = 0;
      if (!EligibleAgainst(k, s) || !InLineDirection(k, s, &dir) || dir != want) continue;
      const int d = UnitDistance(k, s);
      // The strict comparison keeps the lower slot when two targets are equally far.
      if (best == NoSlot || d < bestDistance) {
        best = s;
        bestDistance = d;
      }
    }
    if (best != NoSlot) list.push_back({best, want});
  }
  return static_cast<int>(list.size());
}

// --- the choice ------------------------------------------------------------------------------

void RunAiTurn(int k) {
  if (ChooseAiAction(k)) {
    ExecuteUnitAction(k);
    return;
  }
  BattleUnit* u = Unit(k);
  const int from = u->cell;
  // Follows the destination that the failed choice has just queued.
  WalkUnitAlongPath(k, 0, 0);
  // A step taken: on its way to the target it keeps. While the battle
  // moves on, a unit waits for its way to open as it chose; a target the
  // player named, or one a status forced, is kept in any case.
  if (u->cell != from || !IsStandOff() || u->forcedByStatus || (u->target != NoSlot && u->target == u->namedTarget))
    return;
  // No way toward it from here, and the battle stands still: the foe within
  // its reach instead.
  int cell = from;
  // The search also gives the cell to attack from, which equals the present one when no step is
  // needed.
  const int foe = NearestFoeInReach(k, &cell);
  if (foe == NoSlot) return;
  u->target = foe;
  if (cell == from) {
    // The new target may call for another kind of attack or direction, so the choice is made again
    // from the start.
    if (ChooseAiAction(k)) ExecuteUnitAction(k);
    return;
  }
  // The failed choice may have left a destination toward the old target; it must go before the new
  // cell is queued.
  ClearDestinations(k);
  PushDestination(k, cell);
  WalkUnitAlongPath(k, 0, 0);
}

// Tries the attacks in fixed order: ability, thrown weapon, missile along a line, blow at an
// adjacent target, weapon effect. The first that fits is written and 1 returned. Otherwise a
// destination may be queued for the walk, and 0 is returned.
int ChooseAiAction(int k) {
  BattleUnit* u = Unit(k);
  const int t = u->target;
  u->attackKind = 0;
  // 255 stands for no value, so a choice that fails leaves no element or direction from an earlier
  // turn.
  u->attackElement = 255;
  u->attackDirection = 255;
  if (u->fighter == nullptr || IsSlotEmpty(t)) {
    u->attackStyle = StyleBlow;
    return 0;
  }
  int lineDir = 0, nextDir = 0;
  const bool inLine = InLineDirection(k, t, &lineDir) != 0;
  const bool adjacent = AdjacentDirection(k, t, &nextDir) != 0;
  // Adjacency takes precedence over the line, and 255 means the target is in neither position. The
  // branches that use dir test one of the two first.
  const int dir = adjacent ? nextDir : inLine ? lineDir : 255;
  const int ability = FighterAbility(*u->fighter);
  const bool missile = HasMissileWeapon(k) != 0;
  // The random draw comes last, so it is made only for a unit with such an ability and a target in
  // line. Draws 0 to 49 use the ability; the rest fall through to the weapon.
  if (ability >= 1 && ability <= 5 && inLine && Random() % 100 < AbilityChance) {
    // Ability 1 takes its code from the unit's type, the others from the array: ability 3 gives
    // code 3, ability 4 gives code 1.
    const int code = ability == 1 ? AbilityCodeOfType(FighterType(*u->fighter)) : CodeOfAbility[ability];
    SetAttack(k, CommandAttackOrdered, 3, code, dir, StyleRanged);
    return 1;
  }
  if (missile && (HasThrownWeapon(k) || HasSpecialThrownWeapon(k))) {
    // Thrown weapons need neither line nor adjacency, so dir may be 255 here and the facing is
    // worked out from the two positions instead.
    const int facing = FacingToward(k, t);
    u->facing = static_cast<std::uint8_t>(facing);
    SetAttack(k, CommandAttackOrdered, 2, UnitWeaponElement(k), facing, StyleThrown);
    return 1;
  }
  if (missile && inLine) {
    const int code = UnitWeaponElement(k);
    // Codes 14 and 15 get the effect style instead of the ranged one; all else about the shot is
    // the same.
    const bool low = std::find(std::begin(LowRangedCodes), std::end(LowRangedCodes), code) != std::end(LowRangedCodes);
    SetAttack(k, CommandAttackOrdered, 2, code, dir, low ? StyleEffect : StyleRanged);
    return 1;
  }
  if (HasHandWeaponOrNone(k) && adjacent) {
    SetAttack(k, CommandAttack, 1, UnitWeaponElement(k), dir, StyleBlow);
    return 1;
  }
  if (UnitWeaponTypeIs(k, WeaponTypeEffect) && inLine) {
    const int mpCost = EquipEffectSum(u->fighter, EffectMpCost);
    // A cost of 0 rules the effect out, as does too little MP. A cost equal to the remaining MP is
    // still accepted. Nothing is deducted here.
    if (mpCost != 0 && mpCost <= FighterMp(*u->fighter)) {
      SetAttack(k, CommandAttackOrdered, 2, UnitWeaponEffectCode(k), dir, StyleEffect);
      return 1;
    }
  }
  ClearDestinations(k);
  if (missile) {
    int cell = 0;
    // A missile user heads for a cell from which the target is in line, or for the target's own
    // cell if none is found.
    PushDestination(k, FindLineUpCell(k, t, &cell) ? cell : Unit(t)->cell);
  } else if (HasHandWeaponOrNone(k)) {
    // A weapon that is neither missile nor hand weapon queues nothing, so the destination list
    // stays empty.
    PushDestination(k, Unit(t)->cell);
  }
  u->attackStyle = StyleBlow;
  return 0;
}
