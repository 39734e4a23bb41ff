/*
 * Copies encounter tables and draws monsters from one remembered row of the working table.
 * SelectEncounterRow must come before PickEncounterMonster, which reads the row number it left in
 * g_selectedRow.
 */
#include "world/state/Encounters.h"

#include <cstring>

#include "world/records/GameHeader.h"
#include "world/state/ScenarioFlags.h"
#include "world/common/GameRandom.h"

namespace {
constexpr int kRowBytes = 24;
constexpr int kEncounterGroups = 10;
constexpr int kLevels = 23;
int g_selectedRow = -1;
}  // namespace

void CopyEncounterTable(const EncounterTableRef* source, EncounterTableRef* target) {
  if (source == nullptr || target == nullptr) return;
  // The loop has no other end than GetEncounterRow returning null for one of the tables.
  for (int row = 0;; ++row) {
    const EncounterRow* from = GetEncounterRow(source, row);
    const EncounterRow* to = GetEncounterRow(target, row);
    if (from == nullptr || to == nullptr) return;
    std::memcpy(const_cast<EncounterRow*>(to), from, kRowBytes);
  }
}

void SelectEncounterRow(int group, int level) {
  // Group 2, level 1 gives 23 * 2 + 1 - 1 = 46.
  g_selectedRow = group >= 0 && group < kEncounterGroups && level >= 1 && level <= kLevels ? kLevels * group + level - 1 : -1;
}

int PickEncounterMonster(std::uint16_t* outTemplate, std::uint8_t* outKind) {
  const auto* row = reinterpret_cast<const std::uint8_t*>(GetEncounterRow(&WorkingEncounterTable, g_selectedRow));
  const int usable = EncounterColumnsRead(ScenarioDifficulty());
  for (int tries = 0; tries < 25; ++tries) {
    const int c = Random() % 5;
    // A rejected draw uses up one of the 25 tries, so 0 can come back even from a row with a
    // fitting monster.
    if (c >= usable || row == nullptr) continue;
    const std::uint8_t* column = row + 2 + 3 * c;
    const std::uint16_t monster = static_cast<std::uint16_t>(column[0] | (column[1] << 8));
    const std::uint8_t kind = column[2];
    // Kind 2 appears only in the last two parts of the day, kind 3 only while the event bit
    // numbered like its template is clear.
    if (kind == 2 && g_GameHeader.partOfDay <= 1) continue;
    if (kind == 3 && TestEventBit(monster)) continue;
    *outTemplate = monster;
    *outKind = kind;
    return 1;
  }
  return 0;
}
