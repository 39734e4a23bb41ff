#pragma once
// The eight scenario slots: a 64-byte summary per slot that the menus show
// without opening the slot's files, kept together in the system file; the
// clear flags of the difficulties ever cleared; and the slot numbers the save
// operations accept (0-7, and in the deluxe edition the checkpoints 50-57).

#include <cstddef>
#include <cstdint>

#include "world/records/ScenarioSlot.h"

// 1 for 0-7 and, deluxe edition, the checkpoints 50-57.
int IsSaveSlotNumber(int slot);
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
// 1 when the last ReadSystemFile rebuilt the summaries but could not write
// the file: the slots are then offered without it.
int SummariesHeldInMemory();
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
