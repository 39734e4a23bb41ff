/*
 * Holds the game's single header record and gives it two starting states: cleared, and cleared
 * with the default options filled in. The reset builds on the clear, so a field without a default
 * of its own keeps the cleared value. The image functions copy the record to and from a byte block
 * unchanged, with no check of the values.
 */
#include "shell/GameHeader.h"

#include <cstring>

#include "edition/Edition.h"

GameHeader g_GameHeader{};
std::uint8_t g_PriorityEventBuffer[PriorityEventBufferSize];

void ClearGameHeader() {
  std::memset(&g_GameHeader, 0, sizeof g_GameHeader);
#if defined(ORV_EDITION_DELUXE)
  // Zero is not the cleared value for these fields, so the -1 values have to come after the
  // memset.
  g_GameHeader.lastGuidedTown = -1;
  g_GameHeader.lastGuidedDungeon = -1;
  std::memset(g_PriorityEventBuffer, 0xff, sizeof g_PriorityEventBuffer);
  g_GameHeader.routeItemTown = -1;
  g_GameHeader.keyLightDungeon = -1;
  g_GameHeader.keyLightKeys[0] = g_GameHeader.keyLightKeys[1] = -1;
  for (std::int32_t& hint : g_GameHeader.questHintTold) hint = -1;
  for (PriorityEventPair& pair : g_GameHeader.priorityEvents) pair = {0, -1};
#endif
}

void ResetGameHeader() {
  ClearGameHeader();
  GameOptions& o = g_GameHeader.options;
  o.animationSpeed = 2;
  o.messageSpeed = 2;
  o.battleMessageSpeed = 2;
  o.musicOn = 1;
  o.effectsOn = 1;
  o.controlMode = static_cast<std::uint8_t>(DefaultControlMode);
  o.movementSpeed = 2;
  o.mouseSpeed = 2;
  const std::uint8_t allOrders[8] = {1, 2, 3, 0, 0, 0, 0, 0};
  std::memcpy(o.allOrderSlots, allOrders, 8);
  // Slots 0 to 7 receive 1 to 8.
  for (int i = 0; i < 8; ++i) o.unitOrderSlots[i] = static_cast<std::uint8_t>(i + 1);
  o.worldMapMusic = 0;
#if defined(ORV_EDITION_DELUXE)
  g_GameHeader.autoSave = 0;
#endif
}

// The header holds no pointers and lies packed in memory as in the file.
void WriteGameHeaderImage(const GameHeader& header, std::uint8_t* out) {
  // The caller's block must hold at least GameHeaderSize bytes.
  std::memcpy(out, &header, GameHeaderSize);
}

void ReadGameHeaderImage(GameHeader& header, const std::uint8_t* in) {
  std::memcpy(&header, in, GameHeaderSize);
}
