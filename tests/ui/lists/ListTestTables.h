#pragma once
// Small weapon and item tables for the list and detail-panel tests: a few
// rows with names, classes, prices and descriptions, the rest zero.

#include <vector>

#include "world/lists/ListEntry.h"

namespace liststest {

// Rows the tables hold.
inline constexpr int kSword = 3;         // class 3, price 150
inline constexpr int kBow = 5;           // class 17, price 1
inline constexpr int kArmour = 7;        // class 20
inline constexpr int kBadClassWeapon = 9;  // class 40 (out of the icon table)
inline constexpr int kPotion = 2;        // item, scroll flag 0, price 150
inline constexpr int kScroll = 4;        // scroll flag 1, cost kind 1 amount 12
inline constexpr int kCheapItem = 6;     // price 1
inline constexpr int kBigPrice = 8;      // price 4,000,000,000

struct ListTables {
  ListTables();
  ~ListTables();
  ListTables(const ListTables&) = delete;
  ListTables& operator=(const ListTables&) = delete;
};

// count entries cycling through the rows above.
std::vector<ListEntry> SampleEntries(int count);

}  // namespace liststest
