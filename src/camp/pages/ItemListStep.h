#pragma once
// The item lists of the camp screens: eight rows a page beside the page
// buttons, a verb row that confirms the selected row, "戻る", and the party
// panels for switching whose list it is. Picking a row selects it (its data
// are shown); picking it again, or the verb, confirms it.

#include <functional>
#include <vector>

#include "ui/menu/MenuTypes.h"
#include "world/lists/ListEntry.h"

inline constexpr int ItemListRowX = 402;
// The rows of a list with prices, whose icons stand further left.
inline constexpr int ItemListPricedRowX = 332;
inline constexpr RowPos ItemListVerbPos = {210, 378};
inline constexpr int ItemListBack = 9;
inline constexpr int ItemListConfirm = 0;
// A member (1-5) picked on the panels returns this plus the member.
inline constexpr int ItemListMemberBase = 100;
// An action (1-8) clicked beside the list returns this plus the action.
inline constexpr int ItemListActionBase = 200;

// A mouse list's action beside the rows: offered for the selected row when
// its test passes (null: always), drawn without a frame otherwise.
struct ItemListAction {
  int number = 0;  // 1-8
  RowPos pos{-1, -1};
  const char* text = "";
  std::function<bool(const ListEntry&)> allowed;
};

struct ItemListStep {
  std::vector<ListEntry> entries;
  const char* verb = nullptr;                             // row 0's text
  std::function<bool(const ListEntry&)> verbAllowed;      // null: always
  const char* members = "";                               // members pickable on the panels
  bool strikeEmpty = false;                               // empty entries cannot be picked
  bool slotRows = false;  // the entries are a unit's eight slots: an empty one keeps its row
  bool priced = false;                                    // each row shows its price
  int priceMode = 0;                                      // ShownPrice's mode of those prices
  int openAt = -1;  // a list index whose page the list opens on, nothing selected (-1: the first page)
  // Runs after a page is drawn with the list index of its first row, and
  // once more with -1 when the list closes.
  std::function<void(int first)> pageDrawn;
  // Clicked with the mouse only; no action is enabled without a selection.
  std::vector<ItemListAction> actions;
};

// Runs the list until a confirmation (ItemListConfirm, the list index in
// *position), "戻る" without a selection (ItemListBack) or a member switch.
// An enabled action clicked returns ItemListActionBase + its number.
// *position comes in as the row to select at the start (-1 none) and leaves
// as the selection (-1 none). The list is removed at the end.
int RunItemListStep(const ItemListStep& step, int* position);
