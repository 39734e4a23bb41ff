#pragma once
// The eight scenario slots: a 64-byte summary per slot that the menus show
// without opening the slot's files, kept together in the system file; the
// clear flags of the difficulties ever cleared; and the slot numbers the save
// operations accept (0-7, and in the deluxe edition the checkpoints 50-57).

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

// 1 for 0-7 and, deluxe edition, the checkpoints 50-57.
int IsSaveSlotNumber(int slot);
// 1 for the eight slots that have a summary.
inline int IsSummarySlot(int slot) { return slot >= 0 && slot < ScenarioSlotCount; }

void ResetScenarioSlot(int slot);

// The system file: deluxe edition the version word 450 then the eight
// summaries, standard edition the summaries alone (SystemFileSize.h).
inline constexpr const char* SystemFileName = "orv10000c";
void WriteSystemFileImage(std::uint8_t* out);
// 0 (the summaries untouched) when the image is not a system file of this version.
int ReadSystemFileImage(const std::uint8_t* in, std::size_t size);

// Reads the eight summaries; each slot's own summary file, replaced with its
// parts, outranks the system file's copy. A missing file, or one of the wrong
// version or size (set aside under a ".bad" name), gives empty summaries
// except where a slot's own files tell its summary: those are taken (said on
// standard error) and the file is written again. 1 when the file was read.
int ReadSystemFile();
// Replaces the system file as a whole; 0 while the save folder does not
// exist or when the write fails.
int WriteSystemFile();

// The difficulties ever cleared: bytes 0-2 for difficulties 1-3.
inline constexpr const char* ClearFlagsFileName = "orv10000e";
inline constexpr std::size_t ClearFlagsSize = 4;
extern std::uint8_t g_ClearFlags[ClearFlagsSize];
// Flags all 0 first; a file of the wrong size is set aside. 1 when read.
int ReadClearFlags();
// Marks the difficulty of the current slot's summary cleared and replaces
// the file; 0 when it cannot be written (the flag stays set in memory).
int WriteClearFlags();
