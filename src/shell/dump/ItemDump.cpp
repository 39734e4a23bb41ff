/*
 * Prints the locks and keys, the item containers and the hashes of their encoded images.
 * Containers hold only serial numbers, so InstanceText looks each one up in the item registry and
 * then in the table that fits its kind. PrintItems lists the containers first and then uses the
 * same lists to find registered instances that none of them holds. The printers read global state
 * and write to standard output.
 */
#include "shell/dump/ItemDump.h"

#include <cstdio>
#include <string>
#include <vector>

#include "shell/dump/DumpText.h"
#include "world/gen/items/DistributeItems.h"
#include "world/gen/keys/PlaceKeys.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemImages.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/records/ScenarioHeader.h"

namespace {

// Describes one serial as a single line. The record's kind picks the table that tableNumber refers
// to; if the kind has no table here or the lookup fails, the name stays empty and the numbers are
// still printed.
std::string InstanceText(std::int32_t serial) {
  ItemInstance rec{};
  if (!FindItemInstance(serial, &rec)) return std::to_string(serial) + " (unregistered)";
  std::string name;
  if (IsEquipmentKind(rec.kind)) {
    const WeaponRecord* w = nullptr;
    if (GetWeapon(&w, rec.tableNumber)) name = DumpText(w->Name, sizeof w->Name);
  } else if (IsItemDatKind(rec.kind)) {
    const ItemRecord* i = nullptr;
    if (GetItem(&i, rec.tableNumber)) name = DumpText(i->Name, sizeof i->Name);
  } else if (rec.kind == ItemKindKey) {
    char text[21];
    GetKeyName(rec.tableNumber, text);
    name = DumpText(text, sizeof text);
  }
  char line[160];
  // Serial 12 of kind 3, table number 40, state 1, without uses and with usesLeft 0 gives 12 k3
  // #40 s1 u0- and the quoted name; the dash marks an instance that has no uses, as opposed to one
  // with none left. snprintf cuts a line that would not fit.
  std::snprintf(line, sizeof line, "%d k%d #%d s%d u%d%s \"%s\"", rec.serial, rec.kind, rec.tableNumber, rec.state,
                rec.usesLeft, rec.hasUses ? "" : "-", name.c_str());
  return line;
}

void PrintList(const char* label, const CountedItemList& list) {
  if (list.serials.empty()) return;
  std::printf("  %s (%d):", label, list.Count());
  for (std::int32_t s : list.serials) std::printf(" [%s]", InstanceText(s).c_str());
  std::printf("\n");
}

}  // namespace

void PrintKeys() {
  const KeyTable& t = g_KeyTable;
  std::printf("[keys]\n%d locks, %d keys, %d held\n", t.lockCount, t.keyCount, t.HeldCount());
  for (int i = 0; i < t.lockCount; ++i) {
    const LockRecord& l = t.locks[static_cast<std::size_t>(i)];
    std::printf("lock %d key %d dungeon %d floor %d kind %d state %d\n", l.lockId, l.keyId, l.dungeon, l.floor,
                l.lockKind, l.state);
  }
  // Keys are not filtered by their placed value, which is printed instead. The last number ties
  // the key to the item registry: it is what FindItemByKind returns for this key id.
  for (const KeyRecord& k : t.keys)
    std::printf("key %d name %d \"%s\" placed %d dungeon %d floor %d mark %d kind %d state %d serial %d\n", k.id,
                k.nameIndex, DumpText(k.name, sizeof k.name).c_str(), k.placed, k.dungeon, k.floor, k.mark,
                k.lockKind, k.state, FindItemByKind(ItemKindKey, k.id));
}

void PrintItems() {
  const ItemContainers& c = g_ItemContainers;
  std::printf("[items]\n%d instances, next serial %d\n", ItemRegistryCount(), g_ItemRegistry.nextSerial);
  // townStock is read with the index of townItems, so both must cover the same towns; likewise
  // floorLooseItems must have the dungeons and floors of floorItems.
  for (std::size_t t = 0; t < c.townItems.size(); ++t) {
    std::printf("town %zu spot %d %d\n", t, c.townItems[t].column, c.townItems[t].row);
    PrintList("treasure", c.townItems[t].list);
    PrintList("stock", c.townStock[t][0]);
    PrintList("stock 2", c.townStock[t][1]);
  }
  for (std::size_t d = 0; d < c.floorItems.size(); ++d)
    for (std::size_t f = 0; f < c.floorItems[d].size(); ++f) {
      const SpotItemList& s = c.floorItems[d][f];
      const CountedItemList& loose = c.floorLooseItems[d][f];
      // Floors with neither treasure nor loose items are left out, so a gap in the floor numbers
      // means an empty floor.
      if (s.list.serials.empty() && loose.serials.empty()) continue;
      std::printf("dungeon %zu floor %zu spot %d %d\n", d, f, s.column, s.row);
      PrintList("treasure", s.list);
      PrintList("loose", loose);
    }
  for (std::size_t b = 0; b < c.levelBandItems.size(); ++b) {
    const std::string label = "band " + std::to_string(b);
    PrintList(label.c_str(), c.levelBandItems[b]);
  }
  std::printf("registered only:");
  // One flag per serial handed out so far: with nextSerial 5 the flags cover 0 to 4. The marker
  // below ignores serials outside that range, so a stray number in a list cannot index past the
  // end.
  std::vector<bool> held(static_cast<std::size_t>(g_ItemRegistry.nextSerial), false);
  auto mark = [&](const CountedItemList& l) {
    for (std::int32_t s : l.serials)
      if (s >= 0 && static_cast<std::size_t>(s) < held.size()) held[static_cast<std::size_t>(s)] = true;
  };
  for (const auto& t : c.townItems) mark(t.list);
  for (const auto& d : c.floorItems)
    for (const auto& f : d) mark(f.list);
  for (const auto& d : c.floorLooseItems)
    for (const auto& f : d) mark(f);
  for (const auto& b : c.levelBandItems) mark(b);
  // Every container has to be marked before the scan. A new kind of container needs a line here,
  // or its items would be reported as held by nobody.
  for (const auto& p : c.townStock) {
    mark(p[0]);
    mark(p[1]);
  }
  mark(c.partyItems);
  mark(c.storedItems);
  // With nextSerial 5, lists holding 0, 2 and 3, and 4 deleted, only 1 is printed. The null
  // argument asks whether the serial is registered without fetching the record.
  for (std::size_t s = 0; s < held.size(); ++s)
    if (!held[s] && FindItemInstance(static_cast<std::int32_t>(s), nullptr))  // deleted ones are gone
      std::printf(" [%s]", InstanceText(static_cast<std::int32_t>(s)).c_str());
  std::printf("\n");
  std::printf("party bag:\n");
  PrintList("bag", c.partyItems);
}

void PrintItemHashes() {
  std::printf("[item hashes]\n");
  // The images are built before the first line is printed. The byte count beside the hash tells a
  // change of length from a change of content.
  const struct {
    const char* name;
    std::vector<std::uint8_t> image;
  } images[] = {{"part 08 keys", KeyTableImage()},      {"part 09 registry", ItemRegistryImage()},
                {"part 10 treasure", TreasureListsImage()}, {"part 11 loose", LooseListsImage()},
                {"part 12 stock", TownStockImage()},     {"part 13 bag", PartyItemsImage()},
                {"part 14 storage", StoredItemsImage()}};
  for (const auto& i : images)
    std::printf("%s %016llx (%zu bytes)\n", i.name,
                static_cast<unsigned long long>(Fnv1a(i.image.data(), i.image.size())), i.image.size());
}

// The item figure adds two separate counters; moved keys are shown apart from the key fallbacks.
void PrintItemFallbacks() {
  std::printf("[fallbacks]\nkeys %d (moved %d), items %d\n", KeyFallbackCount(), KeyMoveCount(),
              ItemFallbackCount() + DistributionFallbackCount());
}
