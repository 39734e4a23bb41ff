#pragma once
// The party's position words in the scene block (saved as part 17c): the
// world map, town and dungeon positions and the location byte.

#include <cstdint>

namespace scene_pos {
inline constexpr int WorldX = 24, WorldY = 28, WorldFacing = 32;
inline constexpr int LocationByte = 36;
inline constexpr int TownIndex = 37, TownX = 45, TownY = 49, TownFacing = 53;
inline constexpr int DungeonIndex = 57, DungeonFloor = 61, DungeonX = 69, DungeonY = 73, DungeonFacing = 77;
}  // namespace scene_pos

// The int word at a block offset (one of scene_pos).
std::int32_t SceneWord(int offset);
void SetSceneWord(int offset, std::int32_t value);

struct MapPosition {
  std::int32_t x, y, facing;
};
// The party's position on the map of the current location kind (world map,
// town or dungeon); the world position for any other kind.
MapPosition PartyMapPosition();
