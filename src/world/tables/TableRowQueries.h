#pragma once
// Questions the game asks of weapon and item rows, and the two context bytes
// (place and situation) the answers depend on.

#include <cstdint>

#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

// Place codes: 3 field outdoors or in a town, 5 field in a dungeon, 4 battle
// outdoors or in a town, 6 battle in a dungeon.
void SetPlaceContext(int code);
int PlaceContext();
// The situation code that decides when equipment effects apply.
void SetEffectContext(int code);
int EffectContext();

int IsHandWeaponClass(const WeaponRecord* row);
int IsMissileWeaponClass(const WeaponRecord* row);
int ItemKindIs(const ItemRecord* row, int kind);
int ItemClassIs(const ItemRecord* row, int targetClass);
int ItemUsableInPlace(const ItemRecord* row);
int EquipEffectApplies(const WeaponRecord* row);
// Slots 0-2: whether that effect slot has the kind; above 2: any slot.
int WeaponHasEffect(const WeaponRecord* row, int kind, int slot);

int ItemKindGroup(const ItemRecord* row);
int ItemEffectFamily(const ItemRecord* row);
// The sorting and icon category of an item row (by its row number).
std::uint8_t ItemCategoryCode(const ItemRecord* row);
std::uint8_t ItemCategoryCodeOfRow(int rowNumber);
// The past-tense verb shown after a use, or null.
const char* ItemUseVerb(const ItemRecord* row);
