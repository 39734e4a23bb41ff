/*
 * Reads and writes 32-bit words at byte offsets of the global scene block, and picks the x, y and
 * facing words that belong to the current location kind.
 */
#include "world/state/ScenePosition.h"

#include <cstring>

#include "world/state/SceneWords.h"

namespace {
static_assert(scene_pos::DungeonFacing + 4 <= static_cast<int>(SceneBlockSaveSize));
std::uint8_t* BlockBytes() { return reinterpret_cast<std::uint8_t*>(&g_SceneBlock); }
}  // namespace

std::int32_t SceneWord(int offset) {
  std::int32_t v = 0;
  // Offsets such as 45 and 77 are not multiples of four, so the word is copied bytewise; an offset
  // outside the block reads as 0.
  if (offset >= 0 && offset + 4 <= static_cast<int>(SceneBlockSaveSize)) std::memcpy(&v, BlockBytes() + offset, 4);
  return v;
}

void SetSceneWord(int offset, std::int32_t value) {
  if (offset >= 0 && offset + 4 <= static_cast<int>(SceneBlockSaveSize)) std::memcpy(BlockBytes() + offset, &value, 4);
}

MapPosition PartyMapPosition() {
  using namespace scene_pos;
  if (LocationKind == LocationTown) return {SceneWord(TownX), SceneWord(TownY), SceneWord(TownFacing)};
  if (LocationKind == LocationDungeon) return {SceneWord(DungeonX), SceneWord(DungeonY), SceneWord(DungeonFacing)};
  return {SceneWord(WorldX), SceneWord(WorldY), SceneWord(WorldFacing)};
}
