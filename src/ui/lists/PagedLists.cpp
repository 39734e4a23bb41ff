/*
 * Runs the paging and choosing of eight-row lists whose options are held in a key string.
 * OpenPagedList sets up the page words, the keys and the first drawing; after that RunPagedList,
 * or TurnCharaListPage for characters, handles the picks, and ClosePagedList drops the choice. The
 * key string has to match the rows on screen, so a page turn changes both. Pages count from 1,
 * list indices from 0; rows[1] to rows[8] hold the page and rows[0] the chosen entry.
 */
#include "ui/lists/PagedLists.h"

#include "ui/menu/PickMarker.h"
#include "ui/common/KeyString.h"
#include "ui/items/ItemDetail.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ListPages.h"

namespace {

// The header's page words after pick 18 or 19, with the option string fixed.
// Returns false for any other pick.
bool TurnPage(int pick, char* keys, std::int32_t& page, std::int32_t& pageCount, std::int32_t count) {
  if (pick != PickNextPage && pick != PickPreviousPage) return false;
  // Page words below 1 count as not set yet and are filled in before they are used.
  if (pageCount < 1) pageCount = ListPageCount(count);
  if (page < 1) page = 1;
  if (pick == PickNextPage) {
    page = page + 1 < pageCount ? page + 1 : pageCount;
    if (page == pageCount) {
      KeyStringRemove(keys, NextPageOption, KeyStringCapacity);
      // Removes the keys of rows the last page lacks: with 20 entries on page 3, n starts at 20 -
      // 24 + 9 = 5, leaving 1-4. A full last page starts at 9 and removes none.
      for (int n = count - ListPageRows * page + 9; n <= ListPageRows; ++n)
        if (n >= 1) KeyStringRemove(keys, n, KeyStringCapacity);
    }
    // Page 2 is where a previous page first exists; later pages already have the option.
    if (page == 2) KeyStringAdd(keys, PreviousPageOption, KeyStringCapacity);
  } else {
    page = page - 1 > 1 ? page - 1 : 1;
    if (page == 1) KeyStringRemove(keys, PreviousPageOption, KeyStringCapacity);
    // This steps back from the last page, which may have lost row keys. The page before it is
    // full, so the eight row keys return with the next-page option.
    if (pageCount == page + 1) {
      for (int n = 1; n <= ListPageRows; ++n) KeyStringAdd(keys, n, KeyStringCapacity);
      KeyStringAdd(keys, NextPageOption, KeyStringCapacity);
    }
  }
  return true;
}

void DrawPage(const ListEntry* page, int first, int count, int priced, int priceMode) {
  if (priced == 1) DrawPricedItemList(page, priceMode, first, count, 1);
  else DrawItemListPanel(page, first, count, 1);
}

}  // namespace

int RunPagedList(int pick, const RowPos* rows, const char* const* texts, char* keys, const ListEntry* entries,
                 PagedList* list, int priced, int priceMode) {
  if (list == nullptr || keys == nullptr) return -1;
  if (TurnPage(pick, keys, list->page, list->pageCount, list->count)) {
    const int first = (list->page - 1) * ListPageRows;
    // Filled from rows + 1, so that pick n finds its entry at rows[n] and rows[0] keeps the chosen
    // one.
    FillListPage(list->rows + 1, entries, first, list->count);
    DrawPage(list->rows + 1, first, list->count, priced, priceMode);
    RedrawOptionMenu(keys, rows, texts);
    // The choice itself survives the page turn; just its highlight and detail panel go, as its row
    // is no longer in the same place.
    if (list->chosen != -1) {
      HideOptionHighlight();
      ClearItemRows();
    }
    return -1;
  }
  if (pick < 1 || pick > ListPageRows) return -1;
  // Pick 3 on page 2 is index 8 + 3 - 1 = 10 in the whole list.
  const int index = (list->page - 1) * ListPageRows + pick - 1;
  const ListEntry& row = list->rows[pick];
  if (index < 0 || index >= list->count || IsEmptyEntry(row)) return -1;
  list->chosen = index;
  list->rows[0] = row;
  ShowOptionHighlight(pick, rows);
  ClearItemRows();
  DrawItemRows(row.id, row.kind);
  return index;
}

// Returns PickNone once a page turn is handled, and otherwise hands the pick back for the caller
// to treat as a row.
int TurnCharaListPage(int pick, const RowPos* rows, const char* const* texts, char* keys, const std::int16_t* ids,
                      CharaPagedList* list) {
  if (list == nullptr || keys == nullptr) return pick;
  if (!TurnPage(pick, keys, list->page, list->pageCount, list->count)) return pick;
  const int first = (list->page - 1) * ListPageRows;
  FillCharaListPage(list->ids, ids, first, list->count);
  DrawCharaNameColumn(list->ids, first, list->count, 1);
  RedrawOptionMenu(keys, rows, texts);
  if (list->chosen != -1) HideOptionHighlight();
  return PickNone;
}

// Takes just the chosen word, not a list, so it serves both list types; page and count stay as
// they were.
void ClosePagedList(char* keys, std::int32_t* chosen) {
  ClearOptionRow(0, 0);
  if (keys != nullptr) KeyStringRemove(keys, 0, KeyStringCapacity);
  if (chosen != nullptr) *chosen = -1;
  HideOptionHighlight();
  ClearItemRows();
  ClearHudItemFocus();
}

void OpenPagedList(const RowPos* rows, const char* const* texts, char* keys, const ListEntry* entries, int count,
                   PagedList* list, int priced, int priceMode, int slotRows) {
  if (list == nullptr || keys == nullptr) return;
  list->chosen = -1;
  list->page = 1;
  list->count = count < 0 ? 0 : count;
  list->pageCount = ListPageCount(list->count);
  list->rows[0] = EmptyListEntry;
  // With slotRows the first eight entries are copied straight to their rows, without going through
  // FillListPage.
  if (slotRows != 0 && entries != nullptr) {
    for (int i = 0; i < ListPageRows; ++i) list->rows[i + 1] = i < list->count ? entries[i] : EmptyListEntry;
  } else {
    FillListPage(list->rows + 1, entries, 0, list->count);
  }
  // Three entries enable keys 1-3, so blank rows cannot be picked.
  for (int n = 1; n <= ListPageRows; ++n)
    if (n <= list->count) KeyStringAdd(keys, n, KeyStringCapacity);
  if (list->pageCount > 1) KeyStringAdd(keys, NextPageOption, KeyStringCapacity);
  DrawPage(list->rows + 1, 0, list->count, priced, priceMode);
  // Comes after the keys are added, since the option rows are drawn from them.
  DrawOptionRows(keys, rows, texts);
}
