// The information check over the map notes: paging, deleting, the index
// kept between visits, and notes that do not fit.

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenDriver.h"
#include "world/notes/MapNotes.h"
#include "camp/info/InformationCheck.h"
#include "engine/common/TaskScheduler.h"
#include "world/records/GameHeader.h"
#include "support/KeyCodes.h"

namespace {

using namespace menutest;

// Runs the viewer as a task beside a simulated input rig, so a test can press keys frame by frame
// while the viewer waits for them. A test fills the notes and opens the viewer, then sends keys
// and reads the shared note list and the text built from it.
class InformationCheckTest : public ::testing::Test {
 protected:
  // The viewer's task holds the address of open_, a member of this fixture, so a viewer still open
  // must be killed before the fixture is destroyed.
  void TearDown() override { KillAllTasks(); }
  static void AddNotes(int n) {
    for (int i = 0; i < n; ++i) {
      MapNote note;
      note.year = 1000;
      note.month = 1;
      note.day = static_cast<std::int16_t>(i + 1);
      const std::string text = "note " + std::to_string(i);
      note.text.assign(text.begin(), text.end());
      note.text.push_back('\0');
      AddMapNote(note);
    }
  }
  // Opens the viewer in a task; `open` turns 0 when it was closed.
  void Open(ScreenDriver& d) {
    // Set before the task starts, since the task itself writes the 0 once InformationCheck
    // returns.
    open_ = 1;
    ASSERT_NE(StartTask([](std::uintptr_t a) {
                InformationCheck();
                *reinterpret_cast<int*>(a) = 0;
              },
                        reinterpret_cast<std::uintptr_t>(&open_)),
              0);
    d.Frames(2);
  }
  static void Key(ScreenDriver& d, int key) {
    // Press and release go in separate frames; two more frames let the viewer act before the test
    // looks.
    d.rig().Frame({KeyDown(key)});
    d.rig().Frame({KeyUp(key)});
    d.Frames(2);
  }
  int open_ = 0;

 private:
};

using keycode::kKeypadPlus;
using keycode::kKeypadMinus;

TEST_F(InformationCheckTest, OneNoteIsDeletedAndTheViewerSaysThereIsNone) {
  AddNotes(1);
  // A single note has no neighbour to page to, so the keys offer neither "+" nor "-".
  EXPECT_EQ(NoteKeys(), "19");
  ScreenDriver d(1);
  Open(d);
  Key(d, Keypad(1));
  Key(d, Keypad(1));  // はい
  EXPECT_TRUE(g_MapNotes.notes.empty());
  EXPECT_EQ(NoteKeys(), "9");
  EXPECT_EQ(NoteLinesOf(-1).first, NoNoteText);
  EXPECT_EQ(NoteLinesOf(-1).position, " 0/ 0");
  Key(d, Keypad(9));
  EXPECT_EQ(open_, 0);
}

TEST_F(InformationCheckTest, DeletingTheLastOfFiveShowsTheNewLastAndTheIndexIsKept) {
  AddNotes(5);
  g_MapNotes.current = 2;
  ScreenDriver d(1);
  Open(d);
  Key(d, kKeypadPlus);
  Key(d, kKeypadPlus);
  EXPECT_EQ(g_MapNotes.current, 4);
  // Two steps from index 2 reach 4, the last of five notes, so "-" is offered and "+" is not.
  EXPECT_EQ(NoteKeys(), "19-");
  Key(d, Keypad(1));
  Key(d, Keypad(2));  // いいえ
  EXPECT_EQ(g_MapNotes.notes.size(), 5u);
  Key(d, Keypad(1));
  Key(d, Keypad(1));
  EXPECT_EQ(g_MapNotes.notes.size(), 4u);
  // Index 4 would lie past the end of the four notes left, so it steps back to 3.
  EXPECT_EQ(g_MapNotes.current, 3);
  EXPECT_EQ(NoteLinesOf(-1).first, "note 3");
  Key(d, kKeypadMinus);
  Key(d, Keypad(9));
  EXPECT_EQ(open_, 0);
  // The next visit starts where this one ended.
  Open(d);
  EXPECT_EQ(g_MapNotes.current, 2);
  EXPECT_EQ(NoteLinesOf(-1).position, " 3/ 4");
  Key(d, Keypad(9));
}

TEST_F(InformationCheckTest, LongTextsWrapOnCharactersAndABadIndexIsClamped) {
  MapNote note;
  std::string text = "見出し\r\n";
  for (int i = 0; i < 200; ++i) text += "あ";  // 400 bytes
  note.text.assign(text.begin(), text.end());
  note.text.push_back('\0');
  AddMapNote(note);
  g_MapNotes.current = 99;
  const NoteLines lines = NoteLinesOf(-1);
  EXPECT_EQ(lines.first, "見出し");
  EXPECT_EQ(lines.position, " 1/ 1");
  std::size_t start = 0, longest = 0;
  while (start < lines.rest.size()) {
    std::size_t end = lines.rest.find("\r\n", start);
    // The last line has no break after it. Without this, npos + 2 would wrap round to 1 and the
    // loop would not end.
    if (end == std::string::npos) end = lines.rest.size();
    longest = std::max(longest, end - start);
    EXPECT_EQ((end - start) % 2, 0u);  // whole characters
    start = end + 2;
  }
  // 40 bytes are 20 two-byte characters, so no line is longer than that.
  EXPECT_EQ(longest, 40u);
}

}  // namespace
