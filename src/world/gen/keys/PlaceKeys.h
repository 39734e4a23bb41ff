#pragma once
// Builds the locks of a new scenario's dungeon doors, groups them into keys,
// names the keys from the key-name file and puts each key's item instance on
// a dungeon floor. The only draws are the name draws, in key order.

void PlaceKeys();
// The steps of PlaceKeys, for tests: the lock records and their keys (the
// answer is the key count), the key records with their names.
int BuildLocks();
void InitKeys();
void CreateKeyItems();
void PlaceAllKeys();

// Key placements that had no floor to go to inside the dungeon and took the
// nearest floor, or found no lock record (the key stays unplaced), since the
// last PlaceKeys; and keys placed a second time by a later pass (moved).
int KeyFallbackCount();
int KeyMoveCount();
