/*
 * Runs a task that tells the player the belongings are full, asks whether to tidy them, and if so
 * alternates between a menu of item kinds and the item lists. TidyMenu stores its pick in
 * SubScreenState, and TidyTask's loop reads it to open a list or stop. The caller follows progress
 * through the TidyBlock that the task and its end handler share.
 */
#include "camp/tidy/InventoryTidy.h"

#include "camp/belongings/BelongingsScreen.h"
#include "camp/keys/CalendarScreen.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/use/UseScreen.h"
#include "engine/common/TaskScheduler.h"
#include "ui/menu/MenuTable.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"

namespace {

constexpr int AnswerYes = 1;
constexpr int AnswerNo = 2;
constexpr int AnswerYHigh = 463;
constexpr int AnswerYLow = 615;

const MenuTable kTidyKindMenu{ColumnRow(1, "武装"), ColumnRow(2, "巻物"), ColumnRow(3, "道具"), ColumnRow(9, "戻る")};

// Polls once a frame until yes or no is chosen; any other result keeps the question open.
int AskTidy(int placement) {
  const int y = placement == 1 ? AnswerYLow : AnswerYHigh;
  const MenuTable menu = YesNoMenu(y);
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  CaptionWindow(TidyQuestionText, placement, 0);
  DrawOptionMenuTexts(keys, rows, texts, AnswerRowPriority);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick == AnswerYes || pick == AnswerNo) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  CloseCaptionWindow();
  return pick;
}

// Uses made while tidying hand nothing on: the calendar is shown here, every
// other hand-over word is dropped.
void SettleHandOver() {
  // The calendar request must be read before the pending effect is cleared, or it would be lost.
  if (PendingFieldEffect.id == FieldEffectCalendar) CalendarScreen();
  ClearPendingFieldEffect();
  CampEventPending = 0;
  CampLeaveRequest = 0;
}

}  // namespace

void TidyMenu() {
  const char* keys = kTidyKindMenu.Keys();
  DrawOptionMenu(keys, "", kTidyKindMenu.Positions(), kTidyKindMenu.Texts());
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, kTidyKindMenu.Positions(), kTidyKindMenu.Texts(), nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick == 1 || pick == 2 || pick == 3 || pick == 9) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  SubScreenState = pick;
  // The three item kinds begin at the first list state. The back row's 9 needs none, since it ends
  // TidyTask's loop.
  SubScreenInnerState = pick <= BelongingsItems ? FirstListState() : 0;
  SavedListPosition = -1;
  WaitFrames(1);
}

void TidyTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<TidyBlock*>(argument);
  if (block == nullptr) return;
  CaptionWindow(TidyFullText, block->placement, 0);
  WaitForKey(GetMessageWaitFrames(), 0, 0, CaptionLastTile());
  CloseCaptionWindow();
  if (AskTidy(block->placement) == AnswerNo) {
    block->declined = 1;
    // A refusal returns before the phase becomes 2, and resetting it is left to TidyEnd.
    return;
  }
  block->phase = TidyPhaseMenu;
  WaitFrames(1);
  SubScreenState = 0;
  SubScreenInnerState = 0;
  SetCampTitle(CampTitleCell, "所持品整理");
  // Stays off while the lists are open. Both the loop's end and TidyEnd switch it on again.
  SetHandOverUsesOffered(false);
  ClearPendingFieldEffect();
  for (;;) {
    const int state = SubScreenState;
    if (state == 0) TidyMenu();
    else if (state >= BelongingsArmament && state <= BelongingsItems) ItemActionMenu(state);
    else break;
    // Runs after every round, so no request from one use reaches the next list.
    SettleHandOver();
  }
  SetHandOverUsesOffered(true);
}

void TidyEnd(std::uintptr_t argument) {
  auto* block = reinterpret_cast<TidyBlock*>(argument);
  if (block != nullptr) block->phase = 0;
  RemoveCampTitle();
  SetHandOverUsesOffered(true);
}

// The task and TidyEnd both write through this pointer, so the block must outlive the task.
int InventoryTidy(TidyBlock* block) {
  const int id = StartTask(TidyTask, reinterpret_cast<std::uintptr_t>(block), TidyEnd,
                           reinterpret_cast<std::uintptr_t>(block));
  if (id == 0 && block != nullptr) block->phase = 0;
  return id;
}
