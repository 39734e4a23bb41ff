#pragma once
// The list drawers: eight rows, 32 pixels apart, of an item list (icon and
// name, with or without a price), of character names, of a member's slots
// and of an id list; with the page buttons where a list has more pages.
// Each paged drawer takes the page's eight entries, the list index of the
// first of them and the list's count: rows at or beyond the count stay
// blank; an empty entry before it shows "－－－－－". redraw 0 makes the row
// sprites, 1 draws into the existing ones; both leave nothing of a row drawn
// before.

#include <array>
#include <cstdint>
#include <string>

#include "world/lists/ListEntry.h"

struct SpriteHandle;

struct ListSpriteSlots {
  SpriteHandle* nameColumn[ListPageRows];   // icon and name (or a character name)
  SpriteHandle* priceColumn[ListPageRows];
  SpriteHandle* sideColumn[ListPageRows];   // the id column
};
extern ListSpriteSlots ListSprites;

inline constexpr int ListRowPriority = 5000;
inline constexpr int ListRowStep = 32;
inline constexpr int SpellRowIcon = 2957;  // rows of kind 2 in the slot list and the id column

// Where the item lists write row i's name (the icon stands 46 pixels left
// of it); the priced list's price stands at PriceColumnX.
inline constexpr int ItemListNameX = 494;
inline constexpr int PricedListNameX = 424;
inline constexpr int PricedListPriceX = 592;
inline constexpr int ItemListNameTopY = 126;  // + ListRowStep * i

// What a row of an item list shows of an entry in the list, as one line
// from the name's place: the name ("－－－－－" for an empty entry) and, with
// `priced`, the price where the price column stands. A row's option answers
// the mouse over this text (its width is the row's).
std::string ItemListRowText(const ListEntry& e, bool priced, int priceMode);
// The texts of DrawIdColumn's eight rows for these ids and kind, as it
// shows them beside the icons ("" for a row it leaves blank).
std::array<std::string, ListPageRows> IdColumnTexts(const int* ids, int kind);
// Where DrawIdColumn writes row i's name, from its x and y.
inline constexpr int IdColumnNameDx = 48;
inline constexpr int IdColumnNameDy = 8;

void DrawItemListPanel(const ListEntry* entries, int first, int count, int redraw);
// priceMode: 0 selling price, 1 what a shop pays, 2 a hundredth.
void DrawPricedItemList(const ListEntry* entries, int priceMode, int first, int count, int redraw);
// ids: the page's eight character ids (0xffff none).
void DrawCharaNameColumn(const std::int16_t* ids, int first, int count, int redraw);
// Up to count (at most 8) rows.
void DrawSlotList(const ListEntry* entries, int count);
// Eight rows from ids ended by -1: kinds 0 and 1 weapon ids, 2 and 3 item ids.
void DrawIdColumn(const int* ids, int kind, int x, int y);
void ShowIdColumn(const int* ids, int kind);
// The page buttons for a page starting at first of count entries.
void DrawListPageButtons(int first, int count);

void ClearListColumns();   // names, prices and page buttons
void ClearIdColumn();      // names and page buttons
void ClearIdColumnWrap();
void ClearSideColumn();    // the id column
