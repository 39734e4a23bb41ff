#include "world/tables/CharaTemplate.h"

#include "world/tables/DataTableFile.h"

CharaTemplateTable CharaTemplates{};

void AllocCharaTemplates(CharaTemplateTable* table, int n) {
  FreeCharaTemplates(table);
  if (n <= 0) return;
  table->Records = new CharaTemplate[n]();
  table->Count = n;
}

int ReadCharaTemplates(CharaTemplateTable* table, int n, int first) {
  if (table == nullptr) return 0;
  const int ok = ReadDataRecords(CharaTemplateFile, table->Records, sizeof(CharaTemplate), table->Count, n, first);
  // Names are copied into units and shown; a name that fills its field is
  // cut so that it always ends inside it.
  if (ok) {
    for (int i = 0; i < n; ++i) table->Records[i].Name[sizeof table->Records[i].Name - 1] = 0;
  }
  return ok;
}

void FreeCharaTemplates(CharaTemplateTable* table) {
  if (table == nullptr) return;
  delete[] table->Records;
  table->Records = nullptr;
  table->Count = 0;
}

const CharaTemplate* GetCharaTemplate(int n) {
  if (n < 0 || n >= CharaTemplates.Count || CharaTemplates.Records == nullptr) return nullptr;
  return &CharaTemplates.Records[n];
}
