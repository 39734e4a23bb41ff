/*
 * Turns the kind and id of a list entry into what its row shows: icon, name, width and price. The
 * kind picks the weapon or item table, and a checked lookup guards the row. A missing row gives an
 * invalid look, a width of 0 or a price of -1, so callers can tell it from a row whose price is 0.
 */
#include "ui/lists/ListRows.h"

#include "world/state/StoryQueries.h"
#include "world/state/SceneWords.h"
#include "ui/common/Cp932Text.h"
#include "ui/items/ItemTexts.h"
#include "world/lists/ItemLists.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

// Indexed by weapon class, so the order is part of the meaning.
const int WeaponClassIcons[WeaponClassIconCount] = {2932, 2933, 2934, 2935, 2936, 2937, 2938, 2939,
                                                    2940, 2941, 2942, 2943, 2944, 2945, 2946, 2947,
                                                    2948, 2949, 2950, 2951, 2952, 2953, 2954};
// Indexed by scroll flag, and not in rising order: flag 0 gives 2956 and flag 1 gives 2955.
const int ItemKindIcons[ItemKindIconCount] = {2956, 2955, 2957};

int WeaponClassIcon(int weaponClass) {
  return weaponClass >= 0 && weaponClass < WeaponClassIconCount ? WeaponClassIcons[weaponClass] : ItemKindIcons[0];
}

int ItemKindIcon(int scrollFlag) {
  return scrollFlag >= 0 && scrollFlag < ItemKindIconCount ? ItemKindIcons[scrollFlag] : ItemKindIcons[0];
}

namespace {

const WeaponRecord* WeaponRow(int id) {
  const WeaponRecord* row = nullptr;
  // The table's Rows pointer is tested as well as the range, so a lookup in a table without rows
  // gives nullptr.
  if (id < 0 || id >= Weapons.Count || Weapons.Rows == nullptr || !GetWeapon(&row, id)) return nullptr;
  return row;
}

const ItemRecord* ItemRow(int id) {
  const ItemRecord* row = nullptr;
  if (id < 0 || id >= Items.Count || Items.Rows == nullptr || !GetItem(&row, id)) return nullptr;
  return row;
}

}  // namespace

EntryLook LookOfEntry(int kind, int id) {
  EntryLook look;
  if (kind == EntryKindWeapon) {
    const WeaponRecord* row = WeaponRow(id);
    if (row == nullptr) return look;
    look.valid = true;
    look.icon = WeaponClassIcon(row->Class);
    look.name = std::string(FieldText(row->Name, sizeof row->Name));
    return look;
  }
  const ItemRecord* row = ItemRow(id);
  if (row == nullptr) return look;
  look.valid = true;
  look.icon = ItemKindIcon(row->ScrollFlag);
  // A sealed scroll hides just its name; its row must still exist, and the icon comes from that
  // row.
  if (kind == EntryKindSealed) look.name = SealedScrollName;
  else look.name = std::string(FieldText(row->Name, sizeof row->Name)) + (kind == EntryKindBundle ? "×10" : "");
  return look;
}

int ListEntryNameWidth(int kind, int id) {
  const EntryLook look = LookOfEntry(kind, id);
  // Counts 8 pixels for each byte, so a 10-byte name is 80 wide.
  return look.valid ? 8 * static_cast<int>(look.name.size()) : 0;
}

long long ShownPrice(int kind, int id, int priceMode) {
  const bool inTable = kind == EntryKindWeapon ? WeaponRow(id) != nullptr : ItemRow(id) != nullptr;
  if (!inTable) return -1;
  // The storage fee and what a shop pays are taken from the whole price of
  // the row, a bundle's ten pieces included.
  long long price = ItemPrice(ListEntry{0, static_cast<std::int16_t>(kind), static_cast<std::int16_t>(id)});
  if (priceMode == PriceModeShopPays) {
    price /= 2;
    // Halving drops the fraction, so 5 becomes 2, and a price of 1 would become 0 without this
    // floor.
    if (price < 1) price = 1;
  } else if (priceMode == PriceModeHundredth) {
    price /= 100;
    if (price < 1) price = 1;
  }
  // Doubling comes after the division and the floor: in hundredth mode 150 becomes 1 and then 2,
  // not 3.
  if (priceMode != PriceModeShopPays && EventWaitsForOption(CurrentTownIndex())) price *= 2;
  return price;
}
