// The two books of the main menu driven frame by frame: the pager's pages
// and rows, the seen tests (the special templates' shared bits), closing,
// and golden frames of both books.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleData.h"
#include "SampleEvents.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "engine/display/SpriteHandle.h"
#include "engine/display/SpriteNode.h"
#include "world/state/SceneWords.h"
#include "world/state/SeenBits.h"
#include "shell/books/BookData.h"
#include "shell/books/BookPager.h"
#include "shell/books/Books.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/title/MainMenu.h"
#include "shell/title/TitleMenu.h"
#include "support/ToolkitTestKit.h"
#include "ui/pictures/PictureIds.h"
#include "support/KeyCodes.h"
#include "shell/title/TitleCaption.h"

using namespace toolkit;

namespace {

// Keypad digits and the arrow keys.
using keycode::kKeypad2;
using keycode::kKeypad3;
using keycode::kKeypad4;
using keycode::kKeypad8;
using keycode::kKeypad9;

std::vector<int> BookCells() {
  std::vector<int> cells;
  for (int c = 9; c <= 16; ++c) cells.push_back(c);
  for (int c = 2867; c <= 2931; ++c) cells.push_back(c);
  for (int c = 38498; c <= 38500; ++c) cells.push_back(c);
  cells.push_back(3594);
  for (int kind : {237, 7, 27, 32, 120, 54, 83, 109, 206}) {
    int cell = 0;
    if (GetKindPortraitId(kind, &cell)) cells.push_back(cell);
    if (GetKindPictureId(kind, &cell)) cells.push_back(cell);
  }
  for (int c : MouseCursorCells()) cells.push_back(c);
  return cells;
}

using titletest::CaptionText;

// The main menu over a folder with the sample books and one cleared
// scenario, so that "3" and "4" open the books.
struct BookRun {
  BookRun() : display(BookCells()) {
    display.folder.Write("save/orv10000e", std::string("\1\0\0\0", 4));
    SampleTarget target;
    target.deluxe = IsDeluxe;
    target.out = display.folder.Path().string();
    target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
    EXPECT_TRUE(WriteSampleBooks(target));
    AllocCharacterSeenBits(CharacterSeenBits, CharacterBookSize);
    AllocEventSeenBits(EventSeenBits, EventBookSize);
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
    NextScene = SceneNone;
    StartMainMenu(&running);
    frames.Frames(2);
  }
  ~BookRun() {
    KillAllTasks();
    ClearMainMenuScreen(0);
    FreeSeenBits(CharacterSeenBits);
    FreeSeenBits(EventSeenBits);
  }
  ToolkitDisplay display;
  ToolkitFrames frames;
  std::int32_t running = 1;
};

TEST(Books, CharacterBookListsMetEntriesAndMovesByRows) {
  BookRun run;
  // File rows 0, 5 and 14 stand on the first page in both editions, row 32
  // on the second.
  MarkCharacterSeen(237, 237);  // row 0, the hero
  MarkCharacterSeen(27, 27);    // row 5
  MarkCharacterSeen(54, 54);    // row 14
  MarkCharacterSeen(120, 5);    // row 32: the shared bit 401, whatever the entry
  run.frames.Tap(kKeypad3);
  run.frames.Frames(3);
  ASSERT_NE(OpenCharacterBookPager(), nullptr);
  const BookPager& p = *OpenCharacterBookPager();
  ASSERT_EQ(p.state, 1);
  EXPECT_GT(p.total, BookRowsPerPage);
  EXPECT_EQ(p.seen, 4);
  EXPECT_EQ(CurrentBookEntry(p), 0);  // the page opens on its first seen entry
  EXPECT_EQ(p.names[1], UnseenBookRow);
  EXPECT_FALSE(p.selectable[1]);

  run.frames.Tap(kKeypad2);
  run.frames.Frames(2);
  EXPECT_EQ(CurrentBookEntry(p), 5);
  run.frames.Tap(kKeypad2);
  run.frames.Frames(2);
  EXPECT_EQ(CurrentBookEntry(p), 14);
  // From the page's last seen row "下" turns to the next page and its first
  // seen row; "上" from there comes back to the last seen row of the first.
  run.frames.Tap(kKeypad2);
  run.frames.Frames(3);
  EXPECT_EQ(p.page, 1);
  EXPECT_EQ(CurrentBookEntry(p), 32);
  run.frames.Tap(kKeypad8);
  run.frames.Frames(3);
  EXPECT_EQ(p.page, 0);
  EXPECT_EQ(CurrentBookEntry(p), 14);

  run.frames.Tap(kKeypad9);
  run.frames.Frames(4);
  EXPECT_EQ(OpenCharacterBookPager(), nullptr);
  EXPECT_EQ(CaptionText(), "メインメニュー");
  EXPECT_EQ(run.running, 1);
}

TEST(Books, FootprintsCountTitledEventsAndARightClickCloses) {
  BookRun run;
  MarkEventSeen(77);
  MarkEventSeen(13);  // an event without an entry counts for nothing
  run.frames.Tap(kKeypad4);
  run.frames.Frames(3);
  ASSERT_NE(OpenEventFootprintsPager(), nullptr);
  const BookPager& p = *OpenEventFootprintsPager();
  ASSERT_EQ(p.state, 1);
  // One footprint for every authored quest.
  EXPECT_EQ(p.total,
            static_cast<int>(ReadSampleQuests(std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data").size()));
  EXPECT_EQ(p.seen, 1);
  EXPECT_EQ(CurrentBookEntry(p), 77);
  // Opened by a digit key, the book is in keyboard mode: the first click only
  // brings the mouse mode back, the next right click closes.
  run.frames.Tap(2);  // right button
  run.frames.Frames(2);
  EXPECT_EQ(p.state, 1);
  EXPECT_EQ(MouseModeFlag, 1);
  run.frames.Tap(2);
  run.frames.Frames(4);
  EXPECT_EQ(OpenEventFootprintsPager(), nullptr);
  EXPECT_EQ(CaptionText(), "メインメニュー");
}

// A book left open when its task is killed (the program quitting, a test
// ending) lets go of its sprites: on the next display both books open again
// and draw their entries.
TEST(Books, ABookKilledWhileOpenOpensAgainOnTheNextDisplay) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    BookRun run;
    MarkEventSeen(77);
    MarkCharacterSeen(237, 237);
    run.frames.Tap(kKeypad4);
    run.frames.Frames(3);
    ASSERT_NE(OpenEventFootprintsPager(), nullptr);
    EXPECT_EQ(CurrentBookEntry(*OpenEventFootprintsPager()), 77);
    KillAllTasks();
    EXPECT_EQ(OpenEventFootprintsPager(), nullptr);
    StartMainMenu(&run.running);
    run.frames.Frames(2);
    run.frames.Tap(kKeypad3);
    run.frames.Frames(3);
    ASSERT_NE(OpenCharacterBookPager(), nullptr);
    EXPECT_EQ(CurrentBookEntry(*OpenCharacterBookPager()), 0);
    // Left open: the run's end kills it with the display still there.
  }
}

// Pages of 19 rows: 400 entries make 22 pages, the last with one entry; a
// page with nothing seen has no current row, so "上" and "下" turn pages.
TEST(Books, PagesAndUnseenPages) {
  BookPager p;
  std::vector<int> all(400);
  for (int i = 0; i < 400; ++i) all[static_cast<std::size_t>(i)] = i;
  OpenBookPager(p, all, [](int) { return std::string("x"); }, [](int i) { return i >= 38; });
  EXPECT_EQ(p.lastPage, 21);
  EXPECT_EQ(p.remainder, 1);
  EXPECT_EQ(p.seen, 362);
  p.page = 0;
  FillBookPage(p, 1);
  EXPECT_EQ(p.requestedRow, -1);  // nothing seen on page 1
  p.page = 21;
  EXPECT_FALSE(HasNextBookPage(p));
  FillBookPage(p, 21);
  EXPECT_EQ(p.names[0], "x");
  EXPECT_EQ(p.names[1], "");

  // 38 entries: two full pages; the second has no next page.
  std::vector<int> two(all.begin(), all.begin() + 38);
  OpenBookPager(p, two, nullptr, [](int) { return true; });
  p.page = 1;
  EXPECT_FALSE(HasNextBookPage(p));
  p.page = 0;
  EXPECT_TRUE(HasNextBookPage(p));
  // Coming back to an earlier page chooses its last seen row.
  p.page = 1;
  FillBookPage(p, 0);
  EXPECT_EQ(p.requestedRow, 18);
  CloseBookPager(p);
}

TEST(BooksGolden, BothBooks) {
  const std::string edition = IsDeluxe ? "deluxe" : "standard";
  BookRun run;
  MarkCharacterSeen(237, 237);
  MarkCharacterSeen(32, 32);
  run.frames.Tap(kKeypad3);
  run.frames.Frames(3);
  ExpectGolden("tests/shell/books/golden", edition + "-character-book", run.display.RenderRgb());
  run.frames.Tap(kKeypad9);
  run.frames.Frames(4);
  MarkEventSeen(12);
  MarkEventSeen(270);
  run.frames.Tap(kKeypad4);
  run.frames.Frames(3);
  ExpectGolden("tests/shell/books/golden", edition + "-event-footprints", run.display.RenderRgb());
}

}  // namespace
