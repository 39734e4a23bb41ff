#pragma once
// A slot's own copy of its summary, "orv1NN.sum" beside its parts: the
// 64-byte ScenarioSlot, then an FNV-1a of those bytes. It is written in the
// same set as the parts, so it always describes the game they hold; the
// system file, written apart from the sets, may lag behind it (a kill between
// the two, another process writing its own copy) and is corrected from it.
// A slot saved without it (by an earlier build) has what its parts say.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/save/ScenarioSlots.h"

inline constexpr const char* SlotSummarySuffix = ".sum";
inline constexpr std::size_t SlotSummaryFileSize = sizeof(ScenarioSlot) + 8;

std::vector<std::uint8_t> SlotSummaryImage(const ScenarioSlot& summary);
// Copies a name into a summary field of `size` bytes, always terminated.
void CopySummaryName(char* to, std::size_t size, const char* from, std::size_t fromSize);
// 1 when the bytes are a whole summary file.
int ParseSlotSummary(const std::uint8_t* bytes, std::size_t size, ScenarioSlot* out);
// The slot's summary file (after its set was recovered); 1 when it is there
// and whole.
int ReadSlotSummaryFile(int slot, ScenarioSlot* out);

// The difficulty a game's own records show: sixteen dungeons are made only
// at difficulty 3, and only difficulty 1 starts with every met bit set (the
// byte of bits 400-407 stays full: meetings set at most 401 and 402 of it).
int DifficultyOfRecords(std::int32_t dungeonCount, const std::uint8_t* metBits, std::size_t metBytes);

// What the slot's parts say of it: the code, the title (the first world's
// name), the hero's name and level and the difficulty; the wizard's options,
// the save count and the cleared flag are not in them and stay 0. 1 when
// those parts were read and are sound.
int SummaryFromParts(int slot, ScenarioSlot* out);

// Puts each slot's own summary over the one the system file gave (the
// slots' sets recovered before); with
// `rebuild` (the system file could not be read) a slot without one takes
// what its parts say. The number of slots whose summary came from their
// files.
int TakeSlotSummaries(bool rebuild);
