/*
 * Stores item instances in one global list and answers questions about them by serial. Queries and
 * changes by serial go through Lookup, which hides deleted records, so each function only has to
 * choose its answer for a missing item. Records come from CreateItemInstance or, when a save is
 * read, from AppendInstanceCopy; both clear the dense flag as soon as serial and position
 * disagree. Deletion blanks a record in place.
 */
#include "world/items/ItemRegistry.h"

#include "edition/Edition.h"

ItemRegistry g_ItemRegistry;

namespace {

// The kind of a deleted instance's record.
constexpr std::uint8_t DeletedKind = 0;

// With dense set, the serial is the index; otherwise the records are scanned from the oldest on.
// The pointer stays good when records are appended, as push_back on a deque keeps references
// valid, but not after ClearItemRegistry.
ItemInstance* Lookup(std::int32_t serial) {
  ItemRegistry& r = g_ItemRegistry;
  if (serial < 0) return nullptr;
  ItemInstance* found = nullptr;
  if (r.dense) {
    if (static_cast<std::size_t>(serial) < r.records.size()) found = &r.records[static_cast<std::size_t>(serial)];
  } else {
    for (ItemInstance& rec : r.records)
      if (rec.serial == serial) {
        found = &rec;
        break;
      }
  }
  return found != nullptr && found->kind != DeletedKind ? found : nullptr;
}

}  // namespace

std::int32_t CreateItemInstance(int kind, int tableNumber, int state, int uses) {
  ItemRegistry& r = g_ItemRegistry;
  ItemInstance rec{};
  rec.serial = r.nextSerial;
  rec.kind = static_cast<std::uint8_t>(kind);
  rec.tableNumber = static_cast<std::uint16_t>(tableNumber);
  rec.state = static_cast<std::uint8_t>(state);
  rec.hasUses = uses != 0 ? 1 : 0;
  rec.usesLeft = static_cast<std::uint8_t>(uses);
  // Once lost, dense stays false until the registry is cleared. With 5 records and nextSerial 7,
  // the new record sits at index 5 and an index lookup for 7 would miss it.
  if (static_cast<std::size_t>(rec.serial) != r.records.size()) r.dense = false;
  r.records.push_back(rec);
  ++r.nextSerial;
  return rec.serial;
}

int FindItemInstance(std::int32_t serial, ItemInstance* out) {
  const ItemInstance* rec = Lookup(serial);
  if (rec == nullptr) return 0;
  if (out != nullptr) *out = *rec;
  return 1;
}

std::int32_t FindItemByKind(int kind, int tableNumber) {
  // Compares the stored kind, not the one ItemSlotKind derives. The first test keeps a search for
  // kind 0 from finding deleted records.
  for (const ItemInstance& rec : g_ItemRegistry.records)
    if (rec.kind != DeletedKind && rec.kind == kind && rec.tableNumber == tableNumber) return rec.serial;
  return NoItem;
}

void DeleteItemInstance(std::int32_t serial) {
  ItemInstance* rec = Lookup(serial);
  if (rec == nullptr) return;
  *rec = ItemInstance{};
  rec->serial = serial;
  rec->kind = DeletedKind;
  rec->tableNumber = 0xffff;
}

void ClearItemRegistry() {
  g_ItemRegistry.records.clear();
  g_ItemRegistry.nextSerial = 0;
  g_ItemRegistry.dense = true;
}

// Leaves nextSerial alone; the caller sets it once the records are in.
void AppendInstanceCopy(const ItemInstance& record) {
  ItemRegistry& r = g_ItemRegistry;
  if (record.serial < 0 || static_cast<std::size_t>(record.serial) != r.records.size()) r.dense = false;
  r.records.push_back(record);
}

int ItemRegistryCount() { return static_cast<int>(g_ItemRegistry.records.size()); }

int ItemSlotKind(std::int32_t serial) {
  const ItemInstance* rec = Lookup(serial);
  if (rec == nullptr) return ItemKindNone;
  // In this edition the weapon row's class overrides the stored kind: a record stored as kind 1
  // whose row has class 21 answers 3. Classes below 4 or above 22, or a missing row, leave the
  // stored kind.
  if constexpr (IsDeluxe) {
    if (IsEquipmentKind(rec->kind)) {
      const WeaponRecord* row = nullptr;
      if (!GetWeapon(&row, rec->tableNumber)) return rec->kind;
      if (row->Class == 20) return ItemKindClass20;
      if (row->Class == 21) return ItemKindClass21;
      if (row->Class == 22) return ItemKindClass22;
      if (row->Class >= 4 && row->Class <= 19) return ItemKindWeapon;
    }
  }
  return rec->kind;
}

int ItemTableNumber(std::int32_t serial) {
  const ItemInstance* rec = Lookup(serial);
  return rec != nullptr ? rec->tableNumber : 0xffff;
}

// The kind is not looked at: the table number is used as an item row whatever the instance is, so
// check the kind first. out must not be null.
int GetInstanceItem(std::int32_t serial, const ItemRecord** out) {
  *out = nullptr;
  const ItemInstance* rec = Lookup(serial);
  return rec != nullptr ? GetItem(out, rec->tableNumber) : 0;
}

int GetInstanceWeapon(std::int32_t serial, const WeaponRecord** out) {
  *out = nullptr;
  const ItemInstance* rec = Lookup(serial);
  return rec != nullptr ? GetWeapon(out, rec->tableNumber) : 0;
}

int ItemState(std::int32_t serial) {
  const ItemInstance* rec = Lookup(serial);
  return rec != nullptr ? rec->state : 0xff;
}

void SetItemState(std::int32_t serial, int state) {
  if (ItemInstance* rec = Lookup(serial)) rec->state = static_cast<std::uint8_t>(state);
}

int ItemIsActive(std::int32_t serial) {
  const ItemInstance* rec = Lookup(serial);
  return rec != nullptr && rec->state != ItemStateUsedUp ? 1 : 0;
}

int ItemHasUses(std::int32_t serial) {
  const ItemInstance* rec = Lookup(serial);
  return rec != nullptr ? rec->hasUses : 0;
}

int ItemUsesLeft(std::int32_t serial) {
  const ItemInstance* rec = Lookup(serial);
  return rec != nullptr ? rec->usesLeft : 0xff;
}

int ItemUsable(std::int32_t serial) {
  const ItemInstance* rec = Lookup(serial);
  return rec != nullptr && rec->hasUses != 0 && rec->usesLeft == 0 ? 0 : 1;
}

// An item created without uses never runs out and answers 1. With 2 left, the first call leaves 1
// and answers 1, the second leaves 0 and answers 0; a further call stays at 0 instead of wrapping
// to 255.
int SpendItemUse(std::int32_t serial) {
  ItemInstance* rec = Lookup(serial);
  if (rec == nullptr || rec->hasUses == 0) return 1;
  if (rec->usesLeft > 0) --rec->usesLeft;
  if (rec->usesLeft == 0) {
    rec->state = ItemStateUsedUp;
    return 0;
  }
  return 1;
}

int UnsealScroll(std::int32_t serial) {
  ItemInstance* rec = Lookup(serial);
  if (rec == nullptr) return 0;
  if (rec->state == ItemStateSealed) rec->state = ItemStateReady;
  return 1;
}

int ItemAvailabilityClass(std::int32_t serial) {
  const ItemInstance* rec = Lookup(serial);
  if (rec == nullptr) return -1;
  if (IsEquipmentKind(ItemSlotKind(serial))) {
    const WeaponRecord* row = nullptr;
    return GetWeapon(&row, rec->tableNumber) ? row->Availability : -1;
  }
  const ItemRecord* row = nullptr;
  return GetItem(&row, rec->tableNumber) ? row->Availability : -1;
}
