#pragma once
// Where an item instance lies: the containers that hold its serial. Each is
// made of counted lists of serials in insertion order; a serial is added at
// the end and removal takes the first entry holding it. The town, floor,
// band and stock containers are sized from the scenario when built; an index
// outside them is refused (Add answers -1, Begin 0) and changes nothing.

#include <array>
#include <cstdint>
#include <vector>

// A counted list: the count is the number of serials.
struct CountedItemList {
  std::vector<std::int32_t> serials;
  int Count() const { return static_cast<int>(serials.size()); }
};

// A treasure list with its spot (0, 0 until the distribution sets one).
struct SpotItemList {
  std::int32_t column = 0;
  std::int32_t row = 0;
  CountedItemList list;
};

inline constexpr int LevelBandCount = 10;  // one per town level

struct ItemContainers {
  std::vector<SpotItemList> townItems;                       // per town
  std::vector<std::vector<SpotItemList>> floorItems;         // per dungeon, per floor
  std::vector<CountedItemList> levelBandItems;               // LevelBandCount lists
  std::vector<std::vector<CountedItemList>> floorLooseItems; // per dungeon, per floor
  std::vector<std::array<CountedItemList, 2>> townStock;     // per town: store, magic house
  CountedItemList partyItems;
  CountedItemList storedItems;
};
extern ItemContainers g_ItemContainers;

// The party may carry 99 items; the storage holds 250.
inline constexpr int PartyItemCapacity = 99;
inline constexpr int StorageCapacity = 250;

// Add (returns the new count, -1 for an index outside the container).
int AddTownItem(int town, std::int32_t serial);
int AddFloorItem(int dungeon, int floor, std::int32_t serial);
int AddLevelBandItem(int band, std::int32_t serial);
int AddFloorLooseItem(int dungeon, int floor, std::int32_t serial);
int AddTownStock(int town, std::int32_t serial);
int AddTownStock2(int town, std::int32_t serial);
int AddPartyItem(std::int32_t serial);
int AddStoredItem(std::int32_t serial);

// Remove the first entry with that serial (nothing when none).
void RemoveTownItem(int town, std::int32_t serial);
void RemoveFloorItem(int dungeon, int floor, std::int32_t serial);
void RemoveLevelBandItem(int band, std::int32_t serial);
void RemoveFloorLooseItem(int dungeon, int floor, std::int32_t serial);
void RemoveTownStock(int town, std::int32_t serial);
void RemoveTownStock2(int town, std::int32_t serial);
void RemovePartyItem(std::int32_t serial);
void RemoveStoredItem(std::int32_t serial);

// Iteration: each Begin remembers its list in a cursor of its own and
// answers the count (0 for an index outside the container); the At / Next
// functions answer the serial at position n from the head, or -1 when n is
// not below the count.
int BeginTownItems(int town);
int BeginFloorItems(int dungeon, int floor);
int BeginLevelBandItems(int band);
int BeginFloorLooseItems(int dungeon, int floor);
int BeginTownStock(int town);
int BeginTownStock2(int town);
int BeginPartyItems();
int BeginStoredItems();
std::int32_t TownItemAt(int n);
std::int32_t FloorItemAt(int n);
std::int32_t NextLevelBandItem(int n);
std::int32_t NextFloorLooseItem(int n);
std::int32_t TownStockAt(int n);
std::int32_t TownStock2At(int n);
std::int32_t NextPartyItem(int n);
std::int32_t StoredItemAt(int n);
// The serial under the cursor, advancing it; -1 at the end.
std::int32_t TakeNextTownItem();
std::int32_t TakeNextTownStock();
std::int32_t TakeNextTownStock2();

// Drops the cursors of the town, floor, band and stock lists (before those
// containers are replaced).
void ForgetItemCursors();

void SetTownItemSpot(int town, int column, int row);
void SetFloorItemSpot(int dungeon, int floor, int column, int row);

// The lists themselves, or null for an index outside the container.
SpotItemList* TownItemList(int town);
SpotItemList* FloorItemList(int dungeon, int floor);
CountedItemList* LevelBandList(int band);
CountedItemList* FloorLooseList(int dungeon, int floor);
CountedItemList* TownStockList(int town, int which);

// 1 when the belongings hold a scroll or item of that item.dat row.
int PartyHasItemType(int row);

// Sized from the scenario header (towns, dungeons and their floors).
void BuildItemContainers();
void FreeItemContainers();
void ClearPartyItems();
void ClearStoredItems();
// New scenario: registry, storage, belongings cleared, containers built.
void ResetItems();
// Scenario freed: containers, storage, belongings, registry.
void FreeItems();
// Gives an item back to the goods of a random town that keeps a stock;
// an item of availability class 0 stays in no container.
void ReturnItemToPool(std::int32_t serial);

// Times a bounded search gave up and took its fallback (since ResetItems).
int ItemFallbackCount();
void CountItemFallback();
