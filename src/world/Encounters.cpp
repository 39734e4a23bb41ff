/*
 * Manages the storage of encounter tables and draws monsters from the working one.
 * SelectEncounterRow has to run before PickEncounterMonster, which reads the row from a variable
 * shared in this file.
 */
#include "world/Encounters.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "world/Calendar.h"
#include "world/GameTables.h"
#include "world/ScenarioFlags.h"
#include "world/common/GameRandom.h"
#include "shell/GameHeader.h"

namespace {
int g_selectedRow = -1;
}

int AllocEncounterTable(EncounterTableRef* ref, int rows) {
  if (ref == nullptr || rows <= 0) return 0;
  // The old rows are released first, so ref must hold null or rows allocated here.
  delete[] ref->rows;
  ref->rows = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(rows) * EncounterRowSize]();
  ref->rowCount = ref->rows != nullptr ? rows : 0;
  return ref->rows != nullptr ? 1 : 0;
}

void FreeEncounterTable(EncounterTableRef* ref) {
  if (ref == nullptr) return;
  delete[] ref->rows;
  ref->rows = nullptr;
  ref->rowCount = 0;
}

void CopyEncounterTable(const EncounterTableRef* source, EncounterTableRef* target) {
  if (source == nullptr || target == nullptr || source->rows == nullptr || target->rows == nullptr) return;
  const int rows = std::min(source->rowCount, target->rowCount);
  std::memcpy(target->rows, source->rows, static_cast<std::size_t>(rows) * EncounterRowSize);
}

void SelectEncounterRow(int group, int level) {
  if (group < 0 || group >= EncounterGroups || level < 1 || level > EncounterLevels) {
    g_selectedRow = -1;
    return;
  }
  // Group 2, level 5 gives row 50; the last, group 9, level 23, gives 229.
  g_selectedRow = EncounterLevels * group + level - 1;
}

int PickEncounterMonster(std::uint16_t* outTemplate, std::uint8_t* outKind) {
  const EncounterTableRef& table = g_GameTables.encounterWorking;
  const int difficulty = ScenarioDifficulty();
  // Higher difficulty opens more columns: three, four, then all five.
  const int usable = difficulty <= 1 ? 3 : (difficulty == 2 ? 4 : 5);
  const bool haveRow = table.rows != nullptr && g_selectedRow >= 0 && g_selectedRow < table.rowCount;
  for (int tries = 0; tries < 25; ++tries) {
    const int c = Random() % 5;
    // A closed column uses up a try, so 25 misses are possible even in a good row.
    if (c >= usable || !haveRow) continue;
    const std::uint8_t* column = table.rows + static_cast<std::size_t>(g_selectedRow) * EncounterRowSize + 2 + 3 * c;
    // Low byte first: 0x34, 0x12 gives 0x1234.
    const std::uint16_t monster = static_cast<std::uint16_t>(column[0] | (column[1] << 8));
    const std::uint8_t kind = column[2];
    // Kind 2 is refused while partOfDay is 0 or 1, kind 3 once the event bit numbered like the
    // monster is set.
    if (kind == 2 && g_GameHeader.partOfDay <= 1) continue;
    if (kind == 3 && TestEventBit(monster)) continue;
    *outTemplate = monster;
    *outKind = kind;
    return 1;
  }
  return 0;
}
