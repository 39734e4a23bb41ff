#pragma once
// The item table: 400 rows of "item.dat" (168 bytes each) describing the
// scrolls, potions and every other usable or story item. The row layout is
// the file's, byte for byte (little-endian); nothing writes a row after
// loading.
//
// This header holds no edition-dependent value: the sample-data tool writes
// the file from the same record.

#include <bit>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ItemRecord {
  std::uint16_t RowNumber;        // equals the row's position
  char Name[19];                  // zero-terminated Shift-JIS
  std::uint8_t Level;             // 1-20
  std::uint8_t EffectKind;
  std::uint8_t PlaceOfUse;        // 0 anywhere, 1-6 see ItemUsableInPlace
  std::uint8_t UseVerb;           // 1-9
  std::uint8_t TargetClass;       // 2 a whole group
  std::uint8_t TargetValue;
  std::uint8_t CostKind;          // 0 none, 1 magic points, 2 hit points
  std::uint8_t CostAmount;
  std::uint8_t EffectParam;
  std::uint8_t EffectPower;
  std::uint32_t Price;
  std::uint8_t ListFlag;          // only rows with 0 are listed
  std::uint8_t Availability;      // 0 ordinary goods, 1 and 2 rare pieces
  std::uint8_t UseRestriction;    // 1 party slot 0 only, 2 not from the belongings
  std::uint8_t Uses;              // uses of a new instance, 0 unlimited
  std::uint8_t ScrollFlag;        // 1 a scroll, else an item
  std::uint8_t Duration;          // 0-4: how long the effect lasts (detail panel)
  std::uint8_t Unread41[5];
  std::uint8_t EffectParam46;
  char Description[121];          // zero-terminated Shift-JIS, shown in the detail panel
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "table records are read as stored");
static_assert(sizeof(ItemRecord) == 168);
static_assert(offsetof(ItemRecord, Name) == 2);
static_assert(offsetof(ItemRecord, Level) == 21);
static_assert(offsetof(ItemRecord, EffectKind) == 22);
static_assert(offsetof(ItemRecord, PlaceOfUse) == 23);
static_assert(offsetof(ItemRecord, UseVerb) == 24);
static_assert(offsetof(ItemRecord, TargetClass) == 25);
static_assert(offsetof(ItemRecord, TargetValue) == 26);
static_assert(offsetof(ItemRecord, CostKind) == 27);
static_assert(offsetof(ItemRecord, CostAmount) == 28);
static_assert(offsetof(ItemRecord, EffectParam) == 29);
static_assert(offsetof(ItemRecord, EffectPower) == 30);
static_assert(offsetof(ItemRecord, Price) == 31);
static_assert(offsetof(ItemRecord, ListFlag) == 35);
static_assert(offsetof(ItemRecord, Availability) == 36);
static_assert(offsetof(ItemRecord, UseRestriction) == 37);
static_assert(offsetof(ItemRecord, Uses) == 38);
static_assert(offsetof(ItemRecord, ScrollFlag) == 39);
static_assert(offsetof(ItemRecord, Duration) == 40);
static_assert(offsetof(ItemRecord, EffectParam46) == 46);
static_assert(offsetof(ItemRecord, Description) == 47);

inline constexpr int ItemCount = 400;
inline constexpr const char* ItemFile = "item.dat";

// The loaded item table: its row count and the rows.
struct ItemTableRef {
  std::int32_t Count;
  ItemRecord* Rows;
};
extern ItemTableRef Items;

// Allocates count zeroed rows into the table (freeing what it held).
void AllocItemTable(ItemTableRef* table, int count);
// Reads count rows of "item.dat" from row `firstRow` into the table. 1 only
// when exactly count x 168 bytes were read; otherwise the rows stay zeroed.
int ReadItems(ItemTableRef* table, int count, int firstRow);
void FreeItemTable(ItemTableRef* table);
// Stores the address of row `number` (an unsigned 16-bit value) in *out and
// returns 1; a number that is not a row of the table stores null and
// returns 0.
int GetItem(const ItemRecord** out, int number);
