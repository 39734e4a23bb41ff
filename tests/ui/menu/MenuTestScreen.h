#pragma once
// A test screen of menus, run as the game runs its screens: a task draws a
// page of option rows 1 to 8 out of a longer list, the cancel row 9 and the
// page buttons, then loops once a frame on the hover search and
// MapKeyToOption until the menu is cancelled. Choosing an entry says so in a
// message window and waits for a key before the menu goes on. Set-up and the
// per-frame step are apart so that further pieces can be added to the screen.

#include <string>
#include <vector>

#include "ui/common/KeyString.h"
#include "ui/menu/MenuTypes.h"

namespace menutest {

inline constexpr int kEntryCount = 19;  // pages of 8, 8 and 3 entries
inline constexpr int kEntriesPerPage = 8;
inline constexpr int kDisabledEntry = 3;  // row 4 of the first page cannot be chosen

// Rows 1 to 8 down the left side, row 9 below them, row 0 not shown.
extern const RowPos kTestRows[MenuRowCount];

struct MenuTestScreen {
  int running = 0;
  int page = 0;
  int hovered = 255;
  std::vector<int> picks;    // every pick, in order
  std::vector<int> chosen;   // the entries chosen (index into the list)
  char shown[KeyStringCapacity] = {};
  char enabled[KeyStringCapacity] = {};
  const char* texts[MenuRowCount] = {};
};

int PageCount();
// The message a choice of `entry` shows.
std::string ChoiceMessage(int entry);
// Draws the page: rows, disabled rows and page buttons.
void DrawMenuTestPage(MenuTestScreen& screen);
void SetUpMenuTestScreen(MenuTestScreen& screen);
// One frame of the menu loop; returns this frame's pick (255 none). Run in
// the screen's task, a choice waits there until its message is closed.
int StepMenuTestScreen(MenuTestScreen& screen);
void CloseMenuTestScreen(MenuTestScreen& screen);
// Starts the screen's task; `screen` must outlive it. running is 1 until the
// menu is cancelled (or the task is killed).
int StartMenuTestScreen(MenuTestScreen& screen);

}  // namespace menutest
