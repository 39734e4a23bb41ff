/*
 * Keeps one paged list: the page and row shown, those asked for, and the sprites that draw them. A
 * page or row change is first only asked for, in requestedPage or requestedRow; StepBookPager
 * applies it at the start of the next frame, then reads the input and draws. RunBookPager repeats
 * that step until state turns negative and hands each new entry to the book's own callback.
 * OpenBookPager has to come first, since it sets the page counts and the requests the first step
 * works from.
 */
#include "shell/books/BookPager.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/sound/SoundSystem.h"
#include "shell/title/TitleMenu.h"
#include "ui/MenuInput.h"
#include "ui/SoundEffects.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"

namespace {

// Lower numbers stand nearer the front: texts at 1000 cover these cells, and the cells cover the
// background at 6000.
constexpr std::uint32_t kPagePriority = 3000;      // cells; texts stand in front of them

constexpr int kRowCell = 2867;
constexpr int kRowHoveredCell = 2889;
constexpr int kRowCurrentCell = 2878;
constexpr int kRowHoveredFont = 1;
constexpr int kRowCurrentFont = 6;
constexpr int kRowX = 34;
constexpr int kRowTop = 26;
constexpr int kRowTextX = 72;

// Groups of the menu keys (ui/MenuInput.h).
constexpr int kKeyUp = 8;
constexpr int kKeyDown = 2;
constexpr int kKeyClose = 9;

struct PageButton {
  const char* label;
  int cell, hoveredCell;
  int x, y;          // cell and area's top-left
  int textY;
};
constexpr PageButton kPageButtons[3] = {
    {"上", 2876, 2898, 34, 634, 640}, {"下", 2870, 2892, 34, 666, 672}, {"戻る", 2877, 2899, 34, 698, 704}};
constexpr int kUp = 0, kDown = 1, kBack = 2;

struct Arrow {
  int cell, hoveredCell;
  int x, y, right, bottom;
};
constexpr Arrow kArrows[2] = {{2900, 2902, 138, 666, 162, 690}, {2901, 2903, 186, 666, 210, 690}};
constexpr int kPrevious = 0, kNext = 1;


// The area grows with the label, 8 pixels a byte from the text's left edge: a label of 4 bytes
// ends at 72 + 32 = 104.
int ButtonRight(const PageButton& b) { return kRowTextX + 8 * static_cast<int>(std::strlen(b.label)); }

bool MouseOnButton(int b) {
  const PageButton& k = kPageButtons[b];
  return PointInRect(GetMouseX(), GetMouseY(), k.x, k.y, ButtonRight(k), k.y + 28);
}
bool MouseOnArrow(int a) {
  const Arrow& k = kArrows[a];
  return PointInRect(GetMouseX(), GetMouseY(), k.x, k.y, k.right, k.bottom);
}

void PlayChoice() { StartSound(EditionSoundId(ChoiceSound)); }

void PutCell(SpriteHandle*& s, int cell, int x, int y) {
  if (s == nullptr) CreateSprite(&s);
  PlaceSprite(s, EditionCell(cell), x, y, kPagePriority);
}

void PutText(SpriteHandle*& s, int font, const std::string& text, int x, int y) {
  if (s == nullptr) CreateSprite(&s);
  SetSpritePriority(s, 1000);
  SetSpriteTextAt(s, font, text.data(), static_cast<int>(text.size()), x, y);
}

// lastPage is total / 19, the page after the full ones: 40 entries give 19 rows on pages 0 and 1
// and 2 rows on page 2. With 38 entries lastPage is 2 as well, but has no rows.
int RowsOnPage(const BookPager& p, int page) {
  if (page < 0) return 0;
  if (page < p.lastPage) return BookRowsPerPage;
  return page == p.lastPage ? p.remainder : 0;
}

// From the first selectable row, or with no current row, the step becomes a page turn, and
// FillBookPage then picks the earlier page's last selectable row. Elsewhere rows not seen yet are
// skipped.
void GoUp(BookPager& p) {
  if (p.row < 0 || p.row == p.firstRow) {
    if (HasPreviousBookPage(p)) p.requestedPage = p.page - 1;
    return;
  }
  for (int i = p.row - 1; i >= 0; --i)
    if (p.selectable[i]) {
      p.requestedRow = i;
      return;
    }
}

// The mirror of GoUp. A page without any seen entry has row -1, so the same test lets the player
// pass through it instead of getting stuck.
void GoDown(BookPager& p) {
  if (p.row < 0 || p.row == p.lastRow) {
    if (HasNextBookPage(p)) p.requestedPage = p.page + 1;
    return;
  }
  for (int i = p.row + 1; i < BookRowsPerPage; ++i)
    if (p.selectable[i]) {
      p.requestedRow = i;
      return;
    }
}

}  // namespace

void OpenBookPager(BookPager& pager, std::vector<int> entries, std::function<std::string(int)> rowText,
                   std::function<bool(int)> isSeen) {
  // The sprites must go before the pager is reset, or their handles would be overwritten and the
  // sprites left on the screen.
  CloseBookPager(pager);
  pager = BookPager{};
  pager.entries = std::move(entries);
  pager.rowText = std::move(rowText);
  pager.isSeen = std::move(isSeen);
  pager.total = static_cast<int>(pager.entries.size());
  for (int e : pager.entries)
    if (pager.isSeen && pager.isSeen(e)) ++pager.seen;
  pager.lastPage = pager.total / BookRowsPerPage;
  pager.remainder = pager.total % BookRowsPerPage;
  // Page -1 differs from the requested page 0, so the first StepBookPager fills the page; as 0
  // lies after -1, the list starts on its first selectable row.
  pager.page = -1;
  pager.requestedPage = 0;
  pager.state = 1;
}

// Takes down the sprites only; entries, page and state stay as they are. It also runs on a pager
// never drawn, whose handles are still null.
void CloseBookPager(BookPager& pager) {
  for (int i = 0; i < BookRowsPerPage; ++i) {
    DestroySprite(&pager.rowCells[i]);
    DestroySprite(&pager.rowTexts[i]);
  }
  for (int i = 0; i < 3; ++i) {
    DestroySprite(&pager.buttons[i]);
    DestroySprite(&pager.buttonTexts[i]);
    DestroySprite(&pager.counter[i]);
  }
  for (SpriteHandle*& s : pager.arrows) DestroySprite(&s);
}

bool HasPreviousBookPage(const BookPager& p) { return p.page > 0; }

bool HasNextBookPage(const BookPager& p) {
  if (p.page >= p.lastPage) return false;
  // With 38 entries page 2 would be empty, so page 1 is the end; with 40 entries page 2 holds 2
  // rows and can be reached.
  return !(p.remainder == 0 && p.page == p.lastPage - 1);
}

void FillBookPage(BookPager& p, int page) {
  for (int i = 0; i < BookRowsPerPage; ++i) {
    p.selectable[i] = false;
    p.names[i].clear();
  }
  p.firstRow = p.lastRow = -1;
  const int rows = RowsOnPage(p, page);
  for (int i = 0; i < rows; ++i) {
    const std::size_t index = static_cast<std::size_t>(page) * BookRowsPerPage + static_cast<std::size_t>(i);
    if (index >= p.entries.size()) break;
    const int entry = p.entries[index];
    // The row text is asked for only when the entry is seen. firstRow keeps the first such row,
    // while lastRow moves on to the last one.
    if (p.isSeen && p.isSeen(entry)) {
      p.names[i] = p.rowText ? p.rowText(entry) : std::string();
      p.selectable[i] = true;
      if (p.firstRow < 0) p.firstRow = i;
      p.lastRow = i;
    } else {
      p.names[i] = UnseenBookRow;
    }
  }
  // p.page must still be the page being left here, since the comparison tells the direction of the
  // turn.
  p.requestedRow = page > p.page ? p.firstRow : p.lastRow;
}

// The place in the list is turned into the record's index in the file: page 2, row 3 is entries[2
// * 19 + 3], or entries[41]. The two numbers part as soon as a record is left out of the list.
int CurrentBookEntry(const BookPager& p) {
  if (p.row < 0 || p.page < 0) return -1;
  const std::size_t index = static_cast<std::size_t>(p.page) * BookRowsPerPage + static_cast<std::size_t>(p.row);
  return index < p.entries.size() ? p.entries[index] : -1;
}

int StepBookPager(BookPager& p) {
  int changed = -1;
  // The page goes before the row: filling it replaces requestedRow, so a row asked for on the old
  // page is dropped. Row -1 then makes the new page's row count as a change even if it has the
  // same number.
  if (p.requestedPage != p.page) {
    FillBookPage(p, p.requestedPage);
    p.page = p.requestedPage;
    p.row = -1;
    changed = -2;
  }
  // After a page turn the new row's entry replaces the -2; a page with nothing selectable keeps
  // it, and the details go blank.
  if (p.requestedRow != p.row) {
    p.row = p.requestedRow;
    changed = p.row >= 0 ? CurrentBookEntry(p) : -2;
  }
  // The click that ends keyboard mode only brings the mouse back: it chooses no row and does not
  // close the book.
  if (IsKeyboardMode() && (KeyTriggered(LeftButton) || KeyTriggered(RightButton))) {
    SetMouseMode(1);
  } else {
    TrackBookRows(p);
    BookNavigation(p);
  }
  DrawBookPager(p);
  return changed;
}

void TrackBookRows(BookPager& p) {
  p.hoveredRow = -1;
  if (IsKeyboardMode()) return;
  const int mx = GetMouseX(), my = GetMouseY();
  for (int i = 0; i < BookRowsPerPage; ++i) {
    if (!p.selectable[i]) continue;
    const int top = kRowTop + MenuRowStep * i;
    // The width follows the name's bytes, so a name of 10 bytes reaches to 64 + 80 = 144.
    const int right = 64 + 8 * static_cast<int>(p.names[i].size());
    if (!PointInRect(mx, my, kRowX, top, right, top + 28)) continue;
    p.hoveredRow = i;
    if (KeyTriggered(LeftButton)) {
      PlayChoice();
      p.requestedRow = i;
    }
  }
}

void BookNavigation(BookPager& p) {
  // The mode is read once here; a later SetMouseMode in this call does not change what counts as a
  // click.
  const bool mouse = !IsKeyboardMode();
  const bool click = mouse && KeyTriggered(LeftButton);
  p.hoveredButton = -1;
  if (mouse) {
    for (int b = 0; b < 3; ++b)
      if (MouseOnButton(b)) p.hoveredButton = b;
    for (int a = 0; a < 2; ++a)
      if (MouseOnArrow(a) && (a == kPrevious ? HasPreviousBookPage(p) : HasNextBookPage(p))) p.hoveredButton = 3 + a;
  }

  // Closing.
  if (NumberKeyHeld(kKeyClose)) {
    SetMouseMode(0);
    p.hoveredButton = kBack;
  }
  if ((click && MouseOnButton(kBack)) || NumberKeyTriggered(kKeyClose)) {
    PlayChoice();
    p.state = -1;
    return;
  }
  if (mouse && KeyTriggered(RightButton)) {
    p.state = -1;
    return;
  }

  // Up and down: a row at a time, or a page from the page's first or last row.
  if (IsKeyboardMode() && NumberKeyHeld(kKeyUp)) p.hoveredButton = kUp;
  if (IsKeyboardMode() && NumberKeyHeld(kKeyDown)) p.hoveredButton = kDown;
  if (NumberKeyTriggered(kKeyUp) || (click && MouseOnButton(kUp))) {
    PlayChoice();
    GoUp(p);
  } else if (NumberKeyTriggered(kKeyDown) || (click && MouseOnButton(kDown))) {
    PlayChoice();
    GoDown(p);
  }

  // Page arrows.
  if (IsKeyboardMode() && (NumberKeyHeld(KeyGroupUp) || NumberKeyHeld(KeyGroupMinus)) && HasPreviousBookPage(p))
    p.hoveredButton = 3 + kPrevious;
  if (IsKeyboardMode() && (NumberKeyHeld(KeyGroupDown) || NumberKeyHeld(KeyGroupPlus)) && HasNextBookPage(p))
    p.hoveredButton = 3 + kNext;
  const bool previous = NumberKeyTriggered(KeyGroupUp) || NumberKeyTriggered(KeyGroupMinus) || IsWheelUp() ||
                        (click && MouseOnArrow(kPrevious));
  const bool next = NumberKeyTriggered(KeyGroupDown) || NumberKeyTriggered(KeyGroupPlus) || IsWheelDown() ||
                    (click && MouseOnArrow(kNext));
  // This comes after the row step, so a page asked for here replaces one asked for by GoUp or
  // GoDown in the same frame.
  if (previous && HasPreviousBookPage(p)) {
    PlayChoice();
    p.requestedPage = p.page - 1;
  } else if (next && HasNextBookPage(p)) {
    PlayChoice();
    p.requestedPage = p.page + 1;
  }
}

void DrawBookPager(BookPager& p) {
  const int rows = RowsOnPage(p, p.page);
  for (int i = 0; i < BookRowsPerPage; ++i) {
    // Rows past the end of a short page lose their sprites; PutCell and PutText make them again
    // when a fuller page comes, which needs the destroyed handle to be null.
    if (i >= rows) {
      DestroySprite(&p.rowCells[i]);
      DestroySprite(&p.rowTexts[i]);
      continue;
    }
    const int y = kRowTop + MenuRowStep * i;
    const bool current = i == p.row, hovered = i == p.hoveredRow;
    PutCell(p.rowCells[i], current ? kRowCurrentCell : hovered ? kRowHoveredCell : kRowCell, kRowX, y);
    // A row not seen yet keeps its question marks off the screen.
    const int textY = p.selectable[i] ? MenuRowStep * (i + 1) : BookOffScreenY;
    PutText(p.rowTexts[i], current ? kRowCurrentFont : hovered ? kRowHoveredFont : RowFont, p.names[i], kRowTextX,
            textY);
  }
  for (int b = 0; b < 3; ++b) {
    const PageButton& k = kPageButtons[b];
    const bool hovered = p.hoveredButton == b;
    PutCell(p.buttons[b], hovered ? k.hoveredCell : k.cell, k.x, k.y);
    PutText(p.buttonTexts[b], hovered ? kRowHoveredFont : RowFont, k.label, kRowTextX, k.textY);
  }
  for (int a = 0; a < 2; ++a) {
    const Arrow& k = kArrows[a];
    const bool shown = a == kPrevious ? HasPreviousBookPage(p) : HasNextBookPage(p);
    // An arrow that leads nowhere waits off the screen, so its sprite is kept for the next page.
    PutCell(p.arrows[a], p.hoveredButton == 3 + a ? k.hoveredCell : k.cell, k.x, shown ? k.y : BookOffScreenY);
  }
  char number[16];
  // Padding to three places keeps the digits in their columns: 7 is drawn as two blanks and a 7.
  std::snprintf(number, sizeof number, "%3d", p.seen);
  PutText(p.counter[0], RowFont, number, 136, 640);
  PutText(p.counter[1], RowFont, "/", 172, 640);
  std::snprintf(number, sizeof number, "%3d", p.total);
  PutText(p.counter[2], RowFont, number, 192, 640);
}

void RunBookPager(BookPager& pager, void (*show)(int entry), void (*eachFrame)()) {
  show(-1);
  while (pager.state >= 0) {
    const int changed = StepBookPager(pager);
    // Both -2 and a missing entry reach the callback as -1, while a plain -1 means nothing changed
    // and calls nothing.
    if (changed != -1) show(changed >= 0 ? changed : -1);
    if (eachFrame != nullptr) eachFrame();
    // The frame that closes the book still runs both callbacks, but does not wait for another
    // frame.
    if (pager.state < 0) break;
    WaitFrames(1);
  }
}
