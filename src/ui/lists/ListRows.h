#pragma once
// What one row of an item list shows: the icon and the name of its entry.
// Entry kinds: 1 a weapon (the id is a weapon-table row), 4 an item sold by
// ten, 5 a sealed scroll; every other kind an item. An id outside its table
// reads as an empty row.

#include <string>

#include "world/lists/ListEntry.h"

// Icons (deluxe cell ids) of weapon classes 0-22 and of the item scroll flag
// 0 (an item), 1 (a scroll) and 2.
inline constexpr int WeaponClassIconCount = 23;
extern const int WeaponClassIcons[WeaponClassIconCount];
inline constexpr int ItemKindIconCount = 3;
extern const int ItemKindIcons[ItemKindIconCount];
// The icon of a weapon class or of an item scroll flag; a value outside the
// table gives the item icon.
int WeaponClassIcon(int weaponClass);
int ItemKindIcon(int scrollFlag);

inline constexpr int EntryKindWeapon = 1;
inline constexpr int EntryKindItem = 2;
inline constexpr int EntryKindBundle = 4;
inline constexpr int EntryKindSealed = 5;

inline constexpr const char* EmptyRowText = "－－－－－";

struct EntryLook {
  bool valid = false;  // false: an empty entry, or an id outside its table
  int icon = 0;        // deluxe cell id
  std::string name;
};
// The icon and name a list row shows for (kind, id).
EntryLook LookOfEntry(int kind, int id);
// 8 x the byte length of that name (0 for an empty entry).
int ListEntryNameWidth(int kind, int id);

// Prices shown: mode 0 the price (ItemPrice: ten times for a bundle), 1 half
// of it (what a shop pays, at least 1), 2 a hundredth of it (the storage fee,
// at least 1); doubled except
// in mode 1 while a quest waits for the current town's option. -1 for an
// empty entry.
inline constexpr int PriceModeSelling = 0;
inline constexpr int PriceModeShopPays = 1;
inline constexpr int PriceModeHundredth = 2;
long long ShownPrice(int kind, int id, int priceMode);
