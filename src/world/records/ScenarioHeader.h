#pragma once
// The scenario header: the castle name, a few placement words and the
// scenario's dungeon and town arrays. Its fixed file image is 85 bytes, with
// 4-byte zeros where the two array pointers stood.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/records/DungeonRecord.h"
#include "world/records/TownRecord.h"

struct ScenarioHeader {
  char castleName[21] = {};
  std::int32_t castleWords[4] = {};    // 0, 0, 0, 16 once the castle stands
  std::int32_t pairExists[3] = {};     // the linked pair of level 4, 6, 8 exists
  std::uint8_t reserved49[8] = {};
  std::int32_t dungeonCount = 0;
  std::int32_t exitTotal = 0;          // surface exits numbered so far
  std::int32_t dungeonBytes = 0;
  std::vector<DungeonRecord> dungeons;
  std::int32_t townCount = 0;
  std::int32_t townBytes = 0;
  std::vector<TownRecord> towns;
};

#pragma pack(push, 1)
struct ScenarioHeaderImage {
  char castleName[21];
  std::int32_t castleWords[4];
  std::int32_t pairExists[3];
  std::uint8_t reserved49[8];
  std::int32_t dungeonCount;
  std::int32_t exitTotal;
  std::int32_t dungeonBytes;
  std::uint32_t dungeonsPlaceholder;
  std::int32_t townCount;
  std::int32_t townBytes;
  std::uint32_t townsPlaceholder;
};
#pragma pack(pop)

inline constexpr std::size_t ScenarioHeaderSize = 85;
// AllocScenarioSites clears this many leading bytes (castle name and words).
inline constexpr std::size_t ScenarioHeaderClearedHead = 37;
static_assert(sizeof(ScenarioHeaderImage) == ScenarioHeaderSize);
static_assert(offsetof(ScenarioHeaderImage, pairExists) == ScenarioHeaderClearedHead);
static_assert(offsetof(ScenarioHeaderImage, dungeonCount) == 57);
static_assert(offsetof(ScenarioHeaderImage, exitTotal) == 61);
static_assert(offsetof(ScenarioHeaderImage, dungeonBytes) == 65);
static_assert(offsetof(ScenarioHeaderImage, dungeonsPlaceholder) == 69);
static_assert(offsetof(ScenarioHeaderImage, townCount) == 73);
static_assert(offsetof(ScenarioHeaderImage, townBytes) == 77);
static_assert(offsetof(ScenarioHeaderImage, townsPlaceholder) == 81);

extern ScenarioHeader g_ScenarioHeader;

// Exactly ScenarioHeaderSize bytes (the array pointers as 0).
void WriteScenarioHeaderImage(const ScenarioHeader& header, std::uint8_t* out);
// Reads the fixed fields; the arrays are left to the caller.
void ReadScenarioHeaderImage(ScenarioHeader& header, const std::uint8_t* in);

// Frees the floors, objects and cells and empties both arrays; the counts
// become 0. Harmless when called twice.
void FreeScenarioSites();
// Clears the whole header (its 85 bytes and both arrays).
void ClearScenarioHeader();
