#pragma once
// A scenario slot's summary: 64 bytes per slot that the menus show without
// opening the slot's files, kept together in the system file
// (shell/save/ScenarioSlots.h reads and writes them).

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ScenarioSlot {
  std::uint8_t scenarioCode[5];  // 255 in all five: an empty slot
  std::uint8_t cleared;
  std::int32_t difficulty;       // 1 EASY, 2 NORMAL, 3 HARD
  std::int32_t optionBits;       // ScenarioOption* bits
  std::int32_t heroLevel;
  char heroName[21];
  char title[21];
  std::int32_t saveCount;        // never negative, stops at INT32_MAX
};
#pragma pack(pop)
static_assert(sizeof(ScenarioSlot) == 64);
static_assert(offsetof(ScenarioSlot, scenarioCode) == 0);
static_assert(offsetof(ScenarioSlot, cleared) == 5);
static_assert(offsetof(ScenarioSlot, difficulty) == 6);
static_assert(offsetof(ScenarioSlot, optionBits) == 10);
static_assert(offsetof(ScenarioSlot, heroLevel) == 14);
static_assert(offsetof(ScenarioSlot, heroName) == 18);
static_assert(offsetof(ScenarioSlot, title) == 39);
static_assert(offsetof(ScenarioSlot, saveCount) == 60);

inline constexpr int ScenarioOptionDoubleRewards = 4;
inline constexpr int ScenarioOptionExplorationScrolls = 8;
inline constexpr int ScenarioOptionUnseenEventsFirst = 0x10;

inline constexpr int ScenarioSlotCount = 8;
inline constexpr int CheckpointSlotOffset = 50;
inline constexpr std::uint8_t EmptySlotCode = 255;

extern ScenarioSlot g_ScenarioSlots[ScenarioSlotCount];

// 1 for the eight slots that have a summary.
inline int IsSummarySlot(int slot) { return slot >= 0 && slot < ScenarioSlotCount; }
