/*
 * Runs the letters and the keys as blocking loops that draw a page, poll the menu once a frame and
 * return when the player goes back. The letters alternate between a list and an open letter:
 * SubScreenInnerState says which one runs next, and a LetterChoice carries the page and the chosen
 * letter between them. SubScreenState set to 0 signals that the whole view is over. The held
 * letters are fetched anew whenever the list opens, so a letter thrown away while open is gone on
 * return.
 */
#include "camp/belongings/LettersView.h"

#include <cstring>
#include <vector>

#include "camp/belongings/HoldingCounts.h"
#include "camp/keys/KeysList.h"
#include "camp/pages/PagedTextMenu.h"
#include "camp/screen/CampWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/SpriteHandle.h"
#include "event/runtime/LetterReadHooks.h"
#include "event/screens/LetterView.h"
#include "event/letters/AwayLetters.h"
#include "ui/menu/MenuTable.h"
#include "ui/common/KeyString.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuSprites.h"
#include "ui/menu/RowDrawers.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/lists/ListEntry.h"

namespace {

constexpr int InnerLetterList = 0;
constexpr int InnerReading = 1;
constexpr int InnerDone = 2;  // an event took the letter: the view ends
constexpr int LetterRowX = 274;
constexpr int LetterRowTopY = 122;
constexpr int LetterTextTopY = 128;
constexpr int ColumnYearX = 320;
constexpr int ColumnMonthX = 376;
constexpr int ColumnDayX = 504;
constexpr int ColumnSenderX = 560;
constexpr int ColumnReadX = 720;
constexpr int Columns = 5;
constexpr int ColumnPriority = 5000;

// The page and the letter chosen (both -1 none), kept while a letter is read.
struct LetterChoice {
  // Survives the trip into an open letter, so the list reopens on the page it was left at.
  int page = -1;
  // A letter's serial, not its row: rows shift when a letter is removed.
  int chosen = -1;
};

// Owns the text sprites of one list page and destroys them when the list is left. Copying is
// forbidden because two owners would destroy the same sprites.
struct LetterRowSprites {
  SpriteHandle* columns[ListPageRows][Columns] = {};
  LetterRowSprites() = default;
  LetterRowSprites(const LetterRowSprites&) = delete;
  LetterRowSprites& operator=(const LetterRowSprites&) = delete;
  ~LetterRowSprites() {
    for (auto& row : columns)
      for (SpriteHandle*& s : row) DestroySprite(&s);
  }
};

// Creates the sprite on first use and reuses it afterwards. Empty text clears the sprite but keeps
// it, ready for the next page.
void SetLetterText(SpriteHandle*& s, int font, const char* text, int x, int y, int priority) {
  if (s == nullptr) CreateSprite(&s);
  if (s == nullptr) return;
  if (text[0] == '\0') {
    ClearSpriteText(s);
    return;
  }
  SetSpriteTextAt(s, font, text, static_cast<int>(std::strlen(text)), x, y);
  SetSpritePriority(s, static_cast<std::uint32_t>(priority));
}

std::vector<std::int32_t> HeldLetters() {
  const int count = LetterListCount();
  std::vector<std::int32_t> serials(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0) FillLetterList(serials.data(), count);
  return serials;
}

// Fills every row of the page, including those past the last letter. These get empty texts, which
// wipes what a fuller page left there. A letter whose texts cannot be fetched shows as a blank row
// too.
void DrawLetterRows(LetterRowSprites& sprites, const std::vector<std::int32_t>& letters, int page) {
  static const int kX[Columns] = {ColumnYearX, ColumnMonthX, ColumnDayX, ColumnSenderX, ColumnReadX};
  for (int r = 0; r < ListPageRows; ++r) {
    const int index = page * ListPageRows + r;
    LetterRowText t{};
    const bool any = index < static_cast<int>(letters.size()) && LetterRowTexts(letters[index], &t);
    const char* texts[Columns] = {any ? t.year : "", any ? t.month : "", any ? t.day : "", any ? t.sender : "",
                                  any && t.readState != nullptr ? t.readState : ""};
    for (int c = 0; c < Columns; ++c)
      SetLetterText(sprites.columns[r][c], 0, texts[c], kX[c], LetterTextTopY + MenuRowStep * r, ColumnPriority);
  }
}

int LettersList(LetterChoice& choice) {
  std::vector<std::int32_t> letters = HeldLetters();
  const int count = static_cast<int>(letters.size());
  const int pages = ListPageCount(count);
  int page = choice.page >= 0 ? choice.page : 0;
  // Throwing away the sole letter of the last page leaves the remembered page past the end: page 2
  // with two pages left becomes page 1.
  if (page >= pages) page = pages - 1;
  ShowHoldingCounts(HoldingLetters);
  ScopeExit hideCounts([] { HideHoldingCounts(); });
  LetterRowSprites sprites;
  // The letters stand beside the rows; the keys follow the page.
  MenuTable menu;
  for (int r = 1; r <= ListPageRows; ++r) menu.Add({.key = r, .pos = {LetterRowX, LetterRowTopY + MenuRowStep * (r - 1)}});
  menu.Add({.key = 9, .pos = {PagedBackX, PagedBackY}, .text = "戻る"});
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  int result = InnerLetterList;
  for (bool done = false; !done;) {
    // The accepted keys depend on the page, so they are rebuilt with the drawing after each page
    // turn. The inner loop polls input until something changes.
    const std::string keys = PagedKeys(count, page, "9");
    DrawOptionMenu(keys.c_str(), "", rows, texts);
    DrawListPageButtons(page * ListPageRows, count);
    DrawLetterRows(sprites, letters, page);
    for (;;) {
      const int hovered = ChooseOption(keys.c_str(), rows, texts, nullptr);
      const int pick = MapKeyToOption(keys.c_str(), hovered, 0);
      if (pick == 9) {
        // A zero state together with the list result is what ends LettersLoop.
        SubScreenState = 0;
        choice = LetterChoice{};
        result = InnerLetterList;
        done = true;
        break;
      }
      if (pick == PickNextPage && page + 1 < pages) {
        ++page;
        break;
      }
      if (pick == PickPreviousPage && page > 0) {
        --page;
        break;
      }
      // Rows beyond the last letter are ignored, which also keeps the index into letters in range.
      if (pick >= 1 && pick <= ListPageRows && page * ListPageRows + pick - 1 < count) {
        choice.page = page;
        choice.chosen = letters[page * ListPageRows + pick - 1];
        result = InnerReading;
        done = true;
        break;
      }
      WaitFrames(1);
    }
    WaitFrames(1);
  }
  ClearPagedTextMenu();
  return result;
}

int ReadLetter(const LetterChoice& choice) {
  const std::int32_t serial = choice.chosen;
  // The letter may no longer be held; the list then opens again.
  if (FindLetter(serial) == nullptr) return InnerLetterList;
  ShowLetterEntries(serial);
  // Covers leaving the scope early; the normal path hides the letter sooner, before the frame wait
  // below.
  ScopeExit hideLetter([] { HideLetterEntries(); });
  const MenuTable menu{{.key = 1, .pos = {376, 410}, .text = "捨てる"}, {.key = 9, .pos = {536, 410}, .text = "閉じる"}};
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  DrawOptionMenuTexts(keys, rows, texts, LetterOptionPriority);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick == 1 || pick == 9) break;
    WaitFrames(1);
  }
  // Moves the field from 0 to 1 and leaves any other value as it is.
  if (GetSentLetterField(serial) == 0) SetSentLetterField(serial, 1);
  MarkLetterRead(serial);
  // The removal comes before the event hooks, so they are handed the serial of a letter that is
  // already gone.
  if (pick == 1) RemoveSentLetter(serial);
  const int eventTook = LetterReadHooks(serial);
  HideLetterEntries();
  ClearOptionRows();
  CloseMenuWindow();
  WaitFrames(1);
  if (eventTook) {
    // The camp closes and waits while the event's page runs.
    CampEventPending = 1;
    SubScreenState = 0;
    // Neither list nor reading, so LettersLoop falls into its break on the next pass.
    return InnerDone;
  }
  return InnerLetterList;
}

}  // namespace

// SubScreenState must be nonzero on entry: it is tested after every pass, and with 0 the view
// would end on closing a letter instead of returning to the list.
void LettersLoop() {
  LetterChoice choice;
  SubScreenInnerState = InnerLetterList;
  for (;;) {
    int result = InnerLetterList;
    if (SubScreenInnerState == InnerLetterList) result = LettersList(choice);
    else if (SubScreenInnerState == InnerReading) result = ReadLetter(choice);
    else break;
    SubScreenInnerState = result;
    if (SubScreenState == 0 && result == InnerLetterList) break;
  }
  // Both ways out meet here, so the inner state is cleared even after an event left it at
  // InnerDone.
  SubScreenState = 0;
  SubScreenInnerState = 0;
}

// Copies the text of each key into its own string, since the buffer is reused, and pages through
// them. The pick is ignored: the keys can be looked at but not used here.
void KeysView() {
  std::vector<std::string> texts;
  for (const int key : KeysListEntries(false)) {
    char text[64];
    KeysEntryText(key, text, sizeof text);
    texts.emplace_back(text);
  }
  int page = 0;
  ChoosePagedText(texts, KeysRowX, &page, false);
  ClearPagedTextMenu();
  SubScreenState = 0;
  SubScreenInnerState = 0;
  WaitFrames(1);
}
