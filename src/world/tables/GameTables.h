#pragma once
// Loading and freeing the static data tables: allocated and read at start-up
// and at every full reset, freed at exit and at every full reset.

#include <cstdint>

#include "world/tables/GameTableReaders.h"

// Allocates and reads every table; returns the result of reading Event.dat.
int LoadGameTables();
// Frees the scenario and every table.
void FreeGameTables();

// The 72 bytes of template record n, or null when there is no such record.
const std::uint8_t* GetCharaTemplateBytes(int n);

// The world the working world was copied from (deluxe edition: 0 or 1).
extern int CurrentWorldIndex;
void ResetCurrentWorldIndex();
