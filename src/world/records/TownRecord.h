#pragma once
// A town of the scenario (the castle, the ordinary towns, the special-area
// towns and the hidden town) with its 21 x 32 map. The scenario part of a
// save holds the fixed file image of every town (209 bytes, standard edition
// 205 without the second-world flag), a 4-byte zero where the cell pointer
// stood.

#include <cstddef>
#include <cstdint>
#include <vector>


inline constexpr int TownMapWidth = 21;
inline constexpr int TownMapHeight = 32;
inline constexpr int TownMapCells = TownMapWidth * TownMapHeight;
inline constexpr int TownBuildingSlots = 6;
inline constexpr int TownFacilityStateWords = 22;  // offsets 121-205

// Town types.
inline constexpr int TownTypeTown = 0;
inline constexpr int TownTypeCastle = 1;
inline constexpr int TownTypeSpecialArea = 2;
// The hidden special towns, each found on its own terrain.
inline constexpr int TownTypeMirage = 3;
inline constexpr int TownTypeMirageCommonMap = 4;  // laid out from an ordinary town's map
inline constexpr int TownTypeMonthAtNight = 5;     // a whole month passes there at nightfall
inline constexpr int TownTypeMisty = 6;

// The special town's place in a town list of all ten towns: second to last.
inline constexpr int SpecialTownSlot = 8;
// A facility bit: the town keeps a stock item.
inline constexpr int TownKeepsStockBit = 8;

#pragma pack(push, 1)
// One map cell: the type, then three words that the cell copy fills.
struct TownCell {
  std::int32_t type;
  std::int32_t shown;
  std::int32_t extra;
  std::int32_t tile;
};
#pragma pack(pop)
static_assert(sizeof(TownCell) == 16);

struct TownRecord {
  std::int32_t id = 0;        // index + 1; 0 = empty
  std::int32_t level = 0;
  std::int32_t type = 0;
  std::int32_t extra = 0;     // 255
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t lookFlag = 0;
  std::int32_t look = 0;
  char name[21] = {};
  std::int32_t facilityBits = 0;
  std::int32_t visited = 0;
  std::int32_t secondWorld = 0;   // not in the standard edition's image
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t cellCount = 0;
  std::int32_t templateIndex = 0;
  std::int32_t buildings[TownBuildingSlots] = {};
  std::int32_t entranceX = 0;
  std::int32_t entranceY = 0;
  std::int32_t cellBytes = 0;
  std::vector<TownCell> cells;
  // The facility words at offsets 121, 125, ... 205 (word i at 121 + 4 i).
  std::int32_t facilityState[TownFacilityStateWords] = {};
};

#pragma pack(push, 1)
struct TownImageHead {
  std::int32_t id, level, type, extra, x, y, lookFlag, look;
  char name[21];
  std::int32_t facilityBits, visited;
};
struct TownImageTail {
  std::int32_t width, height, cellCount, templateIndex;
  std::int32_t buildings[TownBuildingSlots];
  std::int32_t entranceX, entranceY, cellBytes;
  std::uint32_t cellsPlaceholder;
  std::int32_t facilityState[TownFacilityStateWords];
};
struct TownRecordImageDeluxe {
  TownImageHead head;
  std::int32_t secondWorld;
  TownImageTail tail;
};
struct TownRecordImageStandard {
  TownImageHead head;
  TownImageTail tail;
};
#pragma pack(pop)

static_assert(sizeof(TownRecordImageDeluxe) == 209);
static_assert(sizeof(TownRecordImageStandard) == 205);
static_assert(offsetof(TownImageHead, type) == 8);
static_assert(offsetof(TownImageHead, x) == 16);
static_assert(offsetof(TownImageHead, lookFlag) == 24);
static_assert(offsetof(TownImageHead, look) == 28);
static_assert(offsetof(TownImageHead, name) == 32);
static_assert(offsetof(TownImageHead, facilityBits) == 53);
static_assert(offsetof(TownImageHead, visited) == 57);
static_assert(offsetof(TownRecordImageDeluxe, secondWorld) == 61);
static_assert(offsetof(TownRecordImageDeluxe, tail.width) == 65);
static_assert(offsetof(TownRecordImageDeluxe, tail.height) == 69);
static_assert(offsetof(TownRecordImageDeluxe, tail.cellCount) == 73);
static_assert(offsetof(TownRecordImageDeluxe, tail.templateIndex) == 77);
static_assert(offsetof(TownRecordImageDeluxe, tail.buildings) == 81);
static_assert(offsetof(TownRecordImageDeluxe, tail.entranceX) == 105);
static_assert(offsetof(TownRecordImageDeluxe, tail.entranceY) == 109);
static_assert(offsetof(TownRecordImageDeluxe, tail.cellBytes) == 113);
static_assert(offsetof(TownRecordImageDeluxe, tail.cellsPlaceholder) == 117);
static_assert(offsetof(TownRecordImageDeluxe, tail.facilityState) == 121);
static_assert(offsetof(TownRecordImageStandard, tail.width) == 61);
static_assert(offsetof(TownRecordImageStandard, tail.height) == 65);
static_assert(offsetof(TownRecordImageStandard, tail.cellCount) == 69);
static_assert(offsetof(TownRecordImageStandard, tail.cellsPlaceholder) == 113);

// Exactly TownRecordSize bytes of the fixed fields (the cell pointer as 0).
void WriteTownRecordImage(const TownRecord& town, std::uint8_t* out);
// Reads the fixed fields; the cells are left to the caller.
void ReadTownRecordImage(TownRecord& town, const std::uint8_t* in);
