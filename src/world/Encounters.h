#pragma once
// Encounter tables: which monsters a wandering group of a given group and
// level may hold. Rows of 24 bytes; group g (0-9) and level l (1-23) select
// row 23 g + l - 1; five columns of {uint16 template, uint8 kind} at 2, 5,
// 8, 11 and 14.

#include <cstdint>

inline constexpr int EncounterRowSize = 24;
inline constexpr int EncounterRowCount = 230;
inline constexpr int EncounterGroups = 10;
inline constexpr int EncounterLevels = 23;

struct EncounterTableRef {
  std::int32_t rowCount = 0;
  std::uint8_t* rows = nullptr;
};

// Allocates rows zeroed rows into ref (0 when they cannot be had).
int AllocEncounterTable(EncounterTableRef* ref, int rows);
void FreeEncounterTable(EncounterTableRef* ref);
// Copies the row count and the rows (as many as both tables hold).
void CopyEncounterTable(const EncounterTableRef* source, EncounterTableRef* target);

// Remembers row 23 group + level - 1 of the working table (none when the
// group or level is out of range).
void SelectEncounterRow(int group, int level);
// Picks a monster of the remembered row: 1 with template and kind written.
int PickEncounterMonster(std::uint16_t* outTemplate, std::uint8_t* outKind);
