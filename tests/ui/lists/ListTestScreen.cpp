/*
 * Runs one list screen from opening to cancel, either as a task or step by step from a caller.
 * StartListTestScreen gives the body and the completion the same pointer, so the screen must
 * outlive the task. Set-up opens the caption, label and list; each step then turns the frame's
 * input into a pick and hands it to the list of the current mode; closing takes the drawings down.
 * The keys string ties these together: set-up puts the open options in it, and the hover search
 * and MapKeyToOption take it to decide what can be picked.
 */
#include "ui/lists/ListTestScreen.h"

#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "ui/NextCursor.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/caption/Labels.h"
#include "ui/items/ItemDetail.h"
#include "ui/lists/ListDrawers.h"
#include "ui/lists/ListRows.h"
#include "ui/lists/ListTestTables.h"
#include "ui/lists/PagedLists.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ListPages.h"

namespace liststest {

// Rows 1 to 8 step down by 32 pixels, so row 3 is at 120 + 2 * 32 = 184.
const RowPos kListRows[MenuRowCount] = {{-1, -1},  {340, 120}, {340, 152}, {340, 184}, {340, 216},
                                        {340, 248}, {340, 280}, {340, 312}, {340, 344}, {340, 420}};

namespace {

const char* const kListScreenTexts[MenuRowCount] = {"", "", "", "", "", "", "", "", "", "戻る"};
constexpr int kListEntryCount = 19;

void ListScreenBody(std::uintptr_t argument) {
  auto& screen = *reinterpret_cast<ListTestScreen*>(argument);
  SetUpListTestScreen(screen);
  while (screen.running) {
    StepListTestScreen(screen);
    // Leaves at once after a cancel; otherwise the task would sit through one more frame before
    // its completion.
    if (!screen.running) break;
    WaitFrames(1);
  }
}

void ListScreenCompletion(std::uintptr_t argument) { CloseListTestScreen(*reinterpret_cast<ListTestScreen*>(argument)); }

}  // namespace

void SetUpListTestScreen(ListTestScreen& screen) {
  screen.running = 1;
  KeyStringAdd(screen.keys, 9, KeyStringCapacity);
  const bool items = screen.mode == ListScreenMode::Items;
  CaptionWindow(items ? "何をお買い求めですか？" : "誰に手紙を書きますか？", screen.captionStyle, 0);
  ShowNextCursor(1, 0, nullptr);
  const char* labelText = items ? "品物を選ぶと、その品の詳しい説明が右に出ます。" : "手紙の届く相手です。";
  if (screen.largeLabel) ShowLabelSpriteLarge(&screen.label, 16, 16, labelText);
  else ShowLabelSprite(&screen.label, 16, 16, labelText);
  if (items) {
    screen.entries = SampleEntries(kListEntryCount);
    OpenPagedList(kListRows, kListScreenTexts, screen.keys, screen.entries.data(), kListEntryCount, &screen.list, 1, 0);
    return;
  }
  CharaPagedList& list = screen.charaList;
  list.chosen = -1;
  list.page = 1;
  list.count = static_cast<int>(screen.ids.size());
  list.pageCount = ListPageCount(list.count);
  FillCharaListPage(list.ids, screen.ids.data(), 0, list.count);
  // Opens a row for each name on page 1: 3 ids open rows 1 to 3, while 10 ids open rows 1 to 8 and
  // then the next page.
  for (int n = 1; n <= ListPageRows && n <= list.count; ++n) KeyStringAdd(screen.keys, n, KeyStringCapacity);
  if (list.pageCount > 1) KeyStringAdd(screen.keys, NextPageOption, KeyStringCapacity);
  DrawCharaNameColumn(list.ids, 0, list.count, 0);
  DrawOptionRows(screen.keys, kListRows, kListScreenTexts);
}

int StepListTestScreen(ListTestScreen& screen) {
  screen.hovered = ChooseOption(screen.keys, kListRows, kListScreenTexts, nullptr);
  const int pick = MapKeyToOption(screen.keys, screen.hovered, 0);
  if (pick == PickNone) return pick;
  screen.picks.push_back(pick);
  if (pick == 9) {
    screen.running = 0;
    return pick;
  }
  if (screen.mode == ListScreenMode::Characters) {
    // A page turn gives PickNone and is not recorded. A row becomes a 0-based list index: pick 3
    // on page 2 is (2 - 1) * 8 + 3 - 1 = 10.
    if (TurnCharaListPage(pick, kListRows, kListScreenTexts, screen.keys, screen.ids.data(), &screen.charaList) != PickNone)
      screen.chosen.push_back((screen.charaList.page - 1) * ListPageRows + pick - 1);
    return pick;
  }
  const int index = RunPagedList(pick, kListRows, kListScreenTexts, screen.keys, screen.entries.data(), &screen.list, 1, 0);
  if (index < 0) return pick;
  screen.chosen.push_back(index);
  // After a choice the first of list.rows holds the chosen entry, whichever row it was picked
  // from.
  const ListEntry& e = screen.list.rows[0];
  // Outside a task the choice is kept, but no refusal is counted or spoken.
  if (ShownPrice(e.kind, e.id, 0) > screen.gold && InTask()) {
    ++screen.refusals;
    CloseMenuWindow();
    SayNotEnoughMoney();
  }
  return pick;
}

void CloseListTestScreen(ListTestScreen& screen) {
  screen.running = 0;
  CloseMenuWindow();
  ClosePagedList(screen.keys, &screen.list.chosen);
  ClearOptionRows();
  ClearListColumns();
  CloseCaptionWindow();
  HideNextCursor();
  DestroySprite(&screen.label);
}

int StartListTestScreen(ListTestScreen& screen) {
  // Set before the task starts, so a caller that watches running does not take the screen for
  // closed before the body's first turn.
  screen.running = 1;
  return StartTask(ListScreenBody, reinterpret_cast<std::uintptr_t>(&screen), ListScreenCompletion,
                   reinterpret_cast<std::uintptr_t>(&screen));
}

}  // namespace liststest
