/*
 * Owns the heap array of item rows behind the global Items: allocate first, since reading fills
 * the existing rows without allocating any, then look rows up by number.
 */
#include "world/tables/ItemTable.h"

#include "world/tables/DataTableFile.h"

ItemTableRef Items{};

void AllocItemTable(ItemTableRef* table, int count) {
  FreeItemTable(table);
  if (count <= 0) return;
  table->Rows = new ItemRecord[count]();
  table->Count = count;
}

int ReadItems(ItemTableRef* table, int count, int firstRow) {
  if (table == nullptr) return 0;
  const int ok = ReadDataRecords(ItemFile, table->Rows, sizeof(ItemRecord), table->Count, count, firstRow);
  if (ok) {
    for (int i = 0; i < count; ++i) table->Rows[i].Name[sizeof table->Rows[i].Name - 1] = 0;
  }
  return ok;
}

void FreeItemTable(ItemTableRef* table) {
  if (table == nullptr) return;
  delete[] table->Rows;
  table->Rows = nullptr;
  table->Count = 0;
}

int GetItem(const ItemRecord** out, int number) {
  // Just the low 16 bits count: -1 becomes 65535, beyond a 400-row table, while 65541 finds row 5.
  const int n = number & 0xffff;
  const ItemRecord* row = (Items.Rows != nullptr && n < Items.Count) ? &Items.Rows[n] : nullptr;
  if (out != nullptr) *out = row;
  return row != nullptr;
}
