// Stand-ins for the data-table readers until they land: every read fails and
// no block is allocated, so the tables stay empty and every lookup finds none.

#include "world/GameTableReaders.h"

int ReadCharaTemplates(CharaTemplate*, int, int) { return 0; }
int AllocWeaponTable(WeaponRecord** out, int) {
  *out = nullptr;
  return 0;
}
int AllocItemTable(ItemRecord** out, int) {
  *out = nullptr;
  return 0;
}
void FreeTableBlock(void*) {}
int ReadWeapons(WeaponRecord*, int, int) { return 0; }
int ReadItems(ItemRecord*, int, int) { return 0; }
void GetWeapon(const WeaponRecord** out, std::uint16_t) { *out = nullptr; }
void GetItem(const ItemRecord** out, std::uint16_t) { *out = nullptr; }
int ReadEncounterTable(const char*, EncounterTableRef*, int, int) { return 0; }
int AllocRandomMessages(RandomMessage** table, int) {
  *table = nullptr;
  return 0;
}
int ReadRandomMessages(RandomMessage*, int, int) { return 0; }
void FreeRandomMessages(RandomMessage** table) { *table = nullptr; }
EventRecord* AllocEvents(int) { return nullptr; }
int ReadEvents(EventRecord*, int) { return 0; }
void FreeEvents(EventRecord** table, int) { *table = nullptr; }
int EquipEffectApplies(const WeaponRecord*) { return 0; }
