// The event footprints: one entry a quest of "EvFtMk.dat", those seen in
// any scenario by title; the chosen one with its six lines and the small
// pictures of up to five characters.

#include <string>
#include <vector>

#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/FontTable.h"
#include "world/state/SeenBits.h"
#include "shell/books/BookData.h"
#include "shell/books/BookPager.h"
#include "shell/books/Books.h"
#include "shell/title/MainMenu.h"
#include "shell/title/TitleMenu.h"
#include "ui/pictures/PictureIds.h"

namespace {

constexpr int kNoPortraitCell = 3594;
constexpr int kLinesX = 392, kLinesY = 568;

struct FootprintPlace {
  int cell, x, y;
};
// Cell and top-left corner of each part of the background, passed through EditionCell when placed.
constexpr FootprintPlace kFootprintBackground[3] = {{38499, 0, 0}, {38498, 368, 0}, {38500, 368, 544}};
// Three places in the upper row and two below, each lower one halfway between two upper ones: 568
// lies midway between 480 and 656.
constexpr FootprintPlace kFootprintSlots[FootprintKindCount] = {{0, 480, 152}, {0, 656, 152}, {0, 832, 152}, {0, 568, 304},
                                              {0, 744, 304}};
constexpr int kOffX = 0, kOffY = 1200;

// The book's working state, made as it opens and gone however its task ends.
struct FootprintScreen {
  BookBuffer entries;
  BookPager pager;
  SpriteHandle* background[3] = {};
  SpriteHandle* lines[FootprintLineCount] = {};
  SpriteHandle* pictures[FootprintKindCount] = {};
  ~FootprintScreen() {
    CloseBookPager(pager);
    for (SpriteHandle*& s : background) DestroySprite(&s);
    for (SpriteHandle*& s : lines) DestroySprite(&s);
    for (SpriteHandle*& s : pictures) DestroySprite(&s);
    FreeByteBuffer(entries);
  }
};
using OpenFootprints = WorkingState<FootprintScreen>;

// Called by the pager with a record index, or -1 to blank the page. Needs the working state to be
// open, since Open's result is used unchecked.
void ShowEntry(int index) {
  FootprintScreen& book = *OpenFootprints::Open();
  const FootprintEntry e = FootprintEntryAt(book.entries, index);
  for (int i = 0; i < FootprintLineCount; ++i) {
    SpriteHandle*& s = book.lines[i];
    if (s == nullptr) CreateSprite(&s);
    SetSpritePriority(s, BookTextPriority);
    // A missing line becomes a blank, which overwrites the text of the entry shown before. The six
    // lines run from y 568 to 568 + 32 * 5 = 728.
    const std::string text = index >= 0 && !e.lines[i].empty() ? e.lines[i] : std::string(BookBlank);
    SetSpriteTextAt(s, FontWhite, text.data(), static_cast<int>(text.size()), kLinesX, kLinesY + 32 * i);
  }
  for (int i = 0; i < FootprintKindCount; ++i) {
    SpriteHandle*& s = book.pictures[i];
    if (s == nullptr) CreateSprite(&s);
    // The entry is tested before its kinds; an empty place moves its sprite off the screen but
    // keeps it for the next entry.
    if (index < 0 || e.kinds[i] == -1) {
      PlaceSprite(s, 0, kOffX, kOffY, BookPicturePriority);
      continue;
    }
    int cell = 0;
    // A kind that is given but has no portrait gets the substitute cell, so it can be told from a
    // place left empty.
    if (!GetKindPortraitId(e.kinds[i], &cell)) cell = kNoPortraitCell;
    PlaceSprite(s, EditionCell(cell), kFootprintSlots[i].x, kFootprintSlots[i].y, BookPicturePriority);
  }
}

}  // namespace

const BookPager* OpenEventFootprintsPager() {
  const FootprintScreen* book = OpenFootprints::Open();
  return book != nullptr ? &book->pager : nullptr;
}

int EventFootprints(MenuActionBlock* block) {
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  return StartTask(EventFootprintsTask, argument, ClearActionRunning, argument);
}

void EventFootprintsTask(std::uintptr_t) {
  {
    // The block ends the working state, and with it the sprites, before the title background is
    // drawn.
    OpenFootprints open;
    FootprintScreen& book = *open;
    AllocFootprintEntries(book.entries, FootprintEntryCount);
    // The result is not needed: after a failed read the records are zero, no title is found and
    // the list is empty.
    ReadFootprintEntries(book.entries, FootprintEntryCount, 0);
    std::vector<int> listed;
    // Only records with a title are listed. Their index in the file is also the number IsEventSeen
    // is asked about, so the records' order must match the numbering of the seen events.
    for (int i = 0; i < FootprintEntryCount; ++i)
      if (!FootprintEntryAt(book.entries, i).title.empty()) listed.push_back(i);
    OpenBookPager(
        book.pager, std::move(listed), [&book](int i) { return FootprintEntryAt(book.entries, i).title; },
        [](int i) { return IsEventSeen(i) != 0; });
    for (int i = 0; i < 3; ++i) {
      CreateSprite(&book.background[i]);
      PlaceSprite(book.background[i], EditionCell(kFootprintBackground[i].cell), kFootprintBackground[i].x,
                  kFootprintBackground[i].y, BookBackgroundPriority);
    }
    // No work is left for each frame, as this book has no movie, so the second callback is null.
    RunBookPager(book.pager, ShowEntry, nullptr);
  }
  DrawTitleBackground(TitleBackgroundCell);
}
