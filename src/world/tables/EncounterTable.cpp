/*
 * Keeps three separately owned row arrays behind one set of functions. Allocation must precede
 * reading, because RowCount is the capacity a read is checked against; with no rows allocated a
 * read returns 0.
 */
#include "world/tables/EncounterTable.h"

#include "world/tables/DataTableFile.h"

EncounterTableRef MainEncounterTable{};
EncounterTableRef SecondEncounterTable{};
EncounterTableRef WorkingEncounterTable{};

void AllocEncounterTable(EncounterTableRef* ref, int rows) {
  // Freeing first means a count of zero or less leaves the table empty, with no stale rows.
  FreeEncounterTable(ref);
  if (rows <= 0) return;
  ref->Rows = new EncounterRow[rows]();
  ref->RowCount = rows;
}

int ReadEncounterTable(const char* fileName, EncounterTableRef* ref, int rows, int firstRow) {
  if (ref == nullptr || fileName == nullptr) return 0;
  return ReadDataRecords(fileName, ref->Rows, sizeof(EncounterRow), ref->RowCount, rows, firstRow);
}

void FreeEncounterTable(EncounterTableRef* ref) {
  if (ref == nullptr) return;
  delete[] ref->Rows;
  ref->Rows = nullptr;
  ref->RowCount = 0;
}

const EncounterRow* GetEncounterRow(const EncounterTableRef* ref, int row) {
  if (ref == nullptr || ref->Rows == nullptr || row < 0 || row >= ref->RowCount) return nullptr;
  return &ref->Rows[row];
}
