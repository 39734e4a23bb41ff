/*
 * Holds the lists of item serials that say where each item lies: towns, dungeon floors, level
 * bands, town stocks, the party and storage. Adding, removing and reading go through small shared
 * helpers, and an index that names no list becomes a null list which those helpers accept. Reading
 * is done through one cursor per kind of list: a Begin call picks the list and returns its length,
 * then items are fetched by position or one after another. The lists for places are sized from the
 * scenario header, so that must be loaded before ResetItems or BuildItemContainers runs.
 */
#include "world/items/ItemContainers.h"

#include <algorithm>
#include <cstddef>

#include "world/common/GameRandom.h"
#include "world/items/ItemRegistry.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"

ItemContainers g_ItemContainers;

namespace {

// Counts items for which no stocking town was found. ResetItems sets it back to 0; FreeItems
// leaves it.
int g_fallbacks = 0;

// The town facility bit of a town that keeps a stock (a general store).

// One cursor per iterable list.
struct Cursor {
  // Points into the containers and owns nothing, so it must be dropped before its list goes away.
  const CountedItemList* list = nullptr;
  int position = 0;

  int Begin(const CountedItemList* l) {
    list = l;
    position = 0;
    return l != nullptr ? l->Count() : 0;
  }
  // Reads by position without moving the cursor. With no list chosen, or a position outside it,
  // the result is NoItem.
  std::int32_t At(int n) const {
    if (list == nullptr || n < 0 || n >= list->Count()) return NoItem;
    return list->serials[static_cast<std::size_t>(n)];
  }
  // The position moves only when an item was returned, so calls at the end keep giving NoItem.
  // Removing an item during such a walk shifts the rest: from 10, 11, 12, taking and removing 10
  // makes the next call return 12.
  std::int32_t TakeNext() {
    const std::int32_t s = At(position);
    if (s != NoItem) ++position;
    return s;
  }
};

// Walks over different kinds are independent, but two walks of the same kind share a cursor:
// beginning a second town's items ends the first town's walk.
Cursor g_townItems, g_floorItems, g_bandItems, g_looseItems, g_stock, g_stock2, g_party, g_stored;

// The sign is tested first, because a negative index would turn into a huge unsigned one.
bool InRange(int i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; }

// Returns the new length, not the position, so the first item added gives 1; -1 means there is no
// such list. Duplicates are not looked for.
int Add(CountedItemList* list, std::int32_t serial) {
  if (list == nullptr) return -1;
  list->serials.push_back(serial);
  return list->Count();
}

// Removes the first match only and keeps the order of the rest. A serial that is not in the list
// changes nothing.
void Remove(CountedItemList* list, std::int32_t serial) {
  if (list == nullptr) return;
  auto it = std::find(list->serials.begin(), list->serials.end(), serial);
  if (it != list->serials.end()) list->serials.erase(it);
}

// Passes null through, so the callers below need no check of their own for a bad town or floor.
CountedItemList* ListOf(SpotItemList* spot) { return spot != nullptr ? &spot->list : nullptr; }

bool KeepsStock(const TownRecord& town) { return (town.facilityBits & TownKeepsStockBit) != 0; }

}  // namespace

// The pointer returned here, like those of the lookups below, lasts only until the containers are
// built again or freed.
SpotItemList* TownItemList(int town) {
  auto& v = g_ItemContainers.townItems;
  return InRange(town, v.size()) ? &v[static_cast<std::size_t>(town)] : nullptr;
}

SpotItemList* FloorItemList(int dungeon, int floor) {
  auto& v = g_ItemContainers.floorItems;
  if (!InRange(dungeon, v.size())) return nullptr;
  auto& floors = v[static_cast<std::size_t>(dungeon)];
  return InRange(floor, floors.size()) ? &floors[static_cast<std::size_t>(floor)] : nullptr;
}

CountedItemList* LevelBandList(int band) {
  auto& v = g_ItemContainers.levelBandItems;
  return InRange(band, v.size()) ? &v[static_cast<std::size_t>(band)] : nullptr;
}

CountedItemList* FloorLooseList(int dungeon, int floor) {
  auto& v = g_ItemContainers.floorLooseItems;
  if (!InRange(dungeon, v.size())) return nullptr;
  auto& floors = v[static_cast<std::size_t>(dungeon)];
  return InRange(floor, floors.size()) ? &floors[static_cast<std::size_t>(floor)] : nullptr;
}

// Each town has two stock lists: `which` is 0 for the first and 1 for the second.
CountedItemList* TownStockList(int town, int which) {
  auto& v = g_ItemContainers.townStock;
  if (!InRange(town, v.size()) || which < 0 || which > 1) return nullptr;
  return &v[static_cast<std::size_t>(town)][static_cast<std::size_t>(which)];
}

int AddTownItem(int town, std::int32_t serial) { return Add(ListOf(TownItemList(town)), serial); }
int AddFloorItem(int dungeon, int floor, std::int32_t serial) {
  return Add(ListOf(FloorItemList(dungeon, floor)), serial);
}
int AddLevelBandItem(int band, std::int32_t serial) { return Add(LevelBandList(band), serial); }
int AddFloorLooseItem(int dungeon, int floor, std::int32_t serial) {
  return Add(FloorLooseList(dungeon, floor), serial);
}
int AddTownStock(int town, std::int32_t serial) { return Add(TownStockList(town, 0), serial); }
int AddTownStock2(int town, std::int32_t serial) { return Add(TownStockList(town, 1), serial); }
int AddPartyItem(std::int32_t serial) { return Add(&g_ItemContainers.partyItems, serial); }
int AddStoredItem(std::int32_t serial) { return Add(&g_ItemContainers.storedItems, serial); }

void RemoveTownItem(int town, std::int32_t serial) { Remove(ListOf(TownItemList(town)), serial); }
void RemoveFloorItem(int dungeon, int floor, std::int32_t serial) {
  Remove(ListOf(FloorItemList(dungeon, floor)), serial);
}
void RemoveLevelBandItem(int band, std::int32_t serial) { Remove(LevelBandList(band), serial); }
void RemoveFloorLooseItem(int dungeon, int floor, std::int32_t serial) {
  Remove(FloorLooseList(dungeon, floor), serial);
}
void RemoveTownStock(int town, std::int32_t serial) { Remove(TownStockList(town, 0), serial); }
void RemoveTownStock2(int town, std::int32_t serial) { Remove(TownStockList(town, 1), serial); }
void RemovePartyItem(std::int32_t serial) { Remove(&g_ItemContainers.partyItems, serial); }
void RemoveStoredItem(std::int32_t serial) { Remove(&g_ItemContainers.storedItems, serial); }

// An index without a list gives 0 and leaves the cursor without one, so later reads return NoItem
// instead of items from the previous walk.
int BeginTownItems(int town) { return g_townItems.Begin(ListOf(TownItemList(town))); }
int BeginFloorItems(int dungeon, int floor) { return g_floorItems.Begin(ListOf(FloorItemList(dungeon, floor))); }
int BeginLevelBandItems(int band) { return g_bandItems.Begin(LevelBandList(band)); }
int BeginFloorLooseItems(int dungeon, int floor) { return g_looseItems.Begin(FloorLooseList(dungeon, floor)); }
int BeginTownStock(int town) { return g_stock.Begin(TownStockList(town, 0)); }
int BeginTownStock2(int town) { return g_stock2.Begin(TownStockList(town, 1)); }
int BeginPartyItems() { return g_party.Begin(&g_ItemContainers.partyItems); }
int BeginStoredItems() { return g_stored.Begin(&g_ItemContainers.storedItems); }

std::int32_t TownItemAt(int n) { return g_townItems.At(n); }
std::int32_t FloorItemAt(int n) { return g_floorItems.At(n); }
// Despite the name this does not advance: it returns item n of the chosen band, and the same n
// gives the same item while the list is unchanged.
std::int32_t NextLevelBandItem(int n) { return g_bandItems.At(n); }
std::int32_t NextFloorLooseItem(int n) { return g_looseItems.At(n); }
std::int32_t TownStockAt(int n) { return g_stock.At(n); }
std::int32_t TownStock2At(int n) { return g_stock2.At(n); }
std::int32_t NextPartyItem(int n) { return g_party.At(n); }
std::int32_t StoredItemAt(int n) { return g_stored.At(n); }
// Shares its cursor with TownItemAt, but reads by position do not disturb the sequence.
std::int32_t TakeNextTownItem() { return g_townItems.TakeNext(); }
std::int32_t TakeNextTownStock() { return g_stock.TakeNext(); }
std::int32_t TakeNextTownStock2() { return g_stock2.TakeNext(); }

void SetTownItemSpot(int town, int column, int row) {
  if (SpotItemList* s = TownItemList(town)) {
    s->column = column;
    s->row = row;
  }
}

void SetFloorItemSpot(int dungeon, int floor, int column, int row) {
  if (SpotItemList* s = FloorItemList(dungeon, floor)) {
    s->column = column;
    s->row = row;
  }
}

int PartyHasItemType(int row) {
  for (std::int32_t serial : g_ItemContainers.partyItems.serials) {
    const int kind = ItemSlotKind(serial);
    // Table numbers count only for kinds that IsItemDatKind accepts; an item of another kind with
    // the same number is passed over.
    if (IsItemDatKind(kind) && ItemTableNumber(serial) == row) return 1;
  }
  return 0;
}

// The party and storage cursors are left out because their lists are direct members of the global
// containers and keep their address when the place lists are rebuilt.
void ForgetItemCursors() {
  for (Cursor* c : {&g_townItems, &g_floorItems, &g_bandItems, &g_looseItems, &g_stock, &g_stock2})
    c->Begin(nullptr);
}

// Old lists are freed first, so every list built here starts empty. Party and stored items are not
// touched.
void BuildItemContainers() {
  FreeItemContainers();
  const ScenarioHeader& h = g_ScenarioHeader;
  ItemContainers& c = g_ItemContainers;
  // A negative count in the header becomes 0 before the conversion to an unsigned size.
  const std::size_t towns = static_cast<std::size_t>(std::max(0, h.townCount));
  c.townItems.resize(towns);
  c.townStock.resize(towns);
  c.levelBandItems.resize(LevelBandCount);
  // The header's count is limited to the dungeon entries present: a count of 12 with 10 entries
  // builds 10. Floors are limited the same way below.
  const std::size_t dungeons = std::min(static_cast<std::size_t>(std::max(0, h.dungeonCount)), h.dungeons.size());
  c.floorItems.resize(dungeons);
  c.floorLooseItems.resize(dungeons);
  for (std::size_t d = 0; d < dungeons; ++d) {
    const std::size_t floors = std::min(static_cast<std::size_t>(std::max(0, h.dungeons[d].floorCount)),
                                        h.dungeons[d].floors.size());
    c.floorItems[d].resize(floors);
    c.floorLooseItems[d].resize(floors);
  }
}

void FreeItemContainers() {
  ItemContainers& c = g_ItemContainers;
  c.townItems.clear();
  c.floorItems.clear();
  c.levelBandItems.clear();
  c.floorLooseItems.clear();
  c.townStock.clear();
  // The cursors may still point into the vectors just cleared, so they are reset in the same step.
  ForgetItemCursors();
}

void ClearPartyItems() {
  g_ItemContainers.partyItems.serials.clear();
  // Ends a walk in progress; BeginPartyItems must be called before reading again, even after new
  // items are added.
  g_party.Begin(nullptr);
}

void ClearStoredItems() {
  g_ItemContainers.storedItems.serials.clear();
  g_stored.Begin(nullptr);
}

// The registry and all lists are emptied together, since the lists hold only serials and the item
// data is looked up by serial. The place lists are then rebuilt empty.
void ResetItems() {
  ClearItemRegistry();
  ClearStoredItems();
  ClearPartyItems();
  BuildItemContainers();
  g_fallbacks = 0;
}

// Afterwards there are no place lists, so adding a town or floor item returns -1 until
// BuildItemContainers runs; party and storage lists still accept items.
void FreeItems() {
  FreeItemContainers();
  ClearStoredItems();
  ClearPartyItems();
  ClearItemRegistry();
}

// Puts an item into the first stock list of a random town that keeps a stock. It does not take the
// item out of the list it was in.
void ReturnItemToPool(std::int32_t serial) {
  const int availability = ItemAvailabilityClass(serial);
  if (availability <= 0) return;  // class 0 (or no row): kept by no container
  const auto& towns = g_ScenarioHeader.towns;
  const int count = std::min(g_ScenarioHeader.townCount, static_cast<int>(towns.size()));
  const auto anyStock = [&] {
    for (int t = 0; t < count; ++t)
      if (KeepsStock(towns[static_cast<std::size_t>(t)])) return true;
    return false;
  };
  // Without this check the draw below would divide by zero when there are no towns, or never end
  // when none keeps a stock. The item then enters no list and is only counted.
  if (count <= 0 || !anyStock()) {
    CountItemFallback();
    return;
  }
  // Draw towns until one keeps a stock; one exists, so this ends.
  int town;
  // Redrawing gives the stocking towns equal chances: if 2 of 5 towns keep a stock, each of the
  // two gets about half of the items.
  do {
    town = Random() % count;
  } while (!KeepsStock(towns[static_cast<std::size_t>(town)]));
  AddTownStock(town, serial);
}

int ItemFallbackCount() { return g_fallbacks; }
void CountItemFallback() { ++g_fallbacks; }
