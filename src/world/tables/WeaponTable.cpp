/*
 * Keeps the weapon rows in one heap array reached through the global Weapons; lookups hand out
 * pointers into it, so allocating again or freeing the table leaves those pointers dangling.
 */
#include "world/tables/WeaponTable.h"

#include "world/tables/DataTableFile.h"

WeaponTableRef Weapons{};

void AllocWeaponTable(WeaponTableRef* table, int count) {
  FreeWeaponTable(table);
  if (count <= 0) return;
  table->Rows = new WeaponRecord[count]();
  table->Count = count;
}

int ReadWeapons(WeaponTableRef* table, int count, int firstRow) {
  if (table == nullptr) return 0;
  const int ok = ReadDataRecords(WeaponFile, table->Rows, sizeof(WeaponRecord), table->Count, count, firstRow);
  if (ok) {
    // A name that fills all 19 bytes loses its last one, so that string functions stop inside the
    // field.
    for (int i = 0; i < count; ++i) table->Rows[i].Name[sizeof table->Rows[i].Name - 1] = 0;
  }
  return ok;
}

void FreeWeaponTable(WeaponTableRef* table) {
  if (table == nullptr) return;
  delete[] table->Rows;
  table->Rows = nullptr;
  table->Count = 0;
}

int GetWeapon(const WeaponRecord** out, int number) {
  const int n = number & 0xffff;
  const WeaponRecord* row = (Weapons.Rows != nullptr && n < Weapons.Count) ? &Weapons.Rows[n] : nullptr;
  if (out != nullptr) *out = row;
  return row != nullptr;
}
