#pragma once
// The rooms of the facilities: a 16 x 16 grid each (cell = row x 16 +
// column) telling where the figures may walk, the fixed cells of the party,
// the door and the tavern's guests, and the looping animation every figure
// in a room shows.

#include <array>
#include <cstdint>

inline constexpr int RoomSize = 16;
inline constexpr int RoomCells = RoomSize * RoomSize;

// The leader's cell (row 13, column 8); member i (1-4) stands on 232 + i.
inline constexpr int RoomLeaderCell = 216;
inline constexpr int RoomMemberRowBase = 232;
// A guest who walks in starts at the door (row 3, column 10).
inline constexpr int RoomDoorCell = 58;
// The cells the tavern's guests stand on.
inline constexpr int RoomGuestCellCount = 10;
inline constexpr std::array<int, RoomGuestCellCount> RoomGuestCells = {89, 91, 120, 122, 124,
                                                                        137, 139, 168, 170, 172};

// The party slot's cell (slot 0 the leader; -1 outside 0-4).
int PartySlotCell(int slot);

enum class RoomKind : int { Tavern, AudienceHall, Inn, Store, MagicHouse, Temple };
inline constexpr int RoomKindCount = 6;

// The room's walk layer: one byte a cell, RoomWall where nobody walks.
inline constexpr std::uint8_t RoomFloor = 0;
inline constexpr std::uint8_t RoomWall = 1;
const std::uint8_t* RoomWalkLayer(RoomKind room);
// The values of the walk layer that block a path.
inline constexpr std::uint8_t RoomBlocking[1] = {RoomWall};

// The looping animation of the room figures: frames, frames between them,
// and the sprite animation mode; every standing figure gets the same one.
struct FigureLoop {
  int frames;
  int delay;
  int mode;
};
inline constexpr FigureLoop RoomStandingLoop = {3, 16, 2};
inline constexpr FigureLoop RoomWalkingLoop = {3, 8, 2};
