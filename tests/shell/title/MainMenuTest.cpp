// The main menu, the quit question and the slot list driven frame by frame
// with scripted keys and clicks, and their golden frames.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "engine/display/SpriteHandle.h"
#include "engine/display/SpriteNode.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/title/MainMenu.h"
#include "shell/title/ScenarioSelect.h"
#include "shell/title/TitleMenu.h"
#include "ui/MouseCursor.h"
#include "support/ToolkitTestKit.h"
#include "support/KeyCodes.h"
#include "shell/title/TitleCaption.h"

using namespace toolkit;

namespace {

// Keypad digits.
using keycode::kKeypad1;
using keycode::kKeypad2;
using keycode::kKeypad3;
using keycode::kKeypad4;
using keycode::kKeypad9;

std::vector<int> TitleCells() {
  std::vector<int> cells;
  for (int c = 9; c <= 16; ++c) cells.push_back(c);
  for (int c = 2867; c <= 2903; ++c) cells.push_back(c);
  for (int c : MouseCursorCells()) cells.push_back(c);
  return cells;
}

using titletest::CaptionText;

struct TitleRun {
  explicit TitleRun(bool cleared = false) : display(TitleCells()) {
    if (cleared) display.folder.Write("save/orv10000e", std::string("\0\1\0\0", 4));
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
    NextScene = SceneNone;
    StartMainMenu(&running);
    frames.Frames(2);
  }
  ~TitleRun() {
    KillAllTasks();
    ClearMainMenuScreen(0);
  }
  ToolkitDisplay display;
  ToolkitFrames frames;
  std::int32_t running = 1;
};

TEST(MainMenu, KeysFollowTheClearFlagsAndQuitGoesThroughTheQuestion) {
  {
    TitleRun run;
    EXPECT_STREQ(MainMenuTable().Keys(), "129");
    EXPECT_EQ(CaptionText(), "メインメニュー");
    // "3" and "4" do nothing without a cleared scenario.
    run.frames.Tap(kKeypad3);
    run.frames.Tap(kKeypad4);
    run.frames.Frames(2);
    EXPECT_EQ(CaptionText(), "メインメニュー");
    // "9": the question; "2" ("いいえ") brings the menu back.
    run.frames.Tap(kKeypad9);
    run.frames.Frames(2);
    EXPECT_EQ(CaptionText(), "ゲーム終了");
    run.frames.Tap(kKeypad2);
    run.frames.Frames(3);
    EXPECT_EQ(CaptionText(), "メインメニュー");
    EXPECT_EQ(NextScene, SceneNone);
    // A right click does not cancel the question.
    run.frames.Tap(kKeypad9);
    run.frames.Frames(2);
    run.frames.Tap(2);
    run.frames.Frames(2);
    EXPECT_EQ(CaptionText(), "ゲーム終了");
    run.frames.Tap(kKeypad1);
    run.frames.Frames(3);
    EXPECT_EQ(NextScene, SceneQuit);
    EXPECT_EQ(run.running, 0);
  }
  {
    TitleRun run(true);
    EXPECT_STREQ(MainMenuTable().Keys(), "12349");
    EXPECT_EQ(NormalCleared(), 1);
    EXPECT_EQ(HardCleared(), 0);
  }
}

// The id of the title tune while it plays, -1 when it does not.
int TitleTuneId(const SoundSystem& sound) {
  for (PtrListNode* n = sound.playing.head; n != nullptr; n = n->next) {
    const auto* s = static_cast<const PlayingSound*>(n->item);
    if (s->soundNumber == EditionSoundId(MainMenuMusic) && s->done == 0) return s->id;
  }
  return -1;
}

// "いいえ" to the quit question keeps the title tune playing where it was:
// it is not started anew when the menu comes back.
TEST(MainMenu, TheTitleTuneGoesOnAfterNoToTheQuitQuestion) {
  SoundSystem sound;
  SetSoundSystem(&sound);
  {
    TitleRun run;
    const int tune = TitleTuneId(sound);
    ASSERT_GE(tune, 0);
    run.frames.Tap(kKeypad9);
    run.frames.Frames(2);
    EXPECT_EQ(TitleTuneId(sound), tune);  // under the question
    run.frames.Tap(kKeypad2);
    run.frames.Frames(3);
    ASSERT_EQ(CaptionText(), "メインメニュー");
    EXPECT_EQ(TitleTuneId(sound), tune);
  }
  ReleaseSoundSystem();
}

// A main menu killed while its quit question is up (the program quitting, a
// test ending) takes the title's screen and tune with its task: the menu
// opened next draws its own screen and plays its tune afresh.
TEST(MainMenu, AMenuKilledUnderItsQuitQuestionOpensAgainOnTheNextDisplay) {
  SoundSystem sound;
  SetSoundSystem(&sound);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TitleRun run;
    ASSERT_EQ(CaptionText(), "メインメニュー");
    ASSERT_GE(TitleTuneId(sound), 0);
    run.frames.Tap(kKeypad9);
    run.frames.Frames(2);
    ASSERT_EQ(CaptionText(), "ゲーム終了");
    KillAllTasks();
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(g_TitleSprites.background, nullptr);
    EXPECT_EQ(g_TitleSprites.caption, nullptr);
    EXPECT_EQ(g_TitleSprites.text, nullptr);
    EXPECT_EQ(TitleTuneId(sound), -1);
  }
  ReleaseSoundSystem();
}

TEST(MainMenu, HeldDigitHidesTheCursorAndAClickShowsIt) {
  TitleRun run;
  run.frames.Frame({KeyDown(kKeypad9)});
  run.frames.Frame();
  EXPECT_EQ(MouseModeFlag, 0);
  EXPECT_EQ(g_Cursor.visible, 0);
  EXPECT_EQ(CaptionText(), "メインメニュー");  // held: highlighted, not chosen
  run.frames.Frame({KeyUp(kKeypad9)});
  run.frames.Frames(2);
  EXPECT_EQ(CaptionText(), "ゲーム終了");
  run.frames.Tap(VkLeftButton);
  run.frames.Frame();
  EXPECT_EQ(MouseModeFlag, 1);
  EXPECT_EQ(g_Cursor.visible, 1);
}

void FillSlot(int s, const char* name, const char* title, int difficulty, int options, int level) {
  ScenarioSlot& slot = g_ScenarioSlots[s];
  const std::uint8_t code[5] = {7, 12, 0, 99, 45};
  std::memcpy(slot.scenarioCode, code, 5);
  std::strncpy(slot.heroName, name, sizeof slot.heroName - 1);
  std::strncpy(slot.title, title, sizeof slot.title - 1);
  slot.difficulty = difficulty;
  slot.optionBits = options;
  slot.heroLevel = level;
}

TEST(SlotRows, RowsAreBoundedAndOnlyPlayableSlotsAreKeys) {
  for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
  EXPECT_EQ(ScenarioSlotKeys(), "9");
  FillSlot(0, "アルファ", "ランダール", 2, 0x1c, 12);
  FillSlot(3, "ベータ", "ノルン", 3, 0, 1);
  g_ScenarioSlots[3].cleared = 1;
  // An unterminated name and title and values out of range.
  FillSlot(5, "", "", 9, 0, 12345);
  std::memset(g_ScenarioSlots[5].heroName, 'N', sizeof g_ScenarioSlots[5].heroName);
  std::memset(g_ScenarioSlots[5].title, '\x83', sizeof g_ScenarioSlots[5].title);
  EXPECT_EQ(ScenarioSlotKeys(), "169");
  const SlotRowTexts row = SlotRowTextsOf(0);
  EXPECT_EQ(row.code, "[ 07-12-00-99-45 ]");
  EXPECT_EQ(row.level, "LV 12");
  const SlotRowTexts bad = SlotRowTextsOf(5);
  EXPECT_EQ(bad.heroName, std::string(20, 'N'));  // the field's 21 bytes, bounded
  EXPECT_EQ(bad.title.size(), 20u);  // ten whole characters, the odd lead byte left out
  EXPECT_EQ(bad.difficulty, 0);
  EXPECT_EQ(bad.level, "LV 99");
  for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
}

TEST(TitleGolden, MainScreens) {
  const std::string edition = IsDeluxe ? "deluxe" : "standard";
  {
    TitleRun run;
    ExpectGolden("tests/shell/title/golden", edition + "-main-menu", run.display.RenderRgb());
    run.frames.Tap(kKeypad9);
    run.frames.Frames(2);
    ExpectGolden("tests/shell/title/golden", edition + "-quit-question", run.display.RenderRgb());
    // "いいえ": the menu is drawn again and reads the clear flags again.
    run.display.folder.Write("save/orv10000e", std::string("\1\1\1\0", 4));
    run.frames.Tap(kKeypad2);
    run.frames.Frames(3);
    ASSERT_STREQ(MainMenuTable().Keys(), "12349");
    ExpectGolden("tests/shell/title/golden", edition + "-main-menu-cleared", run.display.RenderRgb());
  }
  {
    ToolkitDisplay display(TitleCells());
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
    DrawScenarioSlotList(0);
    ExpectGolden("tests/shell/title/golden", edition + "-slots-empty", display.RenderRgb());
    FillSlot(0, "アルファ", "ランダール", 1, 0x1c, 12);
    FillSlot(2, "ベータ", "ノルン", 2, 4, 3);
    FillSlot(6, "ガンマ", "イシュタル", 3, 8, 40);
    DrawScenarioSlotList(0);
    DrawHoveredSlotRow(3, SlotRowFromSummaries);
    ExpectGolden("tests/shell/title/golden", edition + "-slots-filled", display.RenderRgb());
    ClearMainMenuScreen(0);
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
  }
}

}  // namespace
