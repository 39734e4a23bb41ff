#pragma once
// Where a character is (CharaRecord::placeKind, record offset 33); with
// placeIndex, floor and the cell it names the place.

#include <cstdint>

inline constexpr std::uint8_t CharaPlaceSite = 1;     // on the world map
inline constexpr std::uint8_t CharaPlaceDungeon = 2;
inline constexpr std::uint8_t CharaPlaceTown = 3;
inline constexpr std::uint8_t CharaPlaceHidden = 4;   // the family's hidden place
