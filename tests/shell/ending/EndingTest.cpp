// The ending scene: the staff roll's reader, the two-button question, and
// whole runs of the scene over the answers (states, saving and its
// failures, keys that must not skip), with golden frames of its states.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SampleData.h"
#include "edition/Edition.h"
#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "world/state/SceneWords.h"
#include "platform/TextCodec.h"
#include "world/records/GameHeader.h"
#include "shell/ending/EndingQuestion.h"
#include "shell/ending/EndingScene.h"
#include "shell/ending/StaffRoll.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/title/MainMenu.h"
#include "support/TempFolder.h"
#include "ui/common/Cp932Text.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"
#include "support/ToolkitTestKit.h"
#include "support/MilliClock.h"
#include "support/KeyCodes.h"

using namespace toolkit;
using namespace std::string_literals;

namespace {

using keycode::kKeypad1;
using keycode::kKeypad2;
constexpr int kKeyJ = 74, kKeyK = 75, kDigit1 = 49;

std::string Roll(const std::string& bytes) {
  return ParseStaffRoll(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(StaffRoll, ReadWithinItsLimitAndUpToAZero) {
  EXPECT_EQ(Roll(""), "");
  EXPECT_EQ(Roll("no line break"), "no line break");
  EXPECT_EQ(Roll("a\r\nb\0c\r\n"s), "a\r\nb");
  EXPECT_EQ(ParseStaffRoll(nullptr, 10), "");
  // A file of 1 MB: the roll is the whole lines of its first 64 KiB.
  std::string big;
  while (big.size() < 1024 * 1024) big += "Staff line of some length\r\n";
  const std::string roll = Roll(big);
  EXPECT_LE(roll.size(), StaffRollLimit);
  EXPECT_GT(roll.size(), StaffRollLimit - 40);
  EXPECT_EQ(roll.substr(roll.size() - 2), "\r\n");
  EXPECT_EQ(big.compare(0, roll.size(), roll), 0);
  // One line longer than the limit leaves nothing whole.
  EXPECT_EQ(Roll(std::string(StaffRollLimit + 10, 'x')), "");
  // A file of exactly the limit is read whole.
  EXPECT_EQ(Roll(std::string(StaffRollLimit, 'y')).size(), StaffRollLimit);
}

TEST(StaffRoll, TheSampleFolderHoldsOne) {
  TempFolder folder;
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.out = folder.Path().string();
  target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  ASSERT_TRUE(WriteSampleStaffRoll(target));
  std::vector<std::uint8_t> bytes;
  std::string roll;
  ASSERT_GT(AllocStaffRoll(bytes), 0);
  ASSERT_EQ(ReadStaffRoll(bytes, roll), 1);
  EXPECT_GE(CountCrLfAligned(roll), 25);
  EXPECT_EQ(roll.substr(roll.size() - 2), "\r\n");
  // Without the file there is no roll.
  std::filesystem::remove_all(folder.Path() / (IsDeluxe ? "Data_p" : "Data"));
  EXPECT_EQ(AllocStaffRoll(bytes), 0);
  EXPECT_EQ(ReadStaffRoll(bytes, roll), 0);
}

TEST(StaffRoll, CentredOnItsFirstLine) {
  const struct {
    const char* text;
    int x;
  } cases[] = {
      {"Staff\r\nmore lines", 512 - 20},  // 5 bytes
      {"  Staff\r\n", 512 - 36},          // 7 bytes and two leading spaces
      {"  Staff \r\n", 512 - 32},         // a trailing space: the leading ones count once
      {"", 512},
  };
  for (const auto& c : cases) EXPECT_EQ(StaffRollX(c.text), c.x) << c.text;
}

TEST(EndingQuestion, MouseAndKeysDecide) {
  const auto at = [](int x, int y) {
    QuestionInput in;
    in.mouseX = x;
    in.mouseY = y;
    return in;
  };
  QuestionInput yesClick = at(373, 490), noClick = at(624, 518), nowhere = at(10, 10);
  yesClick.click = noClick.click = nowhere.click = true;
  QuestionInput held = at(10, 10), trig = at(10, 10), heldOverNo = at(600, 500), trigOverNo = at(600, 500);
  held.noHeld = heldOverNo.yesHeld = true;
  trig.yesTriggered = trigOverNo.yesTriggered = true;
  const struct {
    const char* name;
    QuestionInput in;
    int highlight, choice;           // deluxe
    int stdHighlight, stdChoice;     // standard: keys only off the buttons
  } cases[] = {
      {"yes clicked at its corner", yesClick, QuestionYes, QuestionYes, QuestionYes, QuestionYes},
      {"no clicked at its corner", noClick, QuestionNo, QuestionNo, QuestionNo, QuestionNo},
      {"hover without click", at(400, 500), QuestionYes, QuestionNone, QuestionYes, QuestionNone},
      {"click off the buttons", nowhere, QuestionNone, QuestionNone, QuestionNone, QuestionNone},
      {"just left of yes", at(372, 500), QuestionNone, QuestionNone, QuestionNone, QuestionNone},
      {"K held", held, QuestionNo, QuestionNone, QuestionNo, QuestionNone},
      {"J triggered", trig, QuestionNone, QuestionYes, QuestionNone, QuestionYes},
      {"J held over no", heldOverNo, QuestionYes, QuestionNone, QuestionNo, QuestionNone},
      {"J triggered over no", trigOverNo, QuestionNo, QuestionYes, QuestionNo, QuestionNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QuestionFrame d = DecideQuestion(c.in, true);
    EXPECT_EQ(d.highlight, c.highlight);
    EXPECT_EQ(d.choice, c.choice);
    const QuestionFrame s = DecideQuestion(c.in, false);
    EXPECT_EQ(s.highlight, c.stdHighlight);
    EXPECT_EQ(s.choice, c.stdChoice);
  }
}

using testclock::g_millis;
using testclock::TestClock;

std::vector<int> EndingCells() {
  return {38501, 38502, 38503, QuestionYesCell, QuestionYesLitCell, QuestionNoCell, QuestionNoLitCell};
}

class EndingRun : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    MakeScenario(2, 2);
    for (int i = 0; i < 3; ++i) g_ClearFlags[i] = 0;
    g_millis = 0;
    SetMilliClockSource(TestClock);
  }
  void TearDown() override {
    KillAllTasks();
    SetMilliClockSource(nullptr);
    SaveFixture::TearDown();
  }
  void Start(ToolkitDisplay& display) {
    SampleTarget target;
    target.deluxe = IsDeluxe;
    target.out = display.folder.Path().string();
    target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
    ASSERT_TRUE(WriteSampleStory(target));
    display.folder.Write(std::string(IsDeluxe ? "Data_p" : "Data") + "/Stuff.dat",
                         plat::Utf8ToCp932(reinterpret_cast<const char*>(u8"スタッフ\r\n  Staff\r\n")));
    running = 1;
    NextScene = SceneNone;
    StartEndingScene(&running);
  }
  // One frame of 16 ms; drawn now and then, so that a movie's end is seen.
  void Frame(ToolkitFrames& frames, ToolkitDisplay& display, const std::vector<plat::Event>& keys = {}) {
    g_millis += 16;
    frames.Frame(keys);
    if (++count % 20 == 0) display.Render();
    if (EndingState >= 0 && (seen.empty() || seen.back() != EndingState)) seen.push_back(EndingState);
  }
  // Frames until the state is `state` (and its tasks have run once).
  bool Until(ToolkitFrames& frames, ToolkitDisplay& display, int state, int limit = 20000) {
    for (int i = 0; i < limit; ++i) {
      if (EndingState == state && EndingStartedState == state) {
        Frame(frames, display);
        return true;
      }
      Frame(frames, display);
    }
    return false;
  }
  void Answer(ToolkitFrames& frames, ToolkitDisplay& display, int vk) {
    Frame(frames, display, {KeyDown(vk)});
    Frame(frames, display, {KeyUp(vk)});
  }
  bool Finish(ToolkitFrames& frames, ToolkitDisplay& display) {
    for (int i = 0; i < 20000 && NextScene != SceneMainMenu; ++i) Frame(frames, display);
    return NextScene == SceneMainMenu && running == 0;
  }
  std::int32_t running = 0;
  int count = 0;
  std::vector<int> seen;
};

TEST_F(EndingRun, AnswersDecideWhatIsSaved) {
  const struct {
    const char* name;
    std::vector<int> answers;  // keys, one per question
    std::vector<int> states;
    bool saved;
  } cases[] = {
      {"yes, yes", {kKeypad1, kKeyJ}, {1, 2, 3, 4, 5, 6, 7}, true},
      {"yes by the top row, no", {kDigit1, kKeypad2}, {1, 2, 3, 4, 5, 7}, false},
      {"yes, no", {kKeyJ, kKeypad2}, {1, 2, 3, 4, 5, 7}, false},
      {"no", {kKeyK}, {1, 2, 3, 4, 7}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeScenario(2, 2);
    for (int i = 0; i < 3; ++i) g_ClearFlags[i] = 0;
    const int saves = g_ScenarioSlots[2].saveCount;
    ToolkitDisplay display(EndingCells());
    ToolkitFrames frames;
    seen = {1};
    Start(display);
    // Enter and clicks skip nothing before the closing movie.
    for (int state : {1, 2, 4}) {
      ASSERT_TRUE(Until(frames, display, state));
      frames.Tap(VkEnter);
      frames.Tap(VkLeftButton);
      EXPECT_EQ(EndingState, state);
    }
    for (std::size_t a = 0; a < c.answers.size(); ++a) {
      const int question = a == 0 ? EndingSaveQuestion : EndingConfirmation;
      ASSERT_TRUE(Until(frames, display, question));
      // Held alone does not answer; a digit that is no answer is no key here
      // (the answers' digits are read as in every menu, top row included).
      Frame(frames, display, {KeyDown(kDigit1 + 2)});
      Frame(frames, display, {KeyUp(kDigit1 + 2)});
      Frame(frames, display);
      ASSERT_EQ(EndingState, question);
      // Wait for the roll to pass before the question is asked.
      for (int i = 0; i < 20000 && EndingState == question; ++i) {
        Answer(frames, display, c.answers[a]);
      }
    }
    ASSERT_TRUE(Finish(frames, display));
    EXPECT_EQ(seen, c.states);
    EXPECT_EQ(g_ScenarioSlots[2].cleared, c.saved ? 1 : 0);
    EXPECT_EQ(g_ClearFlags[1], c.saved ? 1 : 0);
    EXPECT_EQ(g_ScenarioSlots[2].saveCount, saves + (c.saved ? 1 : 0));
    EXPECT_EQ(std::filesystem::exists(std::filesystem::path("save") / ClearFlagsFileName), c.saved);
    EXPECT_STREQ(MainMenuTable().Keys(), c.saved ? "12349" : "129");
    if (c.saved) {
      // Read back from disk: the cleared slot and the flag.
      ASSERT_EQ(ReadSystemFile(), 1);
      EXPECT_EQ(g_ScenarioSlots[2].cleared, 1);
    }
  }
}

TEST_F(EndingRun, AClickOrEnterEndsTheClosingMovie) {
  for (int key : {VkEnter, VkLeftButton}) {
    ToolkitDisplay display(EndingCells());
    ToolkitFrames frames;
    Start(display);
    EndingState = EndingClosingMovie;
    Frame(frames, display);
    Frame(frames, display);
    EXPECT_EQ(EndingState, EndingClosingMovie);
    frames.Tap(key);
    Frame(frames, display);
    EXPECT_EQ(NextScene, SceneMainMenu);
    EXPECT_EQ(running, 0);
  }
}

TEST_F(EndingRun, AMissingMovieCountsAsEnded) {
  ToolkitDisplay display(EndingCells());
  ToolkitFrames frames;
  Start(display);
  EXPECT_TRUE(Until(frames, display, EndingScrollingText, 100));
  EndingState = EndingClosingMovie;
  EXPECT_TRUE(Finish(frames, display));
}

TEST_F(EndingRun, AFailedSaveIsToldAndSetsNothing) {
  // The slot's folder is a file: no part can be written.
  std::filesystem::remove_all(IsDeluxe ? "save_p" : "save");
  std::ofstream(IsDeluxe ? "save_p" : "save") << "x";
  ToolkitDisplay display(EndingCells());
  std::filesystem::remove_all(IsDeluxe ? "save_p" : "save");
  std::ofstream(IsDeluxe ? "save_p" : "save") << "x";
  ToolkitFrames frames;
  Start(display);
  const int saves = g_ScenarioSlots[2].saveCount;
  EndingState = EndingSaving;
  Frame(frames, display);
  for (int i = 0; i < 200; ++i) Frame(frames, display);
  EXPECT_EQ(EndingState, EndingSaving);  // the failure is on screen
  ExpectGolden("tests/shell/ending/golden", std::string(IsDeluxe ? "deluxe" : "standard") + "-save-failed",
               display.RenderRgb());
  frames.Tap(VkEnter);
  Frame(frames, display);
  EXPECT_EQ(EndingState, EndingClosingMovie);
  EXPECT_EQ(g_ScenarioSlots[2].cleared, 0);
  EXPECT_EQ(g_ScenarioSlots[2].saveCount, saves);
  EXPECT_EQ(g_ClearFlags[1], 0);
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(EndingRun, ClearFlagsThatCannotBeWrittenAreTold) {
  ToolkitDisplay display(EndingCells());
  // The clear flags live in "save\", the deluxe slots in "save_p\".
  std::filesystem::remove_all("save");
  std::ofstream("save") << "x";
  ToolkitFrames frames;
  Start(display);
  EndingState = EndingSaving;
  for (int i = 0; i < 200; ++i) Frame(frames, display);
  EXPECT_EQ(EndingState, EndingSaving);
  EXPECT_EQ(g_ScenarioSlots[2].cleared, 1);  // the slot itself was saved
  EXPECT_EQ(g_ClearFlags[1], 1);             // in memory only
}
#endif

// Lines scroll up from under the lower band and leave the middle band under
// the picture area: neither band nor the area above the middle band shows
// any of them, and the bands themselves are left whole.
TEST_F(EndingRun, ScrollingLinesShowOnlyInTheMiddleBand) {
  ToolkitDisplay display(EndingCells());
  ToolkitFrames frames;
  Start(display);
  ASSERT_TRUE(Until(frames, display, EndingScrollingText));
  // 1,603 frames: the text's top has risen 320 pixels, above the middle band,
  // with lines crossing both of its edges.
  for (int i = 0; i < 1603; ++i) Frame(frames, display);
  ASSERT_EQ(EndingState, EndingScrollingText);
  const std::string rgb = display.RenderRgb();
  ASSERT_EQ(rgb.size(), 1024u * 768u * 3u);
  const auto pixel = [&](int x, int y) { return rgb.substr((static_cast<std::size_t>(y) * 1024 + x) * 3, 3); };
  // The text spans x 320-704; x 900 of each row shows what its band alone draws.
  const auto rowIsBand = [&](int y) {
    for (int x = 320; x < 710; ++x)
      if (pixel(x, y) != pixel(900, y)) return false;
    return true;
  };
  int textInBand = 0;
  for (int y = 112; y < 448; ++y) EXPECT_TRUE(rowIsBand(y)) << "above the band, row " << y;
  for (int y = 448; y < 704; ++y) textInBand += rowIsBand(y) ? 0 : 1;
  for (int y = 704; y < 768; ++y) EXPECT_TRUE(rowIsBand(y)) << "lower band, row " << y;
  EXPECT_TRUE(rowIsBand(448));  // the middle band's top edge is not covered
  EXPECT_GT(textInBand, 100);
  ExpectGolden("tests/shell/ending/golden", std::string(IsDeluxe ? "deluxe" : "standard") + "-text-leaving", rgb);
}

// The passage of those who left, as the scrolling text shows it: a king
// killed before the game began, an elder heir gone on a journey, and
// nobody who left (the king still held). The family's other members are at
// home, so that no reunion ends the text.
TEST_F(EndingRun, TheFatesOfTheFamilyAsTheyScroll) {
  const std::string edition = IsDeluxe ? "deluxe" : "standard";
  struct Fate {
    int id, state, sub;
  };
  const struct {
    const char* name;
    Fate fate;
  } cases[] = {
      {"fates-dead-king", {2, 1, 1}},
      {"fates-departed-heir", {4, 1, 12}},  // gone on a journey
      {"fates-nobody-left", {2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeScenario(2, 2);
    for (int id = 2; id <= 6; ++id) {
      CharaRecord* r = GetCharaRecord(id);
      r->state = static_cast<std::uint8_t>(id == 6 ? 5 : 4);
      r->subState = static_cast<std::uint8_t>(id == 6 ? 0 : 4);
      r->freed = 0;
    }
    SetTplU16(GetCharaRecord(4)->unit, tpl::Portrait, 30);  // both heirs show their own faces
    SetTplU16(GetCharaRecord(5)->unit, tpl::Portrait, 315);
    GetCharaRecord(c.fate.id)->state = static_cast<std::uint8_t>(c.fate.state);
    GetCharaRecord(c.fate.id)->subState = static_cast<std::uint8_t>(c.fate.sub);
    ToolkitDisplay display(EndingCells());
    ToolkitFrames frames;
    Start(display);
    ASSERT_TRUE(Until(frames, display, EndingScrollingText));
    for (int i = 0; i < 1603; ++i) Frame(frames, display);
    ExpectGolden("tests/shell/ending/golden", edition + "-" + c.name, display.RenderRgb());
    KillAllTasks();
  }
}

TEST_F(EndingRun, GoldenFramesOfTheStates) {
  const std::string edition = IsDeluxe ? "deluxe" : "standard";
  ToolkitDisplay display(EndingCells());
  ToolkitFrames frames;
  Start(display);
  ASSERT_TRUE(Until(frames, display, EndingScrollingText));
  for (int i = 0; i < 600; ++i) Frame(frames, display);
  ExpectGolden("tests/shell/ending/golden", edition + "-text", display.RenderRgb());
  ASSERT_TRUE(Until(frames, display, EndingSaveQuestion));
  for (int i = 0; i < 200; ++i) Frame(frames, display);
  ExpectGolden("tests/shell/ending/golden", edition + "-peace", display.RenderRgb());
  for (int i = 0; i < 400; ++i) Frame(frames, display);
  ExpectGolden("tests/shell/ending/golden", edition + "-roll", display.RenderRgb());
  for (int i = 0; i < 3000; ++i) Frame(frames, display);
  Frame(frames, display, {MoveTo(400, 500)});
  Frame(frames, display);
  ExpectGolden("tests/shell/ending/golden", edition + "-question", display.RenderRgb());
  EXPECT_EQ(EndingState, EndingSaveQuestion);
  Frame(frames, display, {MoveTo(0, 0)});
  Answer(frames, display, kKeyJ);
  ASSERT_TRUE(Until(frames, display, EndingConfirmation));
  Frame(frames, display, {MoveTo(0, 0), KeyDown(kKeyK)});
  Frame(frames, display);
  ExpectGolden("tests/shell/ending/golden", edition + "-confirm", display.RenderRgb());
  Frame(frames, display, {KeyUp(kKeyK)});
  EXPECT_EQ(EndingState, EndingClosingMovie);
}

}  // namespace
