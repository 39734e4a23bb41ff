/*
 * Checks the global game header's reset, clear and byte image, mostly by looking at raw bytes
 * rather than only at named fields. The reset and clear tests first fill the header with junk, so
 * that a zero found afterwards was written by the call under test and not left from static
 * storage.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "edition/Edition.h"
#include "shell/GameHeader.h"

namespace {

void Scribble() { std::memset(&g_GameHeader, 0x5a, sizeof g_GameHeader); }

TEST(GameHeader, ResetWritesTheOptionDefaults) {
  Scribble();
  ResetGameHeader();
  const GameOptions& o = g_GameHeader.options;
  // The unary plus promotes a small integer field to int, so that a failure prints a number and
  // not a character.
  EXPECT_EQ(+o.animationSpeed, 2);
  EXPECT_EQ(+o.messageSpeed, 2);
  EXPECT_EQ(+o.battleMessageSpeed, 2);
  EXPECT_EQ(+o.musicOn, 1);
  EXPECT_EQ(+o.effectsOn, 1);
  EXPECT_EQ(+o.controlMode, IsDeluxe ? 2 : 1);
  EXPECT_EQ(+o.movementSpeed, 2);
  EXPECT_EQ(+o.mouseSpeed, 2);
  const std::uint8_t allOrders[8] = {1, 2, 3, 0, 0, 0, 0, 0};
  const std::uint8_t unitOrders[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(o.allOrderSlots, allOrders, 8), 0);
  EXPECT_EQ(std::memcmp(o.unitOrderSlots, unitOrders, 8), 0);
  EXPECT_EQ(+o.worldMapMusic, 0);

  // Everything before the options is zero.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&g_GameHeader);
  // ASSERT stops at the first wrong byte, which keeps one bad field from flooding the log.
  for (std::size_t i = 0; i < GameOptionsOffset; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
#if defined(ORV_EDITION_DELUXE)
  EXPECT_EQ(+g_GameHeader.autoSave, 0);
  EXPECT_EQ(+g_GameHeader.lastGuidedTown, -1);
  EXPECT_EQ(+g_GameHeader.lastGuidedDungeon, -1);
  EXPECT_EQ(+g_GameHeader.routeItemTown, -1);
  EXPECT_EQ(+g_GameHeader.keyLightDungeon, -1);
  EXPECT_EQ(+g_GameHeader.keyLightKeys[1], -1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(+g_GameHeader.questHintTold[k], -1);
  for (const PriorityEventPair& p : g_GameHeader.priorityEvents) {
    EXPECT_EQ(+p.done, 0);
    EXPECT_EQ(+p.eventNumber, -1);
  }
  for (std::uint8_t b : g_PriorityEventBuffer) EXPECT_EQ(b, 0xff);
  EXPECT_EQ(+g_GameHeader.wayItemUnsealed, 0);
  EXPECT_EQ(+g_GameHeader.movingTownEntered, 0);
#endif
}

TEST(GameHeader, ClearLeavesTheOptionsZero) {
  Scribble();
  ClearGameHeader();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&g_GameHeader);
  for (std::size_t i = 0; i < 260; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
#if defined(ORV_EDITION_DELUXE)
  // Clearing is not all zeros in this edition: these fields still get -1, so they must lie past
  // the 260 bytes checked above.
  EXPECT_EQ(+g_GameHeader.lastGuidedTown, -1);
  EXPECT_EQ(+g_GameHeader.questHintTold[2], -1);
  EXPECT_EQ(+g_GameHeader.priorityEvents[15].eventNumber, -1);
#endif
}

TEST(GameHeader, ImageRoundTrips) {
  ResetGameHeader();
  // Four different bytes make the order visible: the lowest, 0x78, has to come first.
  g_GameHeader.clock = 0x12345678;
  g_GameHeader.scenarioCode[2] = 77;
  std::uint8_t image[GameHeaderSize];
  WriteGameHeaderImage(g_GameHeader, image);
  EXPECT_EQ(image[153], 0x78);  // little-endian at its file offset
  EXPECT_EQ(image[44], 77);
  GameHeader copy{};
  ReadGameHeaderImage(copy, image);
  // Comparing whole memory also covers the fields not set by hand here.
  EXPECT_EQ(std::memcmp(&copy, &g_GameHeader, GameHeaderSize), 0);
}

}  // namespace
