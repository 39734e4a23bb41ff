#pragma once
// The picture tables of the field view: which cell (a deluxe id, as the code
// names cells) shows a world tile, a dungeon tile value, a town cell and a
// town building. They follow the bitmap set of the game folder; its notes
// (tools/sample-data/cells/CellManifest.txt) give the same numbers.
// Every lookup answers -1 (an empty picture) for a value outside its table.

// World tiles: 130 tile graphics by world (0 main, 1 second) and part of day.
inline constexpr int WorldTileCount = 130;
inline constexpr int OutsideWorldTile = 104;  // shown for cells off the world
inline constexpr int WorldSeaFrameTile = 112;  // first of 8 frames under blocked ground
inline constexpr int WorldPatchTile = 124;
inline constexpr int WorldPathLookTile = 127;   // look 37
inline constexpr int WorldPathLook2Tile = 125;  // look 38
int WorldTileCell(int world, int partOfDay, int tile);

// Dungeon tiles: values 0-73 of a floor cell's pattern and feature tiles in
// four graphic sets (the dungeon's class).
inline constexpr int DungeonGraphicSets = 4;
inline constexpr int DungeonTileValues = 74;
inline constexpr int DungeonCoverValue = 0;    // an unseen cell
inline constexpr int DungeonWaterValue = 73;   // first of 8 frames, sets 2 and 3
int DungeonTileCell(int graphicSet, int value);

// Town pictures, by layout type (the town's template, 0-11) and day or night.
inline constexpr int TownLayoutTypes = 12;
// The picture of a town cell of the given type; inBuilding: the cell lies in
// a building slot that holds a building (its walls).
int TownCellPicture(int layoutType, bool night, int cellType, bool inBuilding);
// The picture of a building code (0-51) and its overlay (-1 none).
struct BuildingPicture {
  int image = -1;
  int overlay = -1;
};
BuildingPicture BuildingPictureOf(int buildingCode, bool night);
// The door image of a facility building (its door open, shown over its
// image while the party goes in; the same picture by day and night); -1
// for a house.
int BuildingDoorCell(int buildingCode);
// Where the image and the overlay stand in the building's 6 x 7 cells.
inline constexpr int BuildingImageColumn = 2;
inline constexpr int BuildingImageRow = 1;
inline constexpr int BuildingOverlayRow = 3;

// A hidden passage opening: the dungeon tile values of its frames, two for
// each facing (0 west, 1 north, 2 east, 3 south) from the first.
inline constexpr int PassageOpeningFirstValue = 63;
inline constexpr int PassageOpeningFrames = 2;

// Markers of the town layer.
inline constexpr int LabyrinthEntranceMarkerCell = 1154;
inline constexpr int FoundChestMarkerCell = 1156;
inline constexpr int OpenedChestMarkerCell = 1157;
