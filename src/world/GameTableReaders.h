#pragma once
// The static data tables as the table loader and the world rules use them:
// each table's block and count, and its allocation, reader, release and
// row lookup. Lookups are range-checked and give null for a number outside
// the table; readers return 1 only when every requested byte was read and
// leave the block zeroed otherwise.

#include <cstdint>

// "Chara.dat": 72-byte character templates.
struct CharaTemplate;
struct CharaTemplateTable;
extern CharaTemplateTable CharaTemplates;
void AllocCharaTemplates(CharaTemplateTable* table, int n);
int ReadCharaTemplates(CharaTemplateTable* table, int n, int first);
void FreeCharaTemplates(CharaTemplateTable* table);
const CharaTemplate* GetCharaTemplate(int n);

// "Weapon.dat" and "item.dat".
struct WeaponRecord;
struct WeaponTableRef;
extern WeaponTableRef Weapons;
void AllocWeaponTable(WeaponTableRef* table, int count);
int ReadWeapons(WeaponTableRef* table, int count, int firstRow);
void FreeWeaponTable(WeaponTableRef* table);
int GetWeapon(const WeaponRecord** out, int number);
// Whether a weapon row's effects apply in the current situation.
int EquipEffectApplies(const WeaponRecord* row);

struct ItemRecord;
struct ItemTableRef;
extern ItemTableRef Items;
void AllocItemTable(ItemTableRef* table, int count);
int ReadItems(ItemTableRef* table, int count, int firstRow);
void FreeItemTable(ItemTableRef* table);
int GetItem(const ItemRecord** out, int number);

// "Chara.tbl" and "CharaA.tbl": 24-byte encounter rows.
struct EncounterRow;
struct EncounterTableRef;
extern EncounterTableRef MainEncounterTable;
extern EncounterTableRef SecondEncounterTable;
extern EncounterTableRef WorkingEncounterTable;
void AllocEncounterTable(EncounterTableRef* ref, int rows);
int ReadEncounterTable(const char* fileName, EncounterTableRef* ref, int rows, int firstRow);
void FreeEncounterTable(EncounterTableRef* ref);
const EncounterRow* GetEncounterRow(const EncounterTableRef* ref, int row);

// "RandMsg.dat".
struct RandomMessage;
struct RandomMessageTable;
extern RandomMessageTable RandomMessages;
void AllocRandomMessages(RandomMessageTable* table, int n);
int ReadRandomMessages(RandomMessageTable* table, int n, int first);
void FreeRandomMessages(RandomMessageTable* table);
const RandomMessage* GetRandomMessage(int number);

// "Event.dat".
struct EventRecord;
struct EventTableRef;
extern EventTableRef Events;
void AllocEvents(int count);
int ReadEvents(EventTableRef* table, int count);
const EventRecord* GetEvent(int n);
void FreeEvents();
