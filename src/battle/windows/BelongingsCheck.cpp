// The belongings check: a category menu, then the category's slots with a
// side menu of the categories; nothing is changed. Another member's
// portrait (picked through the command input) switches the member shown.

#include "battle/windows/BattleWindowRequests.h"
#include "battle/windows/SlotWindow.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "world/state/OptionValues.h"
#include "ui/MenuInput.h"
#include "ui/common/KeyString.h"
#include "ui/items/ItemUseTests.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/RowDrawers.h"

namespace {
// States share their numbers with the categories: 0 is the category menu, 1 to 3 the list of that
// category, and -1 ends the task.
constexpr int StateCategories = 0;
constexpr int StateDone = -1;
constexpr int SideTopY = 122;
constexpr int SideRowX = 56;
constexpr int SideRowStep = 96;
constexpr int TextOffset = 46;

// The category menu down the right with its "戻る"; beside a slot list the
// categories stand in one row under the slots. The categories the member
// may not have are struck.
MenuTable CategoryMenu(const UnitRecord* member, bool side) {
  // Indexed by category, hence the empty first entry. In the side row category 3 stands at x 56 +
  // 96 * 2 = 248.
  const char* const texts[] = {"", "武装", "魔法", "道具"};
  MenuTable menu;
  for (int n = CategoryEquipment; n <= CategoryItems; ++n)
    menu.Add({.key = n,
              .pos = side ? RowPos{SideRowX + SideRowStep * (n - 1), ListBackY}
                          : RowPos{ListSideX, SideTopY + MenuRowStep * (n - 1)},
              .text = texts[n],
              .offered = MatchesUseFlags(member, n, 0) != 0});
  if (!side) menu.Add({.key = BackOption, .pos = {ListSideX, ListBackY}, .text = "戻る"});
  return menu;
}

// Takes the request once: clearing it keeps the next view from leaving again for the same switch.
bool TakeSwitch(BelongingsCheckRequest* r) {
  if (r->switchRequest == 0) return false;
  r->switchRequest = 0;
  return true;
}

int BelongingsCategoryMenu(BelongingsCheckRequest* r) {
  const MenuTable menu = CategoryMenu(r->member, false);
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  DrawOptionMenu(menu.Shown(), menu.Disabled(), rows, texts);
  int next = StateCategories;
  for (;;) {
    // next is still StateCategories here, so the task opens this menu afresh, built for the member
    // now in the request.
    if (TakeSwitch(r)) break;
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    const int pick = MapKeyToOption(keys, hovered, 0);
    if (pick >= CategoryEquipment && pick <= CategoryItems && HasOption(keys, pick)) {
      next = pick;
      break;
    }
    if (pick == BackOption) {
      next = StateDone;
      break;
    }
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  WaitFrames(1);
  return next;
}

int BelongingsItemList(BelongingsCheckRequest* r, int category) {
  MenuTable menu = SlotMenu(category);
  // Option 0 is the verb row of the cast/use window; nothing is used here, so it is moved off the
  // screen.
  menu.SetPos(0, {-1, -1});
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  // ShowSlotList takes the empty slots out of this string, so they cannot be picked; 9 stays as
  // the way back.
  char keys[KeyStringCapacity] = "123456789";
  PagedList list;
  ShowSlotList(r->member, category, keys, &list);
  DrawOptionMenu(keys, "", rows, texts);
  // The side menu: the categories, the one shown marked.
  const MenuTable side = CategoryMenu(r->member, true);
  DrawSubMenuMarkedPtrs(side.Shown(), side.Disabled(), side.Positions(), side.Texts(), category);
  int focused = 0;
  int next = StateCategories;
  for (;;) {
    if (TakeSwitch(r)) break;
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    const int pick = MapKeyToOption(keys, hovered, 0);
    if (pick >= 1 && pick <= ListPageRows && HasOption(keys, pick)) {
      focused = pick;
      FocusSlot(list, pick, rows, texts);
    } else if (pick == BackOption) {
      // Going back has two stages: the first drops the focused slot, the second returns to the
      // category menu.
      if (focused == 0) break;
      focused = 0;
      DropFocus();
    } else if (pick == PickNone && OptionControlMode() != ControlKeyboard) {
      // With the mouse, a click on another category switches to it.
      const int other =
          FindHoveredOptionPtrs(side.Keys(), side.Positions(), side.Texts(), TextOffset, 0, nullptr, nullptr, 1);
      // The category already shown is ignored. Another one becomes the next state directly,
      // without passing through the category menu.
      if (other >= CategoryEquipment && other <= CategoryItems && other != category && KeyTriggered(LeftButton)) {
        next = other;
        break;
      }
    }
    WaitFrames(1);
  }
  ClearSlotWindow();
  WaitFrames(1);
  return next;
}

void ShowBelongingsTitle() { ShowSlotWindowTitle("持物確認"); }

void DestroyBelongingsTitle() { DestroySlotWindowTitle(); }

// Each view returns the state to show next, and the loop runs until the category menu returns
// StateDone. The views read r->member on entry, which is how a switch takes effect.
void BelongingsCheckTask(std::uintptr_t argument) {
  auto* r = reinterpret_cast<BelongingsCheckRequest*>(argument);
  ShowBelongingsTitle();
  int state = StateCategories;
  while (state != StateDone)
    state = state == StateCategories ? BelongingsCategoryMenu(r) : BelongingsItemList(r, state);
}

// running is cleared last, so a caller waiting for 0 finds the window and the title already gone.
void BelongingsCheckEnd(std::uintptr_t argument) {
  ClearSlotWindow();
  DestroyBelongingsTitle();
  reinterpret_cast<BelongingsCheckRequest*>(argument)->running = 0;
}
}  // namespace

int StartBelongingsCheck(BelongingsCheckRequest* request) {
  // Raised before the task starts, so it cannot overwrite the 0 the end handler writes. The task
  // keeps only the pointer, so the request must outlive it.
  request->running = 1;
  const auto a = reinterpret_cast<std::uintptr_t>(request);
  if (StartTask(BelongingsCheckTask, a, BelongingsCheckEnd, a)) return 1;
  request->running = 0;
  return 0;
}
