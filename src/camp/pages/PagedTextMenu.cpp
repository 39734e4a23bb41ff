/*
 * Draws a list of texts eight rows at a time, turns its pages and returns the pick as an index
 * into the whole list. PagedKeys builds the option string that decides which rows and page buttons
 * a page has; ChoosePagedText draws from it and polls once a frame. It returns with the menu still
 * drawn, so the caller has to call ClearPagedTextMenu afterwards.
 */
#include "camp/pages/PagedTextMenu.h"

#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "ui/menu/MenuTable.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuSprites.h"
#include "ui/menu/MenuTypes.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ListEntry.h"

namespace {
constexpr const char* BackLabel = "戻る";
}

// With 20 texts and extra "9", page 2 holds indexes 16 to 19 and gives "12349-".
std::string PagedKeys(int count, int page, const char* extra) {
  const int pages = ListPageCount(count);
  std::string keys;
  for (int r = 1; r <= ListPageRows; ++r)
    if (page * ListPageRows + r - 1 < count) keys += static_cast<char>('0' + r);
  keys += extra;
  if (page + 1 < pages) keys += '+';
  if (page > 0) keys += '-';
  return keys;
}

int ChoosePagedText(const std::vector<std::string>& texts, int rowX, int* page, bool selectable) {
  const int count = static_cast<int>(texts.size());
  const int pages = ListPageCount(count);
  if (*page < 0) *page = 0;
  if (*page >= pages) *page = pages - 1;
  for (;;) {
    // The page's texts; the keys follow the page.
    const int first = *page * ListPageRows;
    MenuTable menu;
    for (int r = 1; r <= ListPageRows; ++r)
      menu.Add({.key = r,
                .pos = {rowX, PagedRowTopY + PagedRowStep * (r - 1)},
                .text = first + r - 1 < count ? texts[first + r - 1] : std::string()});
    menu.Add({.key = 9, .pos = {PagedBackX, PagedBackY}, .text = BackLabel});
    const RowPos* rows = menu.Positions();
    const char* const* rowTexts = menu.Texts();
    const std::string shown = PagedKeys(count, *page, "9");
    std::string keys = shown, disabled;
    if (!selectable) {
      // A page that is just read still draws its row digits, but as disabled ones. A count of 0
      // yields no row digit here, so the polled keys are 9 and the page keys.
      keys = PagedKeys(0, 0, "9");
      if (*page + 1 < pages) keys += '+';
      if (*page > 0) keys += '-';
      for (char c : shown)
        if (c >= '1' && c <= '8') disabled += c;
    }
    DrawOptionMenu(shown.c_str(), disabled.c_str(), rows, rowTexts);
    DrawListPageButtons(first, count);
    for (;;) {
      const int hovered = ChooseOption(keys.c_str(), rows, rowTexts, nullptr);
      const int pick = MapKeyToOption(keys.c_str(), hovered, 0);
      if (pick == 9) return -1;
      if (pick == PickNextPage && *page + 1 < pages) {
        ++*page;
        break;
      }
      if (pick == PickPreviousPage && *page > 0) {
        --*page;
        break;
      }
      // Row 3 of page 1 returns 8 + 3 - 1 = 10.
      if (selectable && pick >= 1 && pick <= ListPageRows && first + pick - 1 < count) return first + pick - 1;
      WaitFrames(1);
    }
    WaitFrames(1);
  }
}

void ClearPagedTextMenu() {
  ClearOptionRows();
  CloseMenuWindow();
  DestroySprite(&MenuSprites.previousPage);
  DestroySprite(&MenuSprites.nextPage);
}
