#include "camp/pages/ItemListStep.h"

#include "engine/common/TaskScheduler.h"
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

bool Allowed(const ItemListStep& step, const ListEntry& e) { return !step.verbAllowed || step.verbAllowed(e); }

}  // namespace

int RunItemListStep(const ItemListStep& step, int* position) {
  RowPos rows[MenuRowCount];
  const char* texts[MenuRowCount] = {};
  rows[0] = step.verb != nullptr ? ItemListVerbPos : RowPos{-1, -1};
  texts[0] = step.verb != nullptr ? step.verb : "";
  const int priced = step.priced ? 1 : 0;
  for (int r = 1; r <= ListPageRows; ++r) {
    rows[r] = {priced ? ItemListPricedRowX : ItemListRowX, ListTopRowY + MenuRowStep * (r - 1)};
    texts[r] = "";
  }
  rows[9] = {BackX, ListBackY};
  texts[9] = "戻る";
  char keys[KeyStringCapacity] = "9";
  PagedList list;
  const int count = static_cast<int>(step.entries.size());
  OpenPagedList(rows, texts, keys, step.entries.data(), count, &list, priced, step.priceMode, step.slotRows ? 1 : 0);
  auto strike = [&] {
    if (step.pageDrawn) step.pageDrawn((list.page - 1) * ListPageRows);
    if (!step.strikeEmpty) return;
    const int first = (list.page - 1) * ListPageRows;
    for (int r = 1; r <= ListPageRows; ++r)
      if (first + r - 1 < count && IsEmptyEntry(step.entries[first + r - 1])) KeyStringRemove(keys, r, KeyStringCapacity);
    RedrawOptionMenu(keys, rows, texts);
  };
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
  auto select = [&](int index) {
    while (index / ListPageRows + 1 > list.page) {
      RunPagedList(PickNextPage, rows, texts, keys, step.entries.data(), &list, priced, step.priceMode);
      strike();
    }
    RunPagedList(index % ListPageRows + 1, rows, texts, keys, step.entries.data(), &list, priced, step.priceMode);
    setVerb();
  };
  strike();
  if (position != nullptr && *position >= 0 && *position < count && !IsEmptyEntry(step.entries[*position]))
    select(*position);
  int result = ItemListBack;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    int pick = MapKeyToOption(keys, hovered, 1);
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
      if (list.chosen < 0) break;
      ClosePagedList(keys, &list.chosen);
    }
    if (confirm && list.chosen >= 0 && step.verb != nullptr && !Allowed(step, list.rows[0])) confirm = false;
    if (confirm && list.chosen >= 0) {
      result = ItemListConfirm;
      break;
    }
    setVerb();
    WaitFrames(1);
  }
  if (position != nullptr) *position = result == ItemListConfirm || result >= ItemListMemberBase ? list.chosen : -1;
  if (result == ItemListBack && position != nullptr) *position = -1;
  if (step.pageDrawn) step.pageDrawn(-1);
  ClosePagedList(keys, nullptr);
  ClearListColumns();
  ClearOptionRows();
  CloseMenuWindow();
  WaitFrames(1);
  return result;
}
