#pragma once
// The dungeon and town part of orv-scenario: records, floors and town maps
// as text grids, PNG maps, file-image hashes and the generator's counts.

#include <string>

void PrintDungeons();
void PrintTowns();
void PrintSiteHashes();
// Writes one PNG per dungeon floor and per town map into the folder; false
// when a file could not be written.
bool WriteSiteMaps(const std::string& folder);
// The cells of floor f of dungeon n that hold a chest, a pit, a trap, a warp
// or teleporter and the stairs, as "x y kind type" lines read through the
// field's cell access; false (nothing printed) when there is no such floor.
bool PrintFloorCells(int n, int f);
bool DungeonFloorExists(int n, int f);
