/*
 * Draws a menu of option rows, polls once a frame until an offered option is picked, then removes
 * the rows and returns the pick.
 */
#include "camp/pages/OptionPick.h"

#include "engine/common/TaskScheduler.h"
#include "ui/common/KeyString.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuTable.h"
#include "ui/menu/RowDrawers.h"

int PickOption(const char* shown, const char* keys, const RowPos* rows, const char* const* texts) {
  // Shown "0129" with keys "09" gives "12" here; characters other than digits are passed over.
  char disabled[KeyStringCapacity] = {};
  for (const char* c = shown; *c != '\0'; ++c)
    if (*c >= '0' && *c <= '9' && !HasOption(keys, *c - '0')) KeyStringAdd(disabled, *c - '0', KeyStringCapacity);
  DrawOptionMenu(shown, disabled, rows, texts);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    // Double-click codes are ignored. Page picks are looked up with HasHoverOption and digits with
    // HasOption, and a pick not among the keys keeps the loop waiting.
    if (pick != PickNone && pick < PickDoubleClick) {
      const bool page = pick == PickNextPage || pick == PickPreviousPage;
      if (page ? HasHoverOption(keys, pick) : HasOption(keys, pick)) break;
    }
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  WaitFrames(1);
  return pick;
}

int PickOption(const MenuTable& menu) { return PickOption(menu.Shown(), menu.Keys(), menu.Positions(), menu.Texts()); }
