#pragma once
// The item registry: every ItemInstance of the scenario in creation order,
// and the questions asked of an instance by its serial. A serial that is not
// registered answers the value for "none" of each question and changes
// nothing.

#include <cstdint>
#include <deque>

#include "world/items/ItemInstance.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

struct ItemRegistry {
  std::int32_t nextSerial = 0;
  std::deque<ItemInstance> records;  // creation order; lookups take the oldest match
  bool dense = true;                 // record i has serial i (a direct lookup is exact)
};
extern ItemRegistry g_ItemRegistry;

// Makes a record with the next serial and returns the serial; has-uses is 1
// when uses is not 0.
std::int32_t CreateItemInstance(int kind, int tableNumber, int state, int uses);
// 1 and a copy of the record in *out (when given), else 0.
int FindItemInstance(std::int32_t serial, ItemInstance* out);
// The serial of the oldest instance of that kind and table number, or -1.
std::int32_t FindItemByKind(int kind, int tableNumber);
// Deletes an instance: from now on its serial answers as unregistered. Its
// record keeps its place as an empty one (kind 0), because a saved registry
// is read back by position (record i has serial i) and serials are never
// reused.
void DeleteItemInstance(std::int32_t serial);
void ClearItemRegistry();
// Appends a copy of a stored record (a registry read back from a save).
void AppendInstanceCopy(const ItemInstance& record);
int ItemRegistryCount();

// --- Instance queries -------------------------------------------------------
// The slot kind: 255 unregistered; weapon kinds follow the row's class.
int ItemSlotKind(std::int32_t serial);
// The table number, or 0xffff.
int ItemTableNumber(std::int32_t serial);
// The row of the instance's table number (GetItem / GetWeapon): 1 or 0.
int GetInstanceItem(std::int32_t serial, const ItemRecord** out);
int GetInstanceWeapon(std::int32_t serial, const WeaponRecord** out);
// The state, or 0xff.
int ItemState(std::int32_t serial);
void SetItemState(std::int32_t serial, int state);
int ItemIsActive(std::int32_t serial);
int ItemHasUses(std::int32_t serial);
// Uses left, or 0xff.
int ItemUsesLeft(std::int32_t serial);
// 0 only for an instance with uses and none left.
int ItemUsable(std::int32_t serial);
// Takes one use of an instance with uses; 0 when that used it up (its state
// becomes 0), else 1.
int SpendItemUse(std::int32_t serial);
// A sealed scroll becomes ready; 1 when the instance exists.
int UnsealScroll(std::int32_t serial);
// The availability class of the instance's row (weapon row for equipment,
// item row otherwise), or -1 when there is no row.
int ItemAvailabilityClass(std::int32_t serial);

// Tests on a kind value.
inline int IsEquipmentKind(int kind) { return kind >= ItemKindWeapon && kind <= ItemKindClass22 ? 1 : 0; }
inline int IsItemDatKind(int kind) { return kind == ItemKindScroll || kind == ItemKindItem ? 1 : 0; }
inline int IsSlotKind1(int kind) { return kind == 1 ? 1 : 0; }
inline int IsSlotKind2(int kind) { return kind == 2 ? 1 : 0; }
inline int IsSlotKind3(int kind) { return kind == 3 ? 1 : 0; }
inline int IsSlotKind4(int kind) { return kind == 4 ? 1 : 0; }
inline int IsSlotKind5(int kind) { return kind == 5 ? 1 : 0; }
inline int IsSlotKind6(int kind) { return kind == 6 ? 1 : 0; }
// On states: sealed.
inline int IsKind17(int value) { return value == ItemStateSealed ? 1 : 0; }
