#pragma once
// Whether a member may equip or use a weapon or an item, and whether an item
// can be used at the current place. Ids are table rows; an id outside its
// table answers 0.

#include <cstdint>

#include "world/lists/ListEntry.h"
#include "world/records/UnitStatus.h"  // the status bits the member tests read

struct UnitRecord;

// A member of that template and class may use a piece of wearer requirement
// qual (0-7); the same rule as the equipment test of the unit.
int WeaponQualified(int templateNumber, int unitClass, int qual);
int ItemTargetsGroup(int itemId);
// Entries: kind 1 a weapon row, any other kind an item row.
int HasAvailabilityClass(const ListEntry& entry);
int IsWeaponClass(int weaponId);
int IsItemFlagClear(const ListEntry& entry);
// 0 for a sealed scroll instance and for an item that cannot be used from
// the belongings; 1 for weapons and other items.
int EntryNotBarred(std::int32_t serial, const ListEntry& entry);
// 1 (and the use verb in *verb) when the item can be used outside battle here.
int CanUseItemHere(int itemId, int* verb);
// Equipment slot of a weapon row: 1 weapons, 3 armour, 4 shields, 5 the rest.
int EquipSlotOfWeapon(int weaponId);
// 0 fine, 1 spells sealed, 2 unable to act (petrified, asleep, drunk, panic,
// charmed).
int MemberStateClass(int partySlot);
int MeetsItemRequirement(int itemId, int partySlot);
// kind 1 a weapon row; items otherwise (2 spells, 3 items). slot -1: anyone.
int CanEquipEntry(int id, int kind, int partySlot);
int MatchesUseFlags(const UnitRecord* unit, int useType, int kind);
int MemberMatchesUseFlags(int partySlot, int useType, int kind);
int PartyHasSealedScroll();
int PartyHasPetrifiedMember();
// A character a letter can reach.
int IsCharaReachable(int id);

inline constexpr int ReachableLevel = 20;
