#pragma once
// The readers of the static data files and the row lookups over them. The
// game tables themselves (their blocks and counts) are held by the table
// loader (world/GameTables.h), which allocates, reads and frees them in a
// fixed order; these functions fill, free and look up blocks they are given.
// Every reader returns 1 only when all requested bytes were read; a failed
// read leaves its block zeroed.

#include <cstdint>

struct CharaTemplate;   // 72 bytes, "Chara.dat"
struct WeaponRecord;    // 176 bytes, "Weapon.dat"
struct ItemRecord;      // 168 bytes, "item.dat"
struct RandomMessage;   // 4,016 bytes, "RandMsg.dat"
struct EventRecord;     // 1,040 bytes in memory, "Event.dat"
struct EncounterTableRef;

// Character templates: n records from "Chara.dat" starting at record first.
int ReadCharaTemplates(CharaTemplate* table, int n, int first);

// Weapons and items.
int AllocWeaponTable(WeaponRecord** out, int count);
int AllocItemTable(ItemRecord** out, int count);
void FreeTableBlock(void* block);
int ReadWeapons(WeaponRecord* table, int count, int first);
int ReadItems(ItemRecord* table, int count, int first);
// The row of that number, or null when there is none.
void GetWeapon(const WeaponRecord** out, std::uint16_t number);
void GetItem(const ItemRecord** out, std::uint16_t number);

// Encounter tables: rows x 24 bytes of the named file in the data folder.
int ReadEncounterTable(const char* fileName, EncounterTableRef* ref, int rows, int first);

// Random messages.
int AllocRandomMessages(RandomMessage** table, int n);
int ReadRandomMessages(RandomMessage* table, int n, int first);
void FreeRandomMessages(RandomMessage** table);

// Events: a zeroed table of count records (null when it cannot be had), its
// reader, and the release of the table with every page text it owns.
EventRecord* AllocEvents(int count);
int ReadEvents(EventRecord* table, int count);
void FreeEvents(EventRecord** table, int count);

// Whether a weapon row's effects apply in the current situation.
int EquipEffectApplies(const WeaponRecord* row);
