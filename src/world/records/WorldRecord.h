#pragma once
// A generated world: its cells, its blocks of 10 x 10 cells and the names of
// its regions. Three exist: the two world slots and the working world that
// all code reads. The fixed file image is 707 bytes with 4-byte zeros where
// the cell and block pointers stood.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/records/TerrainCodes.h"

#pragma pack(push, 1)
struct WorldCell {
  std::int32_t terrain;   // the generator's code (TerrainCodes.h)
  std::int32_t shown;     // displayed terrain
  std::int32_t unused;
  std::int32_t tile;      // tile graphic index
};

struct RegionBlock {
  std::int32_t reserved;
  std::int32_t kind;       // 0 plain, 1 forest, 2 sea side, 3 lake, 4 wetland, 5 desert, 6 mountains
  std::int32_t danger;
  std::int32_t nameIndex;  // 0-29 (3 open sea)
  std::int32_t blockClass;
};
#pragma pack(pop)
static_assert(sizeof(WorldCell) == 16);
static_assert(sizeof(RegionBlock) == 20);

inline constexpr int RegionNameCount = 30;
inline constexpr int RegionNameSize = 21;
inline constexpr int WorldBlockEdge = 10;

struct WorldRecord {
  std::int32_t reserved0 = 0;
  char name[21] = {};
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t cellCount = 0;
  std::int32_t specialAreaLook[3] = {};   // shown terrain of special areas 3, 4, 5
  std::int32_t cellBytes = 0;
  std::vector<WorldCell> cells;           // row-major, x + y W
  char regionNames[RegionNameCount][RegionNameSize] = {};
  std::int32_t blocksPerRow = 0;
  std::int32_t blocksPerColumn = 0;
  std::int32_t blockCount = 0;
  std::int32_t blockBytes = 0;
  std::vector<RegionBlock> blocks;        // row-major

  WorldCell& At(int x, int y) { return cells[static_cast<std::size_t>(x + y * width)]; }
  const WorldCell& At(int x, int y) const { return cells[static_cast<std::size_t>(x + y * width)]; }
  bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

#pragma pack(push, 1)
struct WorldRecordImage {
  std::int32_t reserved0;
  char name[21];
  std::int32_t width, height, cellCount;
  std::int32_t specialAreaLook[3];
  std::int32_t cellBytes;
  std::uint32_t cellsPlaceholder;
  char regionNames[RegionNameCount][RegionNameSize];
  std::int32_t blocksPerRow, blocksPerColumn, blockCount, blockBytes;
  std::uint32_t blocksPlaceholder;
};
#pragma pack(pop)

inline constexpr std::size_t WorldRecordSize = 707;
static_assert(sizeof(WorldRecordImage) == WorldRecordSize);
static_assert(offsetof(WorldRecordImage, name) == 4);
static_assert(offsetof(WorldRecordImage, width) == 25);
static_assert(offsetof(WorldRecordImage, height) == 29);
static_assert(offsetof(WorldRecordImage, cellCount) == 33);
static_assert(offsetof(WorldRecordImage, specialAreaLook) == 37);
static_assert(offsetof(WorldRecordImage, cellBytes) == 49);
static_assert(offsetof(WorldRecordImage, cellsPlaceholder) == 53);
static_assert(offsetof(WorldRecordImage, regionNames) == 57);
static_assert(offsetof(WorldRecordImage, blocksPerRow) == 687);
static_assert(offsetof(WorldRecordImage, blocksPerColumn) == 691);
static_assert(offsetof(WorldRecordImage, blockCount) == 695);
static_assert(offsetof(WorldRecordImage, blockBytes) == 699);
static_assert(offsetof(WorldRecordImage, blocksPlaceholder) == 703);

// The working world that all code reads. The deluxe edition also keeps its
// two worlds in slots (0 the main world, 1 the second world) and copies the
// current one in; the standard edition's one world is the working world
// itself and has no slots.
extern WorldRecord g_World;
// The deluxe edition's two world slots (its WorldCount).
inline constexpr int WorldSlotCount = 2;
extern WorldRecord g_WorldSlots[WorldSlotCount];  // deluxe edition only
// The world the working world was copied from: 0 the main world, 1 the
// second world (deluxe edition; always 0 in the standard edition, whose one
// world is the working world).
extern int CurrentWorldIndex;
inline constexpr int MainWorldIndex = 0;
inline constexpr int SecondWorldIndex = 1;
void ResetCurrentWorldIndex();  // deluxe edition only
inline int WorkingWorldIndex() { return CurrentWorldIndex; }
// Whether the working world is another than the main world (never in the
// standard edition).
bool WorkingWorldIsNotMain();
// The main world: the working world unless the second world is current.
WorldRecord& MainWorldRecord();

// Sizes for a world index (0 main world, 1 second world).
int WorldWidthOf(int worldIndex);
int WorldBlocksPerRowOf(int worldIndex);
// Sizes of the working world.
int WorldWidth();
int WorldBlocksPerRow();
int WorldBlockCount();
int WorldCellCount();
// The block column or row of a cell column or row.
inline int CellToBlock(int c) { return c / WorldBlockEdge; }
int BlockIndexAt(int x, int y);
// Towns of a scenario; also the count of level bands.
inline int TownCount() { return 10; }

// Exactly WorldRecordSize bytes of the fixed fields (pointers as 0).
void WriteWorldRecordImage(const WorldRecord& world, std::uint8_t* out);
// Reads the fixed fields; the arrays are left to the caller.
void ReadWorldRecordImage(WorldRecord& world, const std::uint8_t* in);

// Deep copy: the target gets its own cell and block arrays.
void CopyWorld(const WorldRecord& source, WorldRecord& target);
// Deluxe edition only:
// Copies the working world back into the slot it came from.
void SaveCurrentWorld();
// Makes world n current: saves the working world into its slot, copies slot
// n in and takes that world's encounter table; going to world 1 records the
// day of departure. Nothing when n is already current.
void SwitchWorld(int n);
// Empties a world record (fields zero, arrays freed).
void ClearWorld(WorldRecord& world);
