#pragma once
// The map the party stands on, as the map units see it: its size, the
// party's cell, and the cells a unit may stand on.

struct RegionBlock;

struct MapCell {
  int x = 0;
  int y = 0;
};

// Width and height of the current map (0, 0 when there is none).
void CurrentMapSize(int& width, int& height);
MapCell PartyCell();
void SetPartyCell(int x, int y);
// The party's facing (0 west, 1 north, 2 east, 3 south): the way its last
// step went.
int PartyFacing();
void SetPartyFacing(int facing);
int IsInsideMap(int x, int y);
// A cell no unit may stand on: world blocked tiles; dungeon rock, hidden
// passages, the locked door and a found pit; town blocked tiles, doors and
// gates.
int IsFeatureCell(int x, int y);
// A cell the party itself may be pushed onto: inside the map and walkable
// (no rock, wall, closed passage, locked door, blocked town tile, door or
// gate).
int IsWalkableForParty(int x, int y);
// Inside the map, no feature cell and no map unit on it.
int IsFreeUnitCell(int x, int y);
// The world block under a world cell, null off the map.
const RegionBlock* BlockUnder(int x, int y);
// Neighbour (x, y) in direction dir (0 west, 1 north, 2 east, 3 south).
MapCell Neighbour(MapCell c, int dir);
// The place level of the party: town or dungeon level + 1; on the world
// map the danger of the block under the party, halved, + 1.
int PlaceLevel();
// Floor 0 of the final dungeon, or the floor of the other-world goal: no
// wandering units there.
int IsEncounterFreeFloor();
// The same for floor f of dungeon d.
int IsEncounterFreeFloorOf(int d, int f);
