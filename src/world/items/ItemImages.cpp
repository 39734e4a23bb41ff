/*
 * Turns the item registry and the item containers into flat byte buffers and back. Small list
 * writers and readers are combined into one pair of functions per save part, both sides walking
 * the same order. The readers parse into local objects and move them over the globals only once
 * the last byte is accounted for. The registry has to be read before the lists, because each
 * serial in a list is checked against the registry's next serial.
 */
#include "world/items/ItemImages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/ByteCursor.h"

namespace {

void WriteList(ByteWriter& w, const CountedItemList& list) {
  w.I32(list.Count());
  for (std::int32_t s : list.serials) w.I32(s);
}

void WriteSpotList(ByteWriter& w, const SpotItemList& spot) {
  w.I32(spot.column);
  w.I32(spot.row);
  WriteList(w, spot.list);
}

// The 4 is the size of one serial, so the count is checked against the bytes left before the
// resize. With nextSerial at 10, serials 0 to 9 pass and 10 fails the image; with an empty
// registry only empty lists pass. A failure can leave the list half filled, so callers read into a
// temporary.
bool ReadList(ByteReader& r, CountedItemList& list) {
  std::int32_t n;
  if (!r.Count(n, 4)) return false;
  list.serials.resize(static_cast<std::size_t>(n));
  for (std::int32_t& s : list.serials) {
    if (!r.I32(s)) return false;
    if (s < 0 || s >= g_ItemRegistry.nextSerial) return r.Fail();
  }
  return true;
}

bool ReadSpotList(ByteReader& r, SpotItemList& spot) {
  return r.I32(spot.column) && r.I32(spot.row) && ReadList(r, spot.list);
}

// Stops at the first entry that fails. The caller must have checked n already, since it sizes the
// vector.
template <class Entry, class ReadEntry>
bool ReadArray(ByteReader& r, std::vector<Entry>& out, std::int32_t n, ReadEntry readEntry) {
  out.resize(static_cast<std::size_t>(n));
  for (Entry& e : out)
    if (!readEntry(r, e)) return false;
  return true;
}

// A dungeon's floors: the floor count, then one entry per floor.
template <class Entry, class ReadEntry>
bool ReadFloors(ByteReader& r, std::vector<Entry>& floors, std::size_t minEntryBytes, ReadEntry readEntry) {
  std::int32_t f;
  return r.Count(f, minEntryBytes) && ReadArray(r, floors, f, readEntry);
}

}  // namespace

// Deleted instances are written too, as they keep their place and serial; leaving one out would
// shift the later records and the reader would refuse them. Three records make 4 + 3 * 13 = 43
// bytes.
std::vector<std::uint8_t> ItemRegistryImage() {
  ByteWriter w;
  const ItemRegistry& reg = g_ItemRegistry;
  const std::int32_t n = std::min<std::int32_t>(reg.nextSerial, static_cast<std::int32_t>(reg.records.size()));
  w.I32(n);
  for (std::int32_t i = 0; i < n; ++i) w.Raw(&reg.records[static_cast<std::size_t>(i)], ItemInstanceSize);
  return std::move(w.Bytes());
}

int ReadItemRegistryImage(const std::uint8_t* in, std::size_t size) {
  ByteReader r(in, size);
  std::int32_t n;
  if (!r.Count(n, ItemInstanceSize)) return 0;
  std::vector<ItemInstance> records(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    ItemInstance& rec = records[static_cast<std::size_t>(i)];
    if (!r.Raw(&rec, ItemInstanceSize) || rec.serial != i) return 0;
  }
  if (!r.AtEnd()) return 0;
  ClearItemRegistry();
  for (const ItemInstance& rec : records) AppendInstanceCopy(rec);
  // Appending does not move nextSerial. Left at 0, the next created item would take serial 0 a
  // second time; set to n, its serial equals its position.
  g_ItemRegistry.nextSerial = n;
  return 1;
}

std::vector<std::uint8_t> TreasureListsImage() {
  ByteWriter w;
  const ItemContainers& c = g_ItemContainers;
  w.I32(static_cast<std::int32_t>(c.townItems.size()));
  w.I32(static_cast<std::int32_t>(c.floorItems.size()));
  for (const SpotItemList& t : c.townItems) WriteSpotList(w, t);
  for (const auto& floors : c.floorItems) {
    w.I32(static_cast<std::int32_t>(floors.size()));
    for (const SpotItemList& f : floors) WriteSpotList(w, f);
  }
  return std::move(w.Bytes());
}

int ReadTreasureListsImage(const std::uint8_t* in, std::size_t size) {
  ByteReader r(in, size);
  std::int32_t towns, dungeons;
  // These are the smallest possible entries: a town list is column, row and count (12 bytes) even
  // when empty, a dungeon at least its floor count (4 bytes).
  if (!r.Count(towns, 12) || !r.Count(dungeons, 4)) return 0;
  std::vector<SpotItemList> townItems;
  std::vector<std::vector<SpotItemList>> floorItems;
  if (!ReadArray(r, townItems, towns, ReadSpotList)) return 0;
  if (!ReadArray(r, floorItems, dungeons, [](ByteReader& rr, std::vector<SpotItemList>& floors) {
        return ReadFloors(rr, floors, 12, ReadSpotList);
      }) ||
      !r.AtEnd())
    return 0;
  // Cursors may still refer to lists inside the vectors about to be replaced, so they go first.
  // The band, loose and stock cursors are dropped as well, so a walk over those has to begin
  // again.
  ForgetItemCursors();
  g_ItemContainers.townItems = std::move(townItems);
  g_ItemContainers.floorItems = std::move(floorItems);
  return 1;
}

std::vector<std::uint8_t> LooseListsImage() {
  ByteWriter w;
  const ItemContainers& c = g_ItemContainers;
  w.I32(static_cast<std::int32_t>(c.levelBandItems.size()));
  w.I32(static_cast<std::int32_t>(c.floorLooseItems.size()));
  for (const CountedItemList& b : c.levelBandItems) WriteList(w, b);
  for (const auto& floors : c.floorLooseItems) {
    w.I32(static_cast<std::int32_t>(floors.size()));
    for (const CountedItemList& f : floors) WriteList(w, f);
  }
  return std::move(w.Bytes());
}

int ReadLooseListsImage(const std::uint8_t* in, std::size_t size) {
  ByteReader r(in, size);
  std::int32_t bands, dungeons;
  if (!r.Count(bands, 4) || !r.Count(dungeons, 4)) return 0;
  std::vector<CountedItemList> bandItems;
  std::vector<std::vector<CountedItemList>> looseItems;
  if (!ReadArray(r, bandItems, bands, ReadList)) return 0;
  if (!ReadArray(r, looseItems, dungeons, [](ByteReader& rr, std::vector<CountedItemList>& floors) {
        return ReadFloors(rr, floors, 4, ReadList);
      }) ||
      !r.AtEnd())
    return 0;
  ForgetItemCursors();
  g_ItemContainers.levelBandItems = std::move(bandItems);
  g_ItemContainers.floorLooseItems = std::move(looseItems);
  return 1;
}

std::vector<std::uint8_t> TownStockImage() {
  ByteWriter w;
  w.I32(static_cast<std::int32_t>(g_ItemContainers.townStock.size()));
  for (const auto& pair : g_ItemContainers.townStock) {
    WriteList(w, pair[0]);
    WriteList(w, pair[1]);
  }
  return std::move(w.Bytes());
}

int ReadTownStockImage(const std::uint8_t* in, std::size_t size) {
  ByteReader r(in, size);
  std::int32_t towns;
  // Two empty lists are two counts of 4 bytes, so a town takes at least 8.
  if (!r.Count(towns, 8)) return 0;
  std::vector<std::array<CountedItemList, 2>> stock;
  if (!ReadArray(r, stock, towns, [](ByteReader& rr, std::array<CountedItemList, 2>& pair) {
        return ReadList(rr, pair[0]) && ReadList(rr, pair[1]);
      }) ||
      !r.AtEnd())
    return 0;
  ForgetItemCursors();
  g_ItemContainers.townStock = std::move(stock);
  return 1;
}

namespace {
std::vector<std::uint8_t> ListImage(const CountedItemList& list) {
  ByteWriter w;
  WriteList(w, list);
  return std::move(w.Bytes());
}
// Only the contents of the list are replaced. The list object stays where it is, so a pointer to
// it remains good without ForgetItemCursors.
int ReadListImage(CountedItemList& into, const std::uint8_t* in, std::size_t size) {
  ByteReader r(in, size);
  CountedItemList list;
  if (!ReadList(r, list) || !r.AtEnd()) return 0;
  into = std::move(list);
  return 1;
}
}  // namespace

std::vector<std::uint8_t> PartyItemsImage() { return ListImage(g_ItemContainers.partyItems); }
int ReadPartyItemsImage(const std::uint8_t* in, std::size_t size) {
  return ReadListImage(g_ItemContainers.partyItems, in, size);
}
std::vector<std::uint8_t> StoredItemsImage() { return ListImage(g_ItemContainers.storedItems); }
int ReadStoredItemsImage(const std::uint8_t* in, std::size_t size) {
  return ReadListImage(g_ItemContainers.storedItems, in, size);
}
