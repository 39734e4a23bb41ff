/*
 * Decides what goods cost, carries out a purchase or a sale, and tells when the store is open.
 * Purchase makes its checks first, then takes the serial out of the stock that belongs to the
 * mode, hands that same instance to the belongings or a party slot, and charges the gold at the
 * end. The stock lists, the belongings and the gold are shared global state, so a refusal has to
 * return before the stock is touched.
 */
#include "town/store/StoreRules.h"

#include <algorithm>

#include "camp/equip/EquipOps.h"
#include "world/state/SceneWords.h"
#include "event/script/ScriptValues.h"
#include "world/records/GameHeader.h"
#include "ui/items/ItemUseTests.h"
#include "ui/lists/ListRows.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"

namespace {

ListEntry EntryOfSerial(std::int32_t serial) {
  const int kind = ItemSlotKind(serial);
  return {serial, static_cast<std::int16_t>(IsEquipmentKind(kind) ? RowKindEquipment : RowKindItem),
          static_cast<std::int16_t>(ItemTableNumber(serial))};
}

// A fresh instance like the one given (kind, table number, state, uses).
std::int32_t CopyOf(std::int32_t serial) {
  ItemInstance inst{};
  // A serial without an instance yields NoItem, which the callers test before they add the copy
  // anywhere.
  if (FindItemInstance(serial, &inst) == 0) return NoItem;
  return CreateItemInstance(inst.kind, inst.tableNumber, inst.state, inst.hasUses != 0 ? inst.usesLeft : 0);
}

// The buyer gets the original serial and the shelf gets the copy. The copy is read after the
// serial has left the list, so this relies on the removal leaving the instance itself in the
// registry.
void TakeFromStock(int mode, std::int32_t serial) {
  const int town = CurrentTownIndex();
  switch (mode) {
    case GoodsStorage: RemoveStoredItem(serial); return;
    case GoodsMagicHouse:
      RemoveTownStock2(town, serial);
      if (!IsRestockable(serial)) {
        const std::int32_t copy = CopyOf(serial);
        if (copy != NoItem) AddTownStock2(town, copy);
      }
      return;
    default:
      RemoveTownStock(town, serial);
      if (!IsRestockable(serial)) {
        const std::int32_t copy = CopyOf(serial);
        if (copy != NoItem) AddTownStock(town, copy);
      }
      return;
  }
}

}  // namespace

int StoreOpenStateForPart(int partOfDay) {
  switch (partOfDay) {
    case 0:
    case 1: return 1;
    case 2: return 2;
    default: return 0;
  }
}

int StorePartOfDay() { return static_cast<int>(g_GameHeader.clock % UnitsPerDay) / UnitsPerPartOfDay; }

int StoreOpenState(int) { return StoreOpenStateForPart(StorePartOfDay()); }

int GoodsPriceMode(int mode) { return mode == GoodsStorage ? PriceModeHundredth : PriceModeSelling; }

std::int64_t GoodsPrice(int mode, const ListEntry& entry) {
  if (IsEmptyEntry(entry)) return 0;
  return std::max<long long>(ShownPrice(entry.kind, entry.id, GoodsPriceMode(mode)), 0);
}

std::int64_t SellPrice(std::int32_t serial) {
  const ListEntry e = EntryOfSerial(serial);
  return std::max<long long>(ShownPrice(e.kind, e.id, PriceModeShopPays), 1);
}

int IsRestockable(std::int32_t serial) { return HasAvailabilityClass(EntryOfSerial(serial)); }

int PiecesOf(const ListEntry& entry) { return entry.kind == RowKindBundle ? PiecesPerBundle : 1; }

int ArmamentSlotForKind(int slotKind) {
  switch (slotKind) {
    case ItemKindClass20: return 2;
    case ItemKindClass21: return 3;
    case ItemKindClass22: return 4;
    default: return 0;
  }
}

PurchaseResult Purchase(int mode, int group, const ListEntry& entry, int holder, int slot) {
  const std::int32_t serial = entry.serial;
  if (ItemSlotKind(serial) == ItemKindNone) return PurchaseResult::NoSuchItem;
  const std::int64_t price = GoodsPrice(mode, entry);
  if (g_PartyRecord.gold < price) return PurchaseResult::NotEnoughGold;
  if (holder == HolderBelongings) {
    const int pieces = PiecesOf(entry);
    // A bundle must fit whole: with room for nine pieces a bundle of ten is refused.
    if (g_ItemContainers.partyItems.Count() + pieces > PartyItemCapacity) return PurchaseResult::BelongingsFull;
    TakeFromStock(mode, serial);
    AddPartyItem(serial);
    // Starts at 1 because the original is the first piece, so a bundle adds nine copies.
    for (int i = 1; i < pieces; ++i) {
      const std::int32_t copy = CopyOf(serial);
      if (copy != NoItem) AddPartyItem(copy);
    }
  } else {
    const int partySlot = holder - 1;
    if (holder < 1 || holder > 5 || GetPartySlotUnit(partySlot) == nullptr) return PurchaseResult::SlotRefused;
    if (group == GroupArmament && slot == 0) slot = ArmamentSlotForKind(ItemSlotKind(serial));
    // The fixed first weapon is never replaced.
    if (group == GroupArmament && slot == 0 && IsFixedWeapon(partySlot)) return PurchaseResult::SlotRefused;
    // Emptying the slot is the last test: on 0 the purchase stops with stock and gold still
    // untouched.
    if (UnequipSlot(group, partySlot, slot, 0, 1) == 0) return PurchaseResult::SlotRefused;
    TakeFromStock(mode, serial);
    EquipItem(group, partySlot, slot, serial);
  }
  ChangePartyGold(-price);
  return PurchaseResult::Bought;
}

void SellItem(std::int32_t serial) {
  ChangePartyGold(SellPrice(serial));
  RemovePartyItem(serial);
  // A rare piece returns to the shelf as the same instance; other goods just leave the belongings.
  if (IsRestockable(serial)) AddTownStock(CurrentTownIndex(), serial);
}
