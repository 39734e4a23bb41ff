#pragma once
// The map screen (地図): the current world as a picture of coloured squares
// with the party marked, and the known places (towns, dungeons and, when
// only looking, the explored regions) in a paged list that points at them.
// Mode 0 (the field's map command) only shows; mode 1 (after the camp, when
// a warp was used there) lets the player choose a town or a dungeon and
// moves the party to it.

#include <cstdint>
#include <vector>

#include "camp/screen/ScreenTaskBlock.h"

inline constexpr int MapModeLook = 0;
inline constexpr int MapModeWarp = 1;

// Starts the map task with EndSubScreen; 1 when it started.
int StartMapScreen(ScreenTaskBlock* block);
void MapScreenTask(std::uintptr_t block);

// The colour cell (53-61) of the world cell (x, y) in a mode.
int MapCellColour(int x, int y, int mode);

// A listed place: kind 1 town, 2 dungeon, 3 region, and its index.
inline constexpr int MapPlaceTown = 1;
inline constexpr int MapPlaceDungeon = 2;
inline constexpr int MapPlaceRegion = 3;
struct MapPlace {
  std::int16_t kind;
  std::int16_t index;
};
std::vector<MapPlace> MapPlaces(int mode);
// The row text of a place.
const char* MapPlaceName(const MapPlace& place);

inline constexpr int MapPageRows = 15;
// The option string of the list's page: 2 and 8 (not in the mouse-only mode
// or for an empty list), "+" and "-" where a page follows or precedes, 9,
// and 0 in mode 1 once a row is selected.
const char* MapListKeys(int count, int page, int mode, bool selected);
// Moves the party to the place (mode 1's 決定).
void MovePartyTo(const MapPlace& place);

inline constexpr const char* NotOnTheMapText = "地図に載っていない！";
