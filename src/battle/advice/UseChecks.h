#pragma once
// What the in-battle magic and item window refuses because of the battle's
// state: a double of a character that has already split, a creature that is
// already on the field, a second ward, and any magic once it has been sealed
// for everybody.
//
// A check is given the identifier of a slot entry: a row number for spell
// slots 0-2 of the magic list, an item serial for its scroll slots 3 and
// above and for the item list (list kind 6).

#include <cstdint>

struct UnitRecord;

inline constexpr int UseListItems = 6;

// The effect code of the entry (0xF0 when it names no row).
int UseEntryCode(std::int32_t id, int slot, int listKind);
// Creature 20-23 is on the field (called this battle).
int CreatureOnField(int creature);

int DoubleUnavailable(std::int32_t id, int slot, const UnitRecord* character, int listKind);
int SummonUnavailable(std::int32_t id, int slot, int listKind);
int WardUsed(std::int32_t id, int slot, int listKind);
int MagicSealedForAll();
