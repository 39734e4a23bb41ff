// Stand-ins for the data-table readers until they land: the blocks are made
// and looked up as the tables will be, but every read fails, so the tables
// stay zeroed.

#include <cstring>

#include "world/GameTableReaders.h"

// The records here are plain bytes without named fields; their sizes set the spacing of the rows,
// so ten of these templates take 720 bytes.
struct CharaTemplate { std::uint8_t bytes[72]; };
struct CharaTemplateTable { std::int32_t Count; CharaTemplate* Records; };
struct WeaponRecord { std::uint8_t bytes[176]; };
struct WeaponTableRef { std::int32_t Count; WeaponRecord* Rows; };
struct ItemRecord { std::uint8_t bytes[168]; };
struct ItemTableRef { std::int32_t Count; ItemRecord* Rows; };
struct EncounterRow { std::uint8_t bytes[24]; };
struct EncounterTableRef { std::int32_t RowCount; EncounterRow* Rows; };
struct RandomMessage { std::uint8_t bytes[4016]; };
struct RandomMessageTable { std::int32_t Count; RandomMessage* Records; };
struct EventRecord { std::uint8_t bytes[1040]; };
struct EventTableRef { std::int32_t Count; EventRecord* Records; };

// The tables start with null rows and a count of 0, so a lookup before allocation gives null and
// the first allocation has nothing to delete.
CharaTemplateTable CharaTemplates{};
WeaponTableRef Weapons{};
ItemTableRef Items{};
EncounterTableRef MainEncounterTable{};
EncounterTableRef SecondEncounterTable{};
EncounterTableRef WorkingEncounterTable{};
RandomMessageTable RandomMessages{};
EventTableRef Events{};

namespace {
template <typename Row>
void Alloc(Row*& rows, std::int32_t& count, int n) {
  // Old rows go first, so allocating again replaces the table, and pointers handed out earlier
  // become invalid.
  delete[] rows;
  // The empty parentheses zero the rows. A count of 0 or less leaves an empty table with null
  // rows.
  rows = n > 0 ? new Row[n]() : nullptr;
  count = n > 0 ? n : 0;
}
template <typename Row>
void Free(Row*& rows, std::int32_t& count) {
  // Resetting both fields makes a second call harmless, since deleting null does nothing.
  delete[] rows;
  rows = nullptr;
  count = 0;
}
template <typename Row>
const Row* At(Row* rows, std::int32_t count, int n) {
  // Valid rows run from 0 to count - 1: with a count of 3, row 2 is found, while 3 and -1 give
  // null.
  return rows != nullptr && n >= 0 && n < count ? &rows[n] : nullptr;
}
}  // namespace

void AllocCharaTemplates(CharaTemplateTable* t, int n) { Alloc(t->Records, t->Count, n); }
int ReadCharaTemplates(CharaTemplateTable*, int, int) { return 0; }
void FreeCharaTemplates(CharaTemplateTable* t) { Free(t->Records, t->Count); }
// Looks only in the global table, whichever table the allocation was given. The pointer stays
// owned by the table and lasts until it is allocated again or freed.
const CharaTemplate* GetCharaTemplate(int n) { return At(CharaTemplates.Records, CharaTemplates.Count, n); }

void AllocWeaponTable(WeaponTableRef* t, int n) { Alloc(t->Rows, t->Count, n); }
int ReadWeapons(WeaponTableRef*, int, int) { return 0; }
void FreeWeaponTable(WeaponTableRef* t) { Free(t->Rows, t->Count); }
// Only the low 16 bits choose the row, so 0x10003 finds row 3 and -1 asks for row 65535. On
// failure the result is 0 and *out is null.
int GetWeapon(const WeaponRecord** out, int number) {
  *out = At(Weapons.Rows, Weapons.Count, number & 0xffff);
  return *out != nullptr;
}

void AllocItemTable(ItemTableRef* t, int n) { Alloc(t->Rows, t->Count, n); }
int ReadItems(ItemTableRef*, int, int) { return 0; }
void FreeItemTable(ItemTableRef* t) { Free(t->Rows, t->Count); }
// Masks the number and reports failure as GetWeapon does, but in the item table.
int GetItem(const ItemRecord** out, int number) {
  *out = At(Items.Rows, Items.Count, number & 0xffff);
  return *out != nullptr;
}

void AllocEncounterTable(EncounterTableRef* t, int n) { Alloc(t->Rows, t->RowCount, n); }
int ReadEncounterTable(const char*, EncounterTableRef*, int, int) { return 0; }
void FreeEncounterTable(EncounterTableRef* t) { Free(t->Rows, t->RowCount); }
// Three tables share this row type, so the caller names the one to search; a null table gives
// null, as a bad row does.
const EncounterRow* GetEncounterRow(const EncounterTableRef* t, int row) {
  return t != nullptr ? At(t->Rows, t->RowCount, row) : nullptr;
}

void AllocRandomMessages(RandomMessageTable* t, int n) { Alloc(t->Records, t->Count, n); }
int ReadRandomMessages(RandomMessageTable*, int, int) { return 0; }
void FreeRandomMessages(RandomMessageTable* t) { Free(t->Records, t->Count); }
const RandomMessage* GetRandomMessage(int n) { return At(RandomMessages.Records, RandomMessages.Count, n); }

// Works on the global event table directly, unlike the allocators above, which take the table as
// an argument.
void AllocEvents(int n) { Alloc(Events.Records, Events.Count, n); }
int ReadEvents(EventTableRef*, int) { return 0; }
const EventRecord* GetEvent(int n) { return At(Events.Records, Events.Count, n); }
void FreeEvents() { Free(Events.Records, Events.Count); }
