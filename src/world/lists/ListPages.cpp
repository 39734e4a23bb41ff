/*
 * Copies one screen page of eight rows out of a longer list, picks a random party slot that can
 * speak, and looks up a character's unit name.
 */
#include "world/lists/ListPages.h"

#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

void FillListPage(ListEntry* page, const ListEntry* rows, int first, int count) {
  if (page == nullptr) return;
  // Clearing comes before the source is checked, so a null list or a negative first still leaves a
  // page of empty rows.
  for (int i = 0; i < ListPageRows; ++i) page[i] = EmptyListEntry;
  if (rows == nullptr || first < 0) return;
  for (int i = 0; i < ListPageRows && first + i < count; ++i) {
    if (IsEmptyEntry(rows[first + i])) break;
    page[i] = rows[first + i];
  }
}

void FillCharaListPage(std::int16_t* page, const std::int16_t* ids, int first, int count) {
  if (page == nullptr) return;
  for (int i = 0; i < ListPageRows; ++i) page[i] = static_cast<std::int16_t>(NoChara);
  if (ids == nullptr || first < 0) return;
  for (int i = 0; i < ListPageRows && first + i < count; ++i) page[i] = ids[first + i];
}

int RandomSpeakingMember() {
  int speakers[PartySlotCount];
  int count = 0;
  for (int slot = 0; slot < PartySlotCount; ++slot) {
    const UnitRecord* unit = GetPartySlotUnit(slot);
    if (unit != nullptr && TplByte(*unit, tpl::Speech) == 1) speakers[count++] = slot;
  }
  // This return also keeps the modulo below from dividing by zero.
  if (count == 0) return -1;
  return speakers[Random() % count];
}

const char* GetCharaUnitName(int id) {
  const UnitRecord* unit = GetCharaUnit(id);
  return unit != nullptr ? unit->name : "";
}
