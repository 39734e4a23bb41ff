#pragma once
// A dungeon floor, its cells and the warp objects of a dungeon. The records
// go into the scenario part of a save, so each has a fixed file image; the
// in-memory floor holds its cells in a vector and the codecs write the image
// with a 4-byte zero where the pointer stood.

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)

// One floor cell: type, pattern tile, a word set during play, feature tile.
struct DungeonCell {
  std::int32_t type;
  std::int32_t patternTile;
  std::int32_t extra;
  std::int32_t featureTile;
};

// A warp: kind (0 free), where it stands and where it leads.
struct WarpObject {
  std::int32_t kind;
  std::int32_t dungeon;
  std::int32_t floor;
  std::int32_t x;
  std::int32_t y;
  std::int32_t targetDungeon;
  std::int32_t targetFloor;
  std::int32_t targetX;
  std::int32_t targetY;
};

// The 92-byte file image of a floor.
struct FloorRecordImage {
  std::int32_t height;
  std::int32_t width;
  std::int32_t cellCount;
  std::int32_t backX, backY;          // stairs back (65535 none)
  std::int32_t onwardX, onwardY;      // stairs onward (65535 none)
  std::int32_t shaftX, shaftY;
  std::int32_t exitNumber;            // 65535 none
  std::int32_t shaftEnd;
  std::int32_t exitState;             // 0 none, 65535 wanted, 1 placed
  std::int32_t exitStartX, exitStartY;
  std::int32_t exitX, exitY;
  std::int32_t passageState;          // 0 none, 65535 wanted, 2 hidden, 1 opened
  std::int32_t passageStartX, passageStartY;
  std::int32_t passageX, passageY;
  std::int32_t cellBytes;
  std::uint32_t cellsPlaceholder;
};

#pragma pack(pop)

static_assert(sizeof(DungeonCell) == 16);
static_assert(sizeof(WarpObject) == 36);
static_assert(sizeof(FloorRecordImage) == 92);
static_assert(offsetof(FloorRecordImage, exitNumber) == 36);
static_assert(offsetof(FloorRecordImage, exitState) == 44);
static_assert(offsetof(FloorRecordImage, passageState) == 64);
static_assert(offsetof(FloorRecordImage, cellBytes) == 84);
static_assert(offsetof(FloorRecordImage, cellsPlaceholder) == 88);

inline constexpr std::size_t FloorRecordSize = 92;

// The floor in memory: the image fields and the cells, row-major (x + y W).
struct FloorRecord {
  FloorRecordImage head{};  // cellsPlaceholder stays 0
  std::vector<DungeonCell> cells;
};

// Exactly FloorRecordSize bytes (the cell pointer written as 0).
void WriteFloorRecordImage(const FloorRecord& floor, std::uint8_t* out);
// Reads the fixed fields; the cells are left to the caller.
void ReadFloorRecordImage(FloorRecord& floor, const std::uint8_t* in);
