// The opening and the new-game introduction driven frame by frame: the
// prologue's layout, the paths of a new and a continued scenario, the
// elapsed-time line and what a missing prologue or calendar gives.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/Screen.h"
#include "engine/display/SpriteHandle.h"
#include "engine/display/SpriteNode.h"
#include "world/state/SceneWords.h"
#include "platform/TextCodec.h"
#include "world/records/GameHeader.h"
#include "shell/intro/NewGameIntro.h"
#include "shell/intro/OpeningScene.h"
#include "shell/save/ScenarioSlots.h"
#include "ui/MouseCursor.h"
#include "support/ToolkitTestKit.h"
#include "support/PrologueFile.h"
#include "world/story/Prologue.h"
#include "world/tables/CharaTable.h"
#include "support/MilliClock.h"
#include "support/Sjis.h"
#include "support/KeyCodes.h"

using namespace toolkit;

namespace {

using keycode::kKeypad0;

using testtext::Sjis;

// 16 ms a frame.
using testclock::g_millis;
using testclock::TestClock;

struct IntroRun {
  explicit IntroRun(int saveCount) : display({38496, 38497, 38501, 38502, 38503, 38504, IntroButtonCell, IntroButtonHoverCell}) {
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
    // A prologue that an earlier new game of this process left in memory
    // would stand in for the file each test plants or removes.
    ForgetNewGamePrologue();
    g_GameHeader.slotNumber = 2;
    g_ScenarioSlots[2].saveCount = saveCount;
    g_millis = 0;
    SetMilliClockSource(TestClock);
    AllocCharaTable();
    std::strcpy(GetCharaRecord(0)->unit.name, Sjis(u8"アレン").c_str());
  }
  ~IntroRun() {
    KillAllTasks();
    FreeCharaTable();
    SetMilliClockSource(nullptr);
  }
  void Start() {
    done = 1;
    ASSERT_EQ(StartNewGameIntro(&done), 1);
  }
  // Frames until the state changes (at most n); rendering draws the movie,
  // whose end the introduction waits for.
  int Until(int state, int n = 20000) {
    for (int i = 0; i < n; ++i) {
      if (IntroState == state) return i;
      Frame();
    }
    return -1;
  }
  void Frame(const std::vector<plat::Event>& keys = {}) {
    g_millis += 16;
    frames.Frame(keys);
    if (++count % 30 == 1) display.RenderRgb();
  }
  ToolkitDisplay display;
  ToolkitFrames frames;
  std::int32_t done = 1;
  int count = 0;
};

TEST(Prologue, WrappedOnCharactersAtFortyEightBytes) {
  // 23 two-byte characters and an ASCII letter: the 25th character would end
  // at byte 49, so it begins the next line.
  const std::string a = Sjis(u8"あ");
  std::string text;
  for (int i = 0; i < 23; ++i) text += a;
  text += "x" + a + a + "\r\n\r\n" + a;
  const std::string wrapped = PrologueScreenText(text);
  EXPECT_EQ(wrapped.substr(0, 47), text.substr(0, 47));
  EXPECT_EQ(wrapped.substr(47, 2), "\r\n");
  EXPECT_EQ(PrologueLineCount(wrapped), 4);  // two, a blank one, one
  EXPECT_EQ(PrologueLineCount(""), 0);
  EXPECT_EQ(PrologueLineCount("a\r\n"), 1);
  // The kinds' movies keep their crossing; an unknown kind plays the first.
  EXPECT_STREQ(PrologueMoviePath(0), ".\\GRAPHIC\\MOVE\\pro_0.avi");
  EXPECT_STREQ(PrologueMoviePath(1), ".\\GRAPHIC\\MOVE\\pro_2.avi");
  EXPECT_STREQ(PrologueMoviePath(2), ".\\GRAPHIC\\MOVE\\pro_1.avi");
  EXPECT_STREQ(PrologueMoviePath(7), ".\\GRAPHIC\\MOVE\\pro_0.avi");
}

TEST(Prologue, ElapsedTimeLine) {
  constexpr std::uint32_t day = 800, month = 25 * day, year = 12 * month;
  struct Case {
    std::uint32_t units, daysPerMonth, monthsPerYear;
    std::string text;
  };
  const Case cases[] = {
      {25 * month, 25, 12, Sjis(u8"あれから、２年が過ぎた。")},
      {year - 1, 25, 12, Sjis(u8"あれから、１１ヶ月が過ぎた。")},
      {3 * day + 799, 25, 12, Sjis(u8"あれから、３日が過ぎた。")},
      {day - 1, 25, 12, ""},
      {5 * year, 0, 0, ""},  // a calendar of zeros: no line, no division
      {5 * year, 25, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ElapsedTimeText(c.units, day, c.daysPerMonth, c.monthsPerYear), c.text);
}

// Text sprites of a font, and sprites showing a cell, on the screen.
int TextsInFont(Screen& screen, int font) {
  int n = 0;
  for (PtrListNode* p = screen.scene.head; p != nullptr; p = p->next)
    if (const SpriteNode* node = NodeOf(p); node != nullptr && node->text.on && node->text.fontId == font) ++n;
  return n;
}
std::string TextInFont(Screen& screen, int font) {
  for (PtrListNode* p = screen.scene.head; p != nullptr; p = p->next)
    if (const SpriteNode* node = NodeOf(p); node != nullptr && node->text.on && node->text.fontId == font)
      return node->text.bytes;
  return {};
}
bool ShowsCell(Screen& screen, int deluxeCell) {
  for (PtrListNode* p = screen.scene.head; p != nullptr; p = p->next)
    if (const SpriteNode* node = NodeOf(p); node != nullptr && node->imageState == 0 && node->cell == EditionCell(deluxeCell))
      return true;
  return false;
}

constexpr int kNameFont = 13;
constexpr int kTextFont = 0;

TEST(Intro, NewScenarioCannotBeSkippedAndSpellsTheHeroName) {
  IntroRun run(0);
  ASSERT_EQ(PlantPrologueFile(1, 9, "Prologue"), 1);
  run.Start();
  run.Frame();
  EXPECT_EQ(IntroState, IntroTextAndMovie);
  EXPECT_TRUE(ShowsCell(run.display.screen, 38502));  // the letterbox
  EXPECT_FALSE(ShowsCell(run.display.screen, IntroButtonCell));
  run.Frame({KeyDown(kKeypad0)});
  run.Frame({KeyUp(kKeypad0)});
  EXPECT_EQ(IntroState, IntroTextAndMovie);
  // The text waits nine seconds, then scrolls a quarter pixel a frame until
  // its top is below 448 less 16 pixels for its one line.
  const int frames = run.Until(IntroNewScenario);
  EXPECT_GE(frames, 9000 / 16 - 2 + 4 * (704 - (448 - 16)));
  EXPECT_EQ(IntroTextDone, 1);
  // The name letter by letter: after 60 frames (and the frame in which the
  // state's tasks start), one more every 30.
  for (int i = 0; i < 59; ++i) run.Frame();
  EXPECT_EQ(TextsInFont(run.display.screen, kNameFont), 0);
  for (int i = 0; i < 3; ++i) run.Frame();
  EXPECT_EQ(TextsInFont(run.display.screen, kNameFont), 1);
  for (int i = 0; i < 30; ++i) run.Frame();
  EXPECT_EQ(TextsInFont(run.display.screen, kNameFont), 2);
  EXPECT_GT(run.Until(-1), 30 + 3500 / 16 - 2);
  run.frames.Frames(2);
  EXPECT_EQ(run.done, 0);
  EXPECT_EQ(TextsInFont(run.display.screen, kNameFont), 0);
  EXPECT_FALSE(ShowsCell(run.display.screen, 38502));
}

TEST(Intro, ContinuedScenarioSkipsWithTheButtonAndTellsTheTime) {
  IntroRun run(3);
  g_GameHeader.monthsPerYear = 12;
  g_GameHeader.daysPerMonth = 25;
  g_GameHeader.clock = 25 * 25 * 800;
  ASSERT_EQ(PlantPrologueFile(0, 9, "Prologue"), 1);
  run.Start();
  run.Frame();
  EXPECT_TRUE(ShowsCell(run.display.screen, IntroButtonCell));
  run.Frame({KeyDown(kKeypad0)});
  EXPECT_TRUE(ShowsCell(run.display.screen, IntroButtonHoverCell));
  run.Frame({KeyUp(kKeypad0)});
  EXPECT_EQ(IntroState, IntroContinued);
  run.Frame();
  EXPECT_EQ(TextInFont(run.display.screen, kTextFont), Sjis(u8"あれから、２年が過ぎた。"));
  EXPECT_FALSE(ShowsCell(run.display.screen, IntroButtonCell));
  EXPECT_GT(run.Until(-1), 3500 / 16 - 2);
  run.frames.Frames(2);
  EXPECT_EQ(run.done, 0);
}

// A long prologue scrolls until its top is below 448 less 16 pixels a line,
// the whole of it: 40 lines end 160 frames later than lines of the font's
// own height of 15 would; the last wait of a continued scenario that has no
// elapsed-time line shows the busy pointer, and the arrow comes back with the
// end.
TEST(Intro, TheScrollEndsWithItsLastLineAndTheLastWaitShowsWork) {
  IntroRun run(3);
  g_GameHeader.monthsPerYear = 12;
  g_GameHeader.daysPerMonth = 25;
  g_GameHeader.clock = 799;  // less than a day: no elapsed-time line
  constexpr int kLines = 40;
  std::string text;
  for (int i = 0; i < kLines; ++i) text += Sjis(u8"行\r\n");
  ASSERT_EQ(PlantPrologueFile(0, static_cast<int>(text.size()) + 1, text.c_str()), 1);
  run.Start();
  const int frames = run.Until(IntroContinued);
  // Nine seconds, then a quarter pixel a frame from y 704 until the text's
  // top is below 448 - 16 x 40.
  const int scroll = 4 * (704 - (448 - 16 * kLines));
  EXPECT_GE(frames, 9000 / 16 - 2 + scroll);
  EXPECT_LE(frames, 9000 / 16 + 8 + scroll);
  run.Frame();
  EXPECT_EQ(TextsInFont(run.display.screen, kTextFont), 0);
  EXPECT_EQ(g_Cursor.shape, 5);
  EXPECT_EQ(g_Cursor.visible, 1);
  EXPECT_GT(run.Until(-1), 3500 / 16 - 2);
  run.frames.Frames(2);
  EXPECT_EQ(run.done, 0);
  EXPECT_EQ(g_Cursor.shape, 0);
}

TEST(Intro, MissingPrologueAndZeroCalendarStillEnd) {
  IntroRun run(1);
  g_GameHeader.monthsPerYear = 0;
  g_GameHeader.daysPerMonth = 0;
  g_GameHeader.clock = 123456;
  std::remove(PrologueFilePath(2).c_str());
  run.Start();
  run.Frame();
  EXPECT_EQ(IntroTextDone, 1);  // no text to scroll
  EXPECT_EQ(TextsInFont(run.display.screen, kTextFont), 1);  // the button's label only
  ASSERT_GE(run.Until(IntroContinued, 200), 0);  // the movie's end alone
  run.Frame();
  EXPECT_EQ(TextsInFont(run.display.screen, kTextFont), 0);  // no elapsed-time line
  EXPECT_GT(run.Until(-1), 3500 / 16 - 2);
  run.frames.Frames(2);
  EXPECT_EQ(run.done, 0);
}

TEST(Opening, EndsOnEnterAndAsksForTheMainMenu) {
  ToolkitDisplay display;
  ToolkitFrames frames;
  std::int32_t running = 1;
  NextScene = SceneNone;
  StartOpeningScene(&running);
  frames.Frame();
  EXPECT_EQ(OpeningState, OpeningStatePlaying);
  frames.Frames(3);
  EXPECT_EQ(running, 1);
  frames.Tap(VkEnter);
  frames.Frames(2);
  EXPECT_EQ(running, 0);
  EXPECT_EQ(NextScene, SceneMainMenu);
}

}  // namespace
