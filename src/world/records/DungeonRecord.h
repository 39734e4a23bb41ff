#pragma once
// A dungeon of the scenario: where it lies on the worlds, what it is and its
// stack of floors. The scenario part of a save holds the fixed file image of
// every dungeon (113 bytes, standard edition 109 without the second-world
// flag), with 4-byte zeros where the floor and object pointers stood.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/records/FloorRecord.h"

// Link kinds.
inline constexpr int DungeonLinkNone = 0;
inline constexpr int DungeonLinkPairLower = 16;
inline constexpr int DungeonLinkPairUpper = 17;
inline constexpr int DungeonLinkFinal = 32;
inline constexpr int DungeonLinkInTown = 64;
// Types.
inline constexpr int DungeonTypeLabyrinth = 0;
inline constexpr int DungeonTypeRuins = 1;
inline constexpr int DungeonTypeSeaCave = 2;
inline constexpr int DungeonTypeMountainCave = 3;
inline constexpr int DungeonTypeTower = 4;

// The final dungeon's index among the scenario's dungeons (a tower, link kind
// DungeonLinkFinal); its floors are entered from the top.
inline constexpr int FinalDungeonIndex = 9;

inline constexpr int DungeonObjectCount = 50;

struct DungeonRecord {
  std::int32_t id = 0;            // index + 1; 0 = empty
  std::int32_t level = 0;
  std::int32_t linkKind = 0;
  std::int32_t linkedIndex = 0;   // 255 none
  std::int32_t type = 0;
  std::int32_t dungeonClass = 0;
  std::int32_t town = 0;          // 255 none
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t lookFlag = 0;
  std::int32_t look = 0;
  char name[21] = {};
  std::int32_t marked = 0;
  std::int32_t visited = 0;
  std::int32_t secondWorld = 0;   // not in the standard edition's image
  std::int32_t floorCount = 0;
  std::int32_t arrivalFloorCount = 0;
  std::int32_t shaftFloorCount = 0;
  std::int32_t mazeFloor = 0;     // 30 none
  std::int32_t floorBytes = 0;
  std::vector<FloorRecord> floors;
  std::int32_t objectCount = 0;
  std::int32_t objectBytes = 0;
  std::vector<WarpObject> objects;
};

#pragma pack(push, 1)
struct DungeonImageHead {
  std::int32_t id, level, linkKind, linkedIndex, type, dungeonClass, town, x, y, lookFlag, look;
  char name[21];
  std::int32_t marked, visited;
};
struct DungeonImageTail {
  std::int32_t floorCount, arrivalFloorCount, shaftFloorCount, mazeFloor, floorBytes;
  std::uint32_t floorsPlaceholder;
  std::int32_t objectCount, objectBytes;
  std::uint32_t objectsPlaceholder;
};
struct DungeonRecordImageDeluxe {
  DungeonImageHead head;
  std::int32_t secondWorld;
  DungeonImageTail tail;
};
struct DungeonRecordImageStandard {
  DungeonImageHead head;
  DungeonImageTail tail;
};
#pragma pack(pop)

static_assert(sizeof(DungeonRecordImageDeluxe) == 113);
static_assert(sizeof(DungeonRecordImageStandard) == 109);
static_assert(offsetof(DungeonImageHead, town) == 24);
static_assert(offsetof(DungeonImageHead, x) == 28);
static_assert(offsetof(DungeonImageHead, lookFlag) == 36);
static_assert(offsetof(DungeonImageHead, look) == 40);
static_assert(offsetof(DungeonImageHead, name) == 44);
static_assert(offsetof(DungeonImageHead, marked) == 65);
static_assert(offsetof(DungeonImageHead, visited) == 69);
static_assert(offsetof(DungeonRecordImageDeluxe, secondWorld) == 73);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.floorCount) == 77);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.arrivalFloorCount) == 81);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.shaftFloorCount) == 85);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.mazeFloor) == 89);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.floorBytes) == 93);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.floorsPlaceholder) == 97);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.objectCount) == 101);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.objectBytes) == 105);
static_assert(offsetof(DungeonRecordImageDeluxe, tail.objectsPlaceholder) == 109);
static_assert(offsetof(DungeonRecordImageStandard, tail.floorCount) == 73);
static_assert(offsetof(DungeonRecordImageStandard, tail.shaftFloorCount) == 81);
static_assert(offsetof(DungeonRecordImageStandard, tail.floorsPlaceholder) == 93);
static_assert(offsetof(DungeonRecordImageStandard, tail.objectCount) == 97);

// Exactly DungeonRecordSize bytes of the fixed fields (pointers as 0).
void WriteDungeonRecordImage(const DungeonRecord& dungeon, std::uint8_t* out);
// Reads the fixed fields; floors and objects are left to the caller.
void ReadDungeonRecordImage(DungeonRecord& dungeon, const std::uint8_t* in);

// Whether dungeon `index` of `count` is one of the three the generator keeps
// for the second world: those below the last dungeon (the one inside a
// town), 10-12 of 14 and 12-14 of 16. The standard edition has no second
// world and never places them.
bool IsSecondWorldDungeonIndex(int index, int count);
// The standard image keeps no world flag: a loaded scenario's dungeons take
// the worlds the generator gave them. The deluxe image holds the flag.
void RestoreDungeonWorlds(std::vector<DungeonRecord>& dungeons);

// The class that goes with a dungeon type (the look for unknown types).
int DungeonClassOf(int type, int look);
