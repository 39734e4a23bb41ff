#pragma once
// The general store's rules outside its screens: when it is open, what the
// goods cost, what the party is paid for an item, and the purchase itself
// (shared by the store, the magic house and the inn's storage).

#include <cstdint>

#include "world/lists/ListEntry.h"

// Goods modes of the goods screens.
inline constexpr int GoodsNormal = 0;
inline constexpr int GoodsMagicHouse = 2;
inline constexpr int GoodsRare = 3;
inline constexpr int GoodsStorage = 4;

// Holder 0 is the party's belongings, 1-5 a party slot + 1.
inline constexpr int HolderBelongings = 0;
// A bundle row (RowKindBundle, the second row of an item the magic house
// sells both singly and by ten) brings this many pieces.
inline constexpr int PiecesPerBundle = 10;

inline constexpr const char* StoreName = "よろず屋";

// 1 open (parts 0 and 1), 2 closed for the night (part 2), 0 nobody answers.
int StoreOpenStateForPart(int partOfDay);
int StorePartOfDay();
// The current town's general store (kind 4 or 8) by the part of the day.
int StoreOpenState(int kind);

// What a goods row costs: the price its list shows (ten times for a bundle
// row; in storage mode the storage fee, price / 100 and at least 1; doubled
// while a quest waits on the town's options), so that the player pays what
// the list says.
std::int64_t GoodsPrice(int mode, const ListEntry& entry);
// The price mode of the goods list of a goods mode (ShownPrice).
int GoodsPriceMode(int mode);
// What the store pays for one piece: half its single price, at least 1.
std::int64_t SellPrice(std::int32_t serial);
// 1 when the instance's row is a rare piece (it leaves the stock when sold
// and comes back when bought back).
int IsRestockable(std::int32_t serial);
// The pieces one purchase of a goods row brings.
int PiecesOf(const ListEntry& entry);

enum class PurchaseResult { Bought, NotEnoughGold, BelongingsFull, SlotRefused, NoSuchItem };
// Buys the instance of a goods row: for the belongings, or for a member
// (holder 1-5) into slot `slot` of `group` (group 1 slot 0 means the slot
// the item's kind fits). The stock list it came from loses it; ordinary
// goods are replaced by a fresh copy. Gold is taken last.
PurchaseResult Purchase(int mode, int group, const ListEntry& entry, int holder, int slot);
// Sells a piece of the belongings: gold, the belongings, the stock.
void SellItem(std::int32_t serial);
// The armament slot an item of that slot kind goes into when no slot is
// chosen (weapon slot 0; the other kinds their own slot).
int ArmamentSlotForKind(int slotKind);
