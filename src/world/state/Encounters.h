#pragma once
// Choosing monsters from the encounter table of the current world: group g
// (0-9) and level l (1-23) select row 23 g + l - 1; a row holds five columns
// of {uint16 template, uint8 kind} at its bytes 2, 5, 8, 11 and 14.

#include <cstdint>

#include "world/tables/GameTableReaders.h"

// Copies the rows of one table into another (as many as both hold).
void CopyEncounterTable(const EncounterTableRef* source, EncounterTableRef* target);

// Remembers row 23 group + level - 1 of the working table (none when the
// group or level is out of range).
void SelectEncounterRow(int group, int level);
// Picks a monster of the remembered row: 1 with template and kind written.
int PickEncounterMonster(std::uint16_t* outTemplate, std::uint8_t* outKind);
