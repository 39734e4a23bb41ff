/*
 * Reads and sets obstacle sprites' drawing priority by list index; an index outside the list reads
 * as the base priority and sets nothing.
 */
#include "battle/backdrop/ObstacleSprites.h"

#include "engine/display/SpriteHandle.h"

std::vector<ObstacleSprite> g_ObstacleSprites;

std::uint32_t ObstaclePriority(int i) {
  std::uint32_t p = ObstacleBasePriority;
  if (i >= 0 && i < static_cast<int>(g_ObstacleSprites.size())) GetSpritePriority(g_ObstacleSprites[i].sprite, &p);
  return p;
}

void SetObstaclePriority(int i, std::uint32_t priority) {
  if (i >= 0 && i < static_cast<int>(g_ObstacleSprites.size()))
    SetSpritePriority(g_ObstacleSprites[i].sprite, priority);
}
