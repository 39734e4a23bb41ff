/*
 * Puts the units into an encounter group: a leader in slot 0, then companions and random extras,
 * or copies of the party. The entry functions reset the members, create or copy the first unit,
 * set the family and approach, and mostly hand over to FillMonsterGroup. New monsters are made at
 * the group's level, so that must be set beforehand; the doubles instead use the level of the
 * party member they copy.
 */
#include "world/groups/GroupFillers.h"

#include <cstring>

#include "world/groups/EncounterGroups.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Party.h"
#include "world/tables/TableRowQueries.h"
#include "world/state/Encounters.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int CompanionChance = 70;
constexpr int SecondCompanionChance = 50;
constexpr int ExtraPickStep = 10;

// The offsets used, 29 and 31, are odd, so the value is copied out bytewise instead of being read
// through a 16-bit pointer.
std::uint16_t UnitU16At(const Combatant& unit, int offset) {
  std::uint16_t v;
  std::memcpy(&v, reinterpret_cast<const std::uint8_t*>(&unit) + offset, 2);
  return v;
}

constexpr int DoubleDropsFlags = 0x80 | 0x100;
constexpr int TemplateFlagWord = 31;
constexpr int CarriedSpellsTaken = 3;
constexpr int KeptCategory = 140;
constexpr int KeptCategoriesFirst = 192, KeptCategoriesLast = 196;
constexpr int FixedWeaponsFirst = 460, FixedWeaponsLast = 464, FixedWeaponOther = 478;

// True for spell rows a double does not take from the party member; it then keeps what its own
// template gave that slot. A negative row is not looked up.
bool KeepsOwnSpell(std::int32_t row) {
  if (row < 0) return false;
  const int code = ItemCategoryCodeOfRow(row);
  return code == KeptCategory || (code >= KeptCategoriesFirst && code <= KeptCategoriesLast);
}
bool FixedWeapon(std::int32_t serial) {
  const int number = ItemTableNumber(serial);
  return (number >= FixedWeaponsFirst && number <= FixedWeaponsLast) || number == FixedWeaponOther;
}

bool Roll(int chance) { return Random() % 100 < chance; }

// Adds a monster of the template at the group's level; the new member or null.
Combatant* AddMonster(EncounterGroup* group, int templateNumber) {
  Combatant unit{};
  CreateUnit(templateNumber, MonsterUnitMode, &unit, group->level, 0);
  const int index = AddGroupMember(group, &unit);
  return index < 0 ? nullptr : &group->members[index];
}

// The count is 1 before slot 0 holds anything but zeros, so the caller must fill that slot next.
void StartWithOne(EncounterGroup* group) {
  ClearGroupMembers(group);
  group->memberCount = 1;
}

void MakeGroupOfCharacter(EncounterGroup* group, int id) {
  StartWithOne(group);
  if (const UnitRecord* unit = GetCharaUnit(id)) std::memcpy(static_cast<void*>(&group->members[0]), unit, sizeof(Combatant));
  group->family = FamilyStoryCharacter;
  group->approach = 0;
  // The character's first companion type doubles as the restriction: random extras must be of that
  // type, while companions are not checked against it.
  FillMonsterGroup(group, &group->members[0], 0, UnitU16At(group->members[0], UnitCompanionType1));
}
}  // namespace

// Each round first rolls for the leader's two companion types, then tries one random extra, who
// leads the next round. A failed roll or an unsuitable extra ends the filling; nothing is drawn
// again.
void FillMonsterGroup(EncounterGroup* group, const Combatant* leader, int leaderIndex, std::uint16_t restriction) {
  (void)leaderIndex;  // members follow the leader in order: the next index is the count
  // Held by value because `lead` is later replaced by the newest extra, and must not overwrite the
  // unit passed in.
  Combatant lead = *leader;
  while (group->memberCount < GroupMemberMax) {
    for (int offset : {UnitCompanionType1, UnitCompanionType2}) {
      const std::uint16_t type = UnitU16At(lead, offset);
      if (type == NoCompanionType || group->memberCount >= GroupMemberMax) continue;
      if (Roll(CompanionChance)) AddMonster(group, type);
      // This roll does not depend on the one before it. With room for two, a type adds none in
      // 15%, one in 50% and two in 35% of cases.
      if (group->memberCount < GroupMemberMax && Roll(SecondCompanionChance)) AddMonster(group, type);
    }
    // The chance falls as the group grows: 40 with one member, 10 with four, and 0 with five,
    // which ends the loop.
    const int chance = (GroupMemberMax - group->memberCount) * ExtraPickStep;
    if (chance <= 0 || !Roll(chance)) return;
    std::uint16_t templateNumber = 0;
    std::uint8_t family = 0;
    if (!PickEncounterMonster(&templateNumber, &family)) return;
    if (restriction != NoTypeRestriction && templateNumber != restriction) return;
    if (family == FamilyStoryCharacter) return;
    Combatant unit{};
    CreateUnit(templateNumber, MonsterUnitMode, &unit, group->level, 0);
    if (IsListedMonster(&unit)) return;
    if (AddGroupMember(group, &unit) < 0) return;
    lead = unit;
  }
}

int StartRandomEncounter(EncounterGroup* group) {
  // The row is selected from the group's class and level before picking, so both must be set. If
  // no monster is picked, the group's fields and members stay as they were.
  SelectEncounterRow(group->encounterClass, group->level);
  std::uint16_t templateNumber = 0;
  std::uint8_t family = 0;
  if (!PickEncounterMonster(&templateNumber, &family)) return 0;
  group->mapUnitKind = MapUnitRandomEncounter;
  StartWithOne(group);
  CreateUnit(templateNumber, MonsterUnitMode, &group->members[0], group->level, 0);
  group->family = family;
  group->approach = 1;
  // A listed monster as leader stays alone.
  if (!IsListedMonster(&group->members[0])) FillMonsterGroup(group, &group->members[0], 0, NoTypeRestriction);
  return 1;
}

void MakeGroupOfCharacter1(EncounterGroup* group) { MakeGroupOfCharacter(group, 1); }
void MakeGroupOfCharacter34(EncounterGroup* group) { MakeGroupOfCharacter(group, 34); }

void MakeGroupOfType298(EncounterGroup* group) {
  StartWithOne(group);
  CreateUnit(ChestMonsterTemplate, MonsterUnitMode, &group->members[0], group->level, 0);
  group->family = FamilyFixedGroup;
  group->approach = 0;
  // The restriction is the group's own type, so a random extra of another type stops the filling.
  FillMonsterGroup(group, &group->members[0], 0, ChestMonsterTemplate);
}

// No companions are rolled. The result of CreateUnit is passed on, but the group counts one member
// whatever it is.
int MakeSingleMonsterGroup(EncounterGroup* group, int templateNumber) {
  StartWithOne(group);
  const int made = CreateUnit(templateNumber, MonsterUnitMode, &group->members[0], group->level, 0);
  group->family = FamilyFixedGroup;
  group->approach = 0;
  return made;
}

// Each double is first created from the template, then overlaid with the party member's data. The
// order matters: what is not copied below remains as the template made it.
void MakeDoublesGroup(EncounterGroup* group, int templateNumber) {
  ClearGroupMembers(group);
  for (int slot = 0; slot < PartySlotCount && group->memberCount < GroupMemberMax; ++slot) {
    const UnitRecord* member = IsPartySlotUsed(slot) ? GetPartySlotUnit(slot) : nullptr;
    if (member == nullptr) continue;
    // The slot is counted only at the end of the round, and empty party slots are skipped, so
    // party slots 0, 2 and 3 become members 0, 1 and 2.
    Combatant& d = group->members[group->memberCount];
    CreateUnit(templateNumber, MonsterUnitMode, &d, UnitLevel(*member), 0);
    std::memcpy(d.templ, member->templ, sizeof d.templ);
    // The block copied above brought the member's flags and number along, so both are corrected
    // after it. Clearing 0x180 turns flags 0x1C1 into 0x041.
    SetTplU16(d, TemplateFlagWord,
              static_cast<std::uint16_t>(TplU16(d, TemplateFlagWord) & ~DoubleDropsFlags));
    SetTplU16(d, tpl::Number, static_cast<std::uint16_t>(templateNumber));
    std::memcpy(d.base, member->base, sizeof d.base);
    std::memcpy(d.effective, member->effective, sizeof d.effective);
    std::memcpy(d.working, member->working, sizeof d.working);
    d.morale = member->morale;
    d.status = member->status;
    std::memcpy(d.statusTurns, member->statusTurns, sizeof d.statusTurns);
    std::memcpy(d.buffTime, member->buffTime, sizeof d.buffTime);
    std::memcpy(d.buffKind, member->buffKind, sizeof d.buffKind);
    for (int i = 0; i < CarriedSpellsTaken; ++i)
      if (!KeepsOwnSpell(member->slot16[i])) d.slot16[i] = member->slot16[i];
    // An empty slot (-1) is copied too and removes the template's piece; -1 is never looked up as
    // an item. Other pieces are copied by serial, so the double names the same item as the member.
    for (int i = 0; i < 5; ++i)
      if (member->equip[i] == -1 || !FixedWeapon(member->equip[i])) d.equip[i] = member->equip[i];
    ++group->memberCount;
  }
  group->family = FamilyFixedGroup;
  group->approach = 0;
}
