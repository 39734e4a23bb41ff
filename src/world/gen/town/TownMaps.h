#pragma once
// Town maps: the 21 x 32 map of every town, laid from one of twelve
// templates with facility buildings and houses stamped into its six building
// slots, and the cell questions the field asks about it.

#include "world/records/TownRecord.h"

// Town cell types.
inline constexpr int TownCellBlocked = 0;
inline constexpr int TownCellWalk = 1;
inline constexpr int TownCellDoor = 2;
inline constexpr int TownCellGate = 4;
inline constexpr int TownCellHallDoor = 8;
inline constexpr int TownCellHall = 9;
inline constexpr int TownCellChestHidden = 224;
inline constexpr int TownCellChestFound = 225;
inline constexpr int TownCellChestOpened = 226;
inline constexpr int TownCellEntranceHidden = 240;
inline constexpr int TownCellEntranceFound = 241;

inline constexpr int TownTemplateCount = 12;
inline constexpr int TownBuildingCount = 52;
inline constexpr int TownBuildingRows = 7;
inline constexpr int TownBuildingColumns = 6;
inline constexpr int TownEntranceX = 10;
inline constexpr int TownEntranceY = 31;
// The hall cell below the hall door of the castles and the fairy land.
inline constexpr int TownHallX = 15;
inline constexpr int TownHallY = 6;
// Town tiles the party walks on (not blocked, no door, gate or hall door).
constexpr bool IsTownTileWalkable(int t) {
  return t >= 0 && t != TownCellBlocked && t != TownCellDoor && t != TownCellGate && t != TownCellHallDoor;
}

// Every town of the scenario header, in order.
void BuildTownMaps(int difficulty);
// Fills the shown and tile words of every town cell from its type.
void CopyTownCells();

// The static data: template and building cell types, and the 42 cell numbers
// (x + 21 y, row by row) of each building slot.
int TownTemplateCell(int templateIndex, int x, int y);
int TownBuildingCell(int building, int column, int row);
int TownSlotCell(int slot, int i);
// The building slot 1-5 whose cells hold the cell number; 0 when none (a
// door in slot 0 is told apart by its building kind).
int FindBuildingSlot(int cellNumber);

// Off the map (or no such town) answers -1.
int TownTileAt(int t, int x, int y);
int SetTownTile(int type, int t, int x, int y);
int SetTownTile225(int t, int x, int y);
int SetTownTile226(int t, int x, int y);
int SetTownTile241(int t, int x, int y);
int IsTownTile0(int t, int x, int y);
int IsTownTile2(int t, int x, int y);
int IsTownTile4(int t, int x, int y);
int IsTownTile8(int t, int x, int y);
int IsTownTile224(int t, int x, int y);
int IsTownTile225(int t, int x, int y);
int IsTownTile226(int t, int x, int y);
int IsTownTile240(int t, int x, int y);
int IsTownTile241(int t, int x, int y);

// The 3 x 3 around (x, y) lies on the map and is all of that type.
int IsTownBlockFree(int t, int x, int y, int type);
// Hides a chest (224) on a free walkable block of town t; 0 when the town
// has none.
int PlaceHiddenTownChest(int t, int& x, int& y);
// The region name of the town's world position; "" for the hidden towns.
const char* TownRegionName(int t);
