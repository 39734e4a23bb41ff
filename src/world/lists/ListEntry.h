#pragma once
// The rows of the paged lists that the camp, the town facilities and the
// events show: the 8-byte list entry the list builders fill, and the record
// of a list on screen (the page shown, eight rows at a time).

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One row of an item list: the item serial (for innate spells the item number
// itself), the row kind and the table number (-1 an empty row, and the end of
// a page).
struct ListEntry {
  std::int32_t serial;
  std::int16_t kind;
  std::int16_t id;
};
#pragma pack(pop)
static_assert(sizeof(ListEntry) == 8);
static_assert(offsetof(ListEntry, kind) == 4);
static_assert(offsetof(ListEntry, id) == 6);

// Row kinds the list builders give.
inline constexpr int RowKindScroll = 0;        // an item instance of kind 5
inline constexpr int RowKindEquipment = 1;     // equipment: the id is a weapon-table row
inline constexpr int RowKindInnateSpell = 2;
inline constexpr int RowKindItem = 3;          // an item instance of kind 6
inline constexpr int RowKindBundle = 4;        // the second row of an item sold by ten
inline constexpr int RowKindSealedScroll = 5;  // a scroll still sealed
inline constexpr int RowKindOther = -1;

inline constexpr std::int16_t EmptyListId = -1;
inline constexpr int ListPageRows = 8;

inline bool IsEmptyEntry(const ListEntry& e) { return e.id == EmptyListId; }
inline constexpr ListEntry EmptyListEntry = {-1, 0, EmptyListId};

// Pages of eight rows for a count of entries: at least 1.
inline int ListPageCount(int count) { return count <= 0 ? 1 : (count + ListPageRows - 1) / ListPageRows; }

// A paged item list on screen. rows[0] holds a copy of the chosen entry,
// rows[1] to rows[8] the page shown (id -1 beyond the end).
struct PagedList {
  std::int32_t chosen = -1;  // list index of the chosen entry, -1 none
  std::int32_t page = 1;     // 1-based
  std::int32_t count = 0;    // entries in the whole list
  std::int32_t pageCount = 1;
  ListEntry rows[ListPageRows + 1] = {};
};

// A paged list of characters: the same header and the ids (0xffff none) of
// the page shown.
struct CharaPagedList {
  std::int32_t chosen = -1;
  std::int32_t page = 1;
  std::int32_t count = 0;
  std::int32_t pageCount = 1;
  std::int16_t ids[ListPageRows] = {};
};
