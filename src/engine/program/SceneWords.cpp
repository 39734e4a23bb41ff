/*
 * Holds the scene block and zeroes its bytes from word20 to the end.
 */
#include "engine/program/SceneWords.h"

#include <cstring>

SceneBlock g_SceneBlock{};

void ClearPartyPositionWords() {
  constexpr std::size_t from = offsetof(SceneBlock, word20);
  std::memset(reinterpret_cast<std::uint8_t*>(&g_SceneBlock) + from, 0, sizeof(SceneBlock) - from);
}
