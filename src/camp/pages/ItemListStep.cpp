/*
 * Runs a paged item list in a blocking loop and returns how it ended: a confirmed row, a party
 * member, an action or 戻る. The string of live keys is the shared state: page turns, struck rows
 * and the verb change it, and the hit tests read it. The selection is kept in list.chosen and its
 * entry in list.rows[0], from which the verb and the actions are judged. A page is drawn first,
 * then its empty rows are struck, then the verb and the actions follow.
 */
#include "camp/pages/ItemListStep.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/common/TaskScheduler.h"
#include "ui/menu/MenuTable.h"
#include "ui/common/KeyString.h"
#include "ui/lists/ListDrawers.h"
#include "ui/lists/PagedLists.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/RowDrawers.h"

namespace {

constexpr int BackX = 450;

// Calling an empty std::function throws, so its absence is tested first and counts as permission.
bool Allowed(const ItemListStep& step, const ListEntry& e) { return !step.verbAllowed || step.verbAllowed(e); }

// The action rows of a mouse list (menu rows, so that they stand beside the
// list's option rows): their table and the enabled ones.
struct ActionRows {
  MenuTable menu;
  const RowPos* rows = nullptr;
  const char* const* texts = nullptr;
  char shown[KeyStringCapacity] = {};
  char enabled[KeyStringCapacity] = {};

  explicit ActionRows(const ItemListStep& step) {
    for (const ItemListAction& a : step.actions)
      if (a.number >= 1 && a.number <= ListPageRows) menu.Add({.key = a.number, .pos = a.pos, .text = a.text});
    rows = menu.Positions();
    texts = menu.Texts();
    std::strcpy(shown, menu.Shown());
  }
  // rows and texts were obtained from this object's own menu, so a copy would still carry the
  // pointers of its source.
  ActionRows(const ActionRows&) = delete;
  ActionRows& operator=(const ActionRows&) = delete;
  // Draws the rows again when the enabled set changed.
  void Update(const ItemListStep& step, const ListEntry* selected, bool force) {
    char now[KeyStringCapacity] = {};
    if (selected != nullptr)
      for (const ItemListAction& a : step.actions)
        if (HasOption(shown, a.number) && (!a.allowed || a.allowed(*selected)))
          KeyStringAdd(now, a.number, KeyStringCapacity);
    // The first call has to be forced: enabled starts empty, so with nothing selected both strings
    // match and the rows would not be drawn.
    if (!force && std::strcmp(now, enabled) == 0) return;
    std::strcpy(enabled, now);
    char disabled[KeyStringCapacity] = {};
    // With 1, 2 and 3 shown and 1 and 3 enabled, the disabled string becomes "2".
    for (int n = 1; n <= ListPageRows; ++n)
      if (HasOption(shown, n) && !HasOption(enabled, n)) KeyStringAdd(disabled, n, KeyStringCapacity);
    DrawSubMenuMarkedPtrs(shown, disabled, rows, texts, -1);
  }
  // This frame's click on an enabled action (its number), else PickNone.
  int Clicked() const {
    if (enabled[0] == '\0') return PickNone;
    const int hovered = FindHoveredOptionPtrs(enabled, rows, texts, 46, 0, nullptr);
    if (hovered < 1 || hovered > ListPageRows) return PickNone;
    PlaceHoverFrame(hovered, rows, 0);
    const int pick = MapKeyToOption(enabled, hovered, 0, 1);
    return pick >= 1 && pick <= ListPageRows ? pick : PickNone;
  }
};

}  // namespace

// The count is read once and the list calls take step.entries.data(), so the callbacks must not
// add or remove entries while this runs. A null position means no preselection and no index handed
// back.
int RunItemListStep(const ItemListStep& step, int* position) {
  // The entries stand beside the rows; the keys follow the page and the
  // choice, the verb (row 0) among them.
  const int priced = step.priced ? 1 : 0;
  MenuTable menu;
  if (step.verb != nullptr) menu.Add({.key = 0, .pos = ItemListVerbPos, .text = step.verb});
  for (int r = 1; r <= ListPageRows; ++r)
    menu.Add({.key = r, .pos = {priced ? ItemListPricedRowX : ItemListRowX, ListTopRowY + MenuRowStep * (r - 1)}});
  menu.Add({.key = 9, .pos = {BackX, ListBackY}, .text = "戻る"});
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  char keys[KeyStringCapacity] = "9";
  PagedList list;
  const int count = static_cast<int>(step.entries.size());
  OpenPagedList(rows, texts, keys, step.entries.data(), count, &list, priced, step.priceMode, step.slotRows ? 1 : 0);
  // Has to follow a page draw. On page 2 first is 8, so row 3 stands for entry 10; if that is
  // empty, key 3 is removed and the rows are redrawn without it.
  auto strike = [&] {
    if (step.pageDrawn) step.pageDrawn((list.page - 1) * ListPageRows);
    if (!step.strikeEmpty) return;
    const int first = (list.page - 1) * ListPageRows;
    for (int r = 1; r <= ListPageRows; ++r)
      if (first + r - 1 < count && IsEmptyEntry(step.entries[first + r - 1])) KeyStringRemove(keys, r, KeyStringCapacity);
    RedrawOptionMenu(keys, rows, texts);
  };
  // Key 0 is live only while a selected entry passes the verb's test, so this runs again after a
  // pick that leaves the list open.
  auto setVerb = [&] {
    const bool on = step.verb != nullptr && list.chosen >= 0 && Allowed(step, list.rows[0]);
    if (on) {
      KeyStringAdd(keys, 0, KeyStringCapacity);
      DrawOptionRow(0, rows, texts);
    } else {
      KeyStringRemove(keys, 0, KeyStringCapacity);
      ClearOptionRow(0, 0);
    }
  };
  // Turns forwards only, a page at a time: index 17 lies on page 3, so from page 1 it turns twice
  // and strikes after each turn.
  auto turnTo = [&](int index) {
    while (index / ListPageRows + 1 > list.page) {
      RunPagedList(PickNextPage, rows, texts, keys, step.entries.data(), &list, priced, step.priceMode);
      strike();
    }
  };
  // Index 10 turns to page 2 and picks row 3; the page comes first because a row number counts
  // within the current page.
  auto select = [&](int index) {
    turnTo(index);
    RunPagedList(index % ListPageRows + 1, rows, texts, keys, step.entries.data(), &list, priced, step.priceMode);
    setVerb();
  };
  // The rows answer the mouse over what they show beside their frames (the
  // name, and the price in a priced list), which the hover writes again in
  // its own font; rows 0 and 9 over their own texts.
  const int nameDx = (priced ? PricedListNameX - ItemListPricedRowX : ItemListNameX - ItemListRowX);
  const int nameDy = ItemListNameTopY - ListTopRowY;
  std::array<std::string, MenuRowCount> shownTexts;
  std::array<const char*, MenuRowCount> hoverTexts{};
  int shownPage = 0;
  // shownPage starts at 0, so the first call fills the texts and later ones work only after a page
  // turn.
  auto pageShown = [&] {
    if (shownPage == list.page) return;
    shownPage = list.page;
    const int first = (list.page - 1) * ListPageRows;
    for (int r = 0; r < MenuRowCount; ++r) {
      const bool row = r >= 1 && r <= ListPageRows;
      // list.rows[r] is read only for a row that has an entry; the others get an empty text.
      const bool inList = row && (step.slotRows ? r - 1 < count : first + r - 1 < count);
      shownTexts[static_cast<std::size_t>(r)] = inList ? ItemListRowText(list.rows[r], priced != 0, step.priceMode) : "";
      // Taken again after the assignment, which may move the string's characters.
      hoverTexts[static_cast<std::size_t>(r)] = row ? shownTexts[static_cast<std::size_t>(r)].c_str() : texts[r];
    }
  };
  ActionRows actions(step);
  const bool hasActions = !step.actions.empty();
  auto updateActions = [&](bool force) {
    if (hasActions) actions.Update(step, list.chosen >= 0 ? &list.rows[0] : nullptr, force);
  };
  strike();
  updateActions(true);
  if (step.openAt > 0 && step.openAt < count) turnTo(step.openAt);
  // The range is tested before the entry is read; an index outside it, or at an empty entry,
  // selects nothing.
  if (position != nullptr && *position >= 0 && *position < count && !IsEmptyEntry(step.entries[*position]))
    select(*position);
  updateActions(false);
  int result = ItemListBack;
  for (;;) {
    pageShown();
    const int hovered = ChooseAndRedraw(keys, rows, hoverTexts.data(), nameDx, nameDy, 0, nullptr);
    int pick = MapKeyToOption(keys, hovered, 1);
    // Actions, and after them the panels, are tried only when the list's own rows gave no pick.
    if (pick == PickNone && hasActions) {
      const int action = actions.Clicked();
      if (action != PickNone) {
        result = ItemListActionBase + action;
        break;
      }
    }
    if (pick == PickNone) {
      const int member = step.members[0] != '\0' ? ChooseMemberPanel(step.members, 0) : PickNone;
      if (member >= 1 && member <= 5) {
        result = ItemListMemberBase + member;
        break;
      }
      WaitFrames(1);
      continue;
    }
    bool confirm = false;
    // A double-click arrives as PickDoubleClick plus the row. It selects the row if needed and
    // confirms only if that row is then the chosen one.
    if (pick > PickDoubleClick && pick <= PickDoubleClick + ListPageRows) {
      pick -= PickDoubleClick;
      const int index = (list.page - 1) * ListPageRows + pick - 1;
      if (index != list.chosen) RunPagedList(pick, rows, texts, keys, step.entries.data(), &list, priced, step.priceMode);
      confirm = list.chosen == index;
    } else if (pick == PickNextPage || pick == PickPreviousPage) {
      RunPagedList(pick, rows, texts, keys, step.entries.data(), &list, priced, step.priceMode);
      strike();
    } else if (pick >= 1 && pick <= ListPageRows) {
      const int index = (list.page - 1) * ListPageRows + pick - 1;
      if (index == list.chosen) confirm = true;
      else RunPagedList(pick, rows, texts, keys, step.entries.data(), &list, priced, step.priceMode);
    } else if (pick == 0) {
      confirm = list.chosen >= 0;
    } else if (pick == 9) {
      // With a row selected, 戻る drops the selection and the list goes on; without one it ends the
      // list, result still being ItemListBack.
      if (list.chosen < 0) break;
      ClosePagedList(keys, &list.chosen);
    }
    // A row the verb refuses stays selected. Without a verb, verbAllowed is not asked.
    if (confirm && list.chosen >= 0 && step.verb != nullptr && !Allowed(step, list.rows[0])) confirm = false;
    if (confirm && list.chosen >= 0) {
      result = ItemListConfirm;
      break;
    }
    setVerb();
    updateActions(false);
    WaitFrames(1);
  }
  // Actions (201 to 208) lie above ItemListMemberBase too, so they hand back the selection just as
  // a confirmation or a member switch (101 to 105) does.
  if (position != nullptr) *position = result == ItemListConfirm || result >= ItemListMemberBase ? list.chosen : -1;
  if (result == ItemListBack && position != nullptr) *position = -1;
  if (step.pageDrawn) step.pageDrawn(-1);
  ClosePagedList(keys, nullptr);
  ClearListColumns();
  ClearOptionRows();
  if (hasActions) ClearMenuRows();
  CloseMenuWindow();
  WaitFrames(1);
  return result;
}
