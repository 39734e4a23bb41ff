/*
 * Runs a paged menu inside one scheduler task: the body draws the first page, then steps once a
 * frame until a cancel ends it. Body and completion get the same screen object by address, so the
 * page, the option strings and the logs of picks live there. Drawing a page fills the enabled
 * string that the step searches, so a step needs a drawn page first. The completion takes the
 * sprites down.
 */
#include "ui/menu/MenuTestScreen.h"

#include <cstring>

#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuSprites.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"

namespace menutest {

const RowPos kTestRows[MenuRowCount] = {
    {-1, -1},  {96, 120}, {96, 160}, {96, 200}, {96, 240},
    {96, 280}, {96, 320}, {96, 360}, {96, 400}, {96, 460},
};

namespace {

// Needs a text in each of the kEntryCount places: ChoiceMessage builds a std::string from the
// pointer, which must not be null.
const char* const kEntries[kEntryCount] = {
    "短剣",     "長剣",     "大剣",       "鎚矛",   "戦斧",     "槍",       "弓",       "杖",
    "革の鎧",   "鎖帷子",   "板金鎧",     "木の盾", "鉄の盾",   "兜",       "外套",     "薬草",
    "毒消し",   "聖水",     "転移の巻物",
};
const char* const kCancelText = "戻る";

// The page buttons as the list drawers show them: "-" when the page is not
// the first, "+" when entries follow.
void ShowPageButtons(int page) {
  if (page > 0)
    PlaceSprite(EnsureMenuSprite(MenuSprites.previousPage), MenuCell(PreviousPageCell), DefaultPageButtons[1].x,
                DefaultPageButtons[1].y, MenuRowPriority);
  else
    DestroySprite(&MenuSprites.previousPage);
  if (page + 1 < PageCount())
    PlaceSprite(EnsureMenuSprite(MenuSprites.nextPage), MenuCell(NextPageCell), DefaultPageButtons[0].x,
                DefaultPageButtons[0].y, MenuRowPriority);
  else
    DestroySprite(&MenuSprites.nextPage);
}

void MenuScreenBody(std::uintptr_t argument) {
  auto& screen = *reinterpret_cast<MenuTestScreen*>(argument);
  SetUpMenuTestScreen(screen);
  while (screen.running) {
    StepMenuTestScreen(screen);
    // Leaves in the frame of the cancel; waiting first would keep the task one frame longer.
    if (!screen.running) break;
    WaitFrames(1);
  }
}

void MenuScreenCompletion(std::uintptr_t argument) { CloseMenuTestScreen(*reinterpret_cast<MenuTestScreen*>(argument)); }

}  // namespace

std::string ChoiceMessage(int entry) { return std::string(kEntries[entry]) + "を選んだ。"; }

// Rounds up, so a short last page counts: (19 + 7) / 8 is 3.
int PageCount() { return (kEntryCount + kEntriesPerPage - 1) / kEntriesPerPage; }

void DrawMenuTestPage(MenuTestScreen& screen) {
  std::memset(screen.shown, 0, sizeof screen.shown);
  std::memset(screen.enabled, 0, sizeof screen.enabled);
  for (int row = 1; row <= kEntriesPerPage; ++row) {
    // On page 2, row 3 gives 2 * 8 + 3 - 1 = 18, the last entry; row 4 gives 19 and gets a null
    // text.
    const int entry = screen.page * kEntriesPerPage + row - 1;
    screen.texts[row] = entry < kEntryCount ? kEntries[entry] : nullptr;
    if (entry >= kEntryCount) continue;
    KeyStringAdd(screen.shown, row, KeyStringCapacity);
    if (entry != kDisabledEntry) KeyStringAdd(screen.enabled, row, KeyStringCapacity);
  }
  screen.texts[9] = kCancelText;
  KeyStringAdd(screen.shown, 9, KeyStringCapacity);
  KeyStringAdd(screen.enabled, 9, KeyStringCapacity);
  // Page options go only into enabled, since they have no row. The conditions must match those in
  // ShowPageButtons, or a button would show that picks nothing.
  if (screen.page + 1 < PageCount()) KeyStringAdd(screen.enabled, NextPageOption, KeyStringCapacity);
  if (screen.page > 0) KeyStringAdd(screen.enabled, PreviousPageOption, KeyStringCapacity);

  DrawOptionMenu(screen.shown, KeyStringFilter(screen.shown, screen.enabled, '!'), kTestRows, screen.texts);
  ShowPageButtons(screen.page);
}

void SetUpMenuTestScreen(MenuTestScreen& screen) {
  screen.running = 1;
  screen.page = 0;
  DrawMenuTestPage(screen);
}

int StepMenuTestScreen(MenuTestScreen& screen) {
  screen.hovered = ChooseOption(screen.enabled, kTestRows, screen.texts, nullptr);
  const int pick = MapKeyToOption(screen.enabled, screen.hovered, 0);
  if (pick == PickNone) return pick;
  screen.picks.push_back(pick);
  if (pick == PickNextPage || pick == PickPreviousPage) {
    // Needs no range check: enabled names a page option only when that page exists.
    screen.page += pick == PickNextPage ? 1 : -1;
    CloseMenuWindow();
    DrawMenuTestPage(screen);
  } else if (pick == 9) {
    screen.running = 0;
  } else if (pick >= 1 && pick <= kEntriesPerPage) {
    const int entry = screen.page * kEntriesPerPage + pick - 1;
    screen.chosen.push_back(entry);
    // Waiting on the message needs a task to suspend; a step called outside one only records the
    // choice.
    if (InTask()) {
      CloseMenuWindow();
      const std::string message = ChoiceMessage(entry);
      ShowMessageWait(3, 0, message.c_str());
    }
  }
  return pick;
}

void CloseMenuTestScreen(MenuTestScreen& screen) {
  // A task killed in mid-loop has not been through the cancel branch, so running is cleared here
  // too.
  screen.running = 0;
  CloseMenuWindow();
  ClearOptionRows();
  DestroySprite(&MenuSprites.previousPage);
  DestroySprite(&MenuSprites.nextPage);
}

int StartMenuTestScreen(MenuTestScreen& screen) {
  screen.running = 1;
  return StartTask(MenuScreenBody, reinterpret_cast<std::uintptr_t>(&screen), MenuScreenCompletion,
                   reinterpret_cast<std::uintptr_t>(&screen));
}

}  // namespace menutest
