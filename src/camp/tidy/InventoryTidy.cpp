#include "camp/tidy/InventoryTidy.h"

#include "camp/belongings/BelongingsScreen.h"
#include "camp/keys/CalendarScreen.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/use/UseScreen.h"
#include "engine/common/TaskScheduler.h"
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

const RowPos kTidyKindRows[MenuRowCount] = {{-1, -1}, {450, 122}, {450, 154}, {450, 186}, {-1, -1},
                                         {-1, -1}, {-1, -1},   {-1, -1},   {-1, -1},   {450, 410}};
const char* const kTidyKindTexts[MenuRowCount] = {"", "武装", "巻物", "道具", "", "", "", "", "", "戻る"};

int AskTidy(int placement) {
  const int y = placement == 1 ? AnswerYLow : AnswerYHigh;
  const RowPos rows[MenuRowCount] = {{-1, -1}, {AnswerYesX, y}, {AnswerNoX, y},  {-1, -1}, {-1, -1},
                                     {-1, -1}, {-1, -1},  {-1, -1},  {-1, -1}, {-1, -1}};
  const char* const texts[MenuRowCount] = {"", "はい", "いいえ", "", "", "", "", "", "", ""};
  CaptionWindow(TidyQuestionText, placement, 0);
  DrawOptionMenuTexts("12", rows, texts, AnswerRowPriority);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption("12", rows, texts, nullptr);
    pick = MapKeyToOption("12", hovered, 0);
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
  if (PendingFieldEffect.id == FieldEffectCalendar) CalendarScreen();
  ClearPendingFieldEffect();
  CampEventPending = 0;
  CampLeaveRequest = 0;
}

}  // namespace

void TidyMenu() {
  const char* keys = "1239";
  DrawOptionMenu(keys, "", kTidyKindRows, kTidyKindTexts);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, kTidyKindRows, kTidyKindTexts, nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick == 1 || pick == 2 || pick == 3 || pick == 9) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  SubScreenState = pick;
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
    return;
  }
  block->phase = TidyPhaseMenu;
  WaitFrames(1);
  SubScreenState = 0;
  SubScreenInnerState = 0;
  SetCampTitle(CampTitleCell, "所持品整理");
  SetHandOverUsesOffered(false);
  ClearPendingFieldEffect();
  for (;;) {
    const int state = SubScreenState;
    if (state == 0) TidyMenu();
    else if (state >= BelongingsArmament && state <= BelongingsItems) ItemActionMenu(state);
    else break;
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

int InventoryTidy(TidyBlock* block) {
  const int id = StartTask(TidyTask, reinterpret_cast<std::uintptr_t>(block), TidyEnd,
                           reinterpret_cast<std::uintptr_t>(block));
  if (id == 0 && block != nullptr) block->phase = 0;
  return id;
}
