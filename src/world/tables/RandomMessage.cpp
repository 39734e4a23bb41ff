#include "world/tables/RandomMessage.h"

#include "world/tables/DataTableFile.h"

RandomMessageTable RandomMessages{};

void AllocRandomMessages(RandomMessageTable* table, int n) {
  FreeRandomMessages(table);
  if (n <= 0) return;
  table->Records = new RandomMessage[n]();
  table->Count = n;
}

int ReadRandomMessages(RandomMessageTable* table, int n, int first) {
  if (table == nullptr) return 0;
  const int ok = ReadDataRecords(RandomMessageFile, table->Records, sizeof(RandomMessage), table->Count, n, first);
  // Every text is shown and copied into map notes as a C string: one that
  // fills its whole field is cut so that it ends inside it.
  if (ok) {
    for (int i = 0; i < n; ++i) {
      for (auto& text : table->Records[i].Texts) text[RandomMessageTextSize - 1] = 0;
    }
  }
  return ok;
}

void FreeRandomMessages(RandomMessageTable* table) {
  if (table == nullptr) return;
  delete[] table->Records;
  table->Records = nullptr;
  table->Count = 0;
}

const RandomMessage* GetRandomMessage(int number) {
  if (number < 0 || number >= RandomMessages.Count || RandomMessages.Records == nullptr) return nullptr;
  return &RandomMessages.Records[number];
}
