#pragma once
// The obstacle sprites of the battle field, one per small obstacle and per
// big obstacle's north-west cell, in row-major order of the terrain map.

#include <cstdint>
#include <vector>

struct SpriteHandle;

struct ObstacleSprite {
  std::int32_t cell = 0;      // deluxe cell id of its picture
  std::int32_t animated = 0;
  SpriteHandle* sprite = nullptr;
};
extern std::vector<ObstacleSprite> g_ObstacleSprites;

inline constexpr std::uint32_t ObstacleBasePriority = 5000;

// The drawing priority of obstacle sprite i (5000 when it has none).
std::uint32_t ObstaclePriority(int i);
void SetObstaclePriority(int i, std::uint32_t priority);
