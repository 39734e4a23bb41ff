#pragma once
// The record of one use of magic or an item outside battle, and its cost.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct UseRecord {
  std::int32_t id;       // the item serial, or the row number of a spell
  std::int16_t source;   // 2 spell, 0 scroll, 3 item slot, else the belongings (instance kind)
  std::int16_t row;      // the item.dat row
};
#pragma pack(pop)
static_assert(sizeof(UseRecord) == 8);
static_assert(offsetof(UseRecord, source) == 4);
static_assert(offsetof(UseRecord, row) == 6);

inline constexpr int UseSourceScroll = 0;
inline constexpr int UseSourceSpell = 2;
inline constexpr int UseSourceItemSlot = 3;
// 1 when the use's row is looked up by its number (a spell), 0 when by its
// item: the byNumber argument of the spell queries.
inline int UseByNumber(const UseRecord& use) { return use.source == UseSourceSpell ? 1 : 0; }

// 1 when the member of the party slot can pay the use's cost (a spell or
// item that costs nothing is always paid).
int UserCanPay(int partySlot, const UseRecord& use);
// Takes the cost from the user's MP or HP, never below 0; 1 when the cost
// was paid whole, 0 when the user cannot pay (nothing is taken then).
int PayUseCost(int partySlot, const UseRecord& use);
