// Golden frames of the opening movie and of the introduction: the prologue
// scrolling over its movie, the hero's name spelt out over the pictures, and
// the elapsed-time line of a continued scenario.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "platform/TextCodec.h"
#include "platform/VideoEncoder.h"
#include "world/records/GameHeader.h"
#include "shell/intro/NewGameIntro.h"
#include "shell/intro/OpeningScene.h"
#include "shell/save/ScenarioSlots.h"
#include "support/ToolkitTestKit.h"
#include "support/PrologueFile.h"
#include "world/story/Prologue.h"
#include "world/tables/CharaTable.h"
#include "support/MilliClock.h"
#include "support/Sjis.h"
#include "support/KeyCodes.h"
#include "support/EditionName.h"

using namespace toolkit;

namespace {

const std::string kIntroGoldenFolder = "tests/shell/intro/golden";
using keycode::kKeypad0;

using testedition::EditionName;
using testtext::Sjis;

using testclock::g_millis;
using testclock::TestClock;

// A small movie of broad coloured bands that move down a band each picture.
void WriteBandMovie(const TempFolder& folder, const std::string& name, int frames, int fps) {
  const auto path = folder.Path() / "GRAPHIC" / "MOVE" / name;
  std::filesystem::create_directories(path.parent_path());
  constexpr int kW = 160, kH = 120, kBand = 24;
  static const std::uint8_t kColours[5][3] = {{200, 60, 40}, {40, 160, 200}, {60, 200, 90}, {220, 200, 60}, {120, 60, 180}};
  ASSERT_TRUE(plat::WriteMovieFile(path.string(), kW, kH, fps, frames, [](int n, std::uint8_t* bgr, int stride) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint8_t* c = kColours[(y / kBand + n) % 5];
        std::memcpy(bgr + y * stride + 3 * x, c, 3);
      }
  }));
}

struct GoldenIntro {
  explicit GoldenIntro(int saveCount)
      : display({38496, 38497, 38501, 38502, 38503, 38504, IntroButtonCell, IntroButtonHoverCell}) {
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
    g_GameHeader.slotNumber = 2;
    g_ScenarioSlots[2].saveCount = saveCount;
    g_millis = 0;
    SetMilliClockSource(TestClock);
    AllocCharaTable();
    std::strcpy(GetCharaRecord(0)->unit.name, Sjis(u8"アレン").c_str());
    for (const char* movie : {"pro_0.avi", "pro_1.avi", "pro_2.avi"}) WriteBandMovie(display.folder, movie, 20, 10);
    const std::string text = Sjis(
        u8"遠い昔、この地には七つの王国があった。\r\n"
        u8"王たちは互いに争い、大地は荒れ果てた。\r\n\r\n"
        u8"やがて一人の若者が剣を取る。");
    EXPECT_EQ(PlantPrologueFile(0, static_cast<int>(text.size()) + 1, text.c_str()), 1);
  }
  ~GoldenIntro() {
    KillAllTasks();
    FreeCharaTable();
    SetMilliClockSource(nullptr);
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
  }
  void Start() { ASSERT_EQ(StartNewGameIntro(&done), 1); }
  // The movie moves on when the scene is drawn: a picture every few frames.
  void Frame(const std::vector<plat::Event>& keys = {}) {
    g_millis += 16;
    frames.Frame(keys);
    if (++count % 8 == 0) display.RenderRgb();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool Until(int state, int n = 20000) {
    for (int i = 0; i < n; ++i) {
      if (IntroState == state) return true;
      Frame();
    }
    return false;
  }
  void Expect(const std::string& name) { ExpectGolden(kIntroGoldenFolder, EditionName() + "-" + name, display.RenderRgb()); }
  ToolkitDisplay display;
  ToolkitFrames frames;
  std::int32_t done = 1;
  int count = 0;
};

TEST(IntroGolden, PrologueScrollsThenTheHeroNameIsSpelt) {
  GoldenIntro g(0);
  g.Start();
  // Nine seconds of waiting, then two hundred frames of scrolling: 50 pixels.
  g.Frames(9000 / 16 + 200);
  ASSERT_EQ(IntroState, IntroTextAndMovie);
  g.Expect("intro-prologue");
  ASSERT_TRUE(g.Until(IntroNewScenario));
  // Sixty frames before the first letter, then one every thirty: two shown.
  g.Frames(60 + 3 + 30);
  ASSERT_EQ(IntroState, IntroNewScenario);
  g.Expect("intro-hero-name");
}

// The prologue scrolls up from under the lower band and leaves the middle
// band under the picture area: beside the (small) movie, the area above the
// middle band shows none of its lines, and neither does the lower band.
TEST(IntroGolden, ScrollingLinesShowOnlyInTheMiddleBand) {
  GoldenIntro g(0);
  g.Start();
  // Nine seconds of waiting, then 1,136 frames of scrolling: the text's top
  // has risen 284 pixels, to y 420, its lines crossing the band's top.
  g.Frames(9000 / 16 + 1136);
  ASSERT_EQ(IntroState, IntroTextAndMovie);
  const std::string rgb = g.display.RenderRgb();
  ASSERT_EQ(rgb.size(), 1024u * 768u * 3u);
  const auto pixel = [&](int x, int y) { return rgb.substr((static_cast<std::size_t>(y) * 1024 + x) * 3, 3); };
  // The text spans x 320-704 (the movie covers x 212-372 of rows 112-232);
  // x 900 of each row shows what lies behind the text alone.
  const auto rowIsBare = [&](int y, int from) {
    for (int x = from; x < 710; ++x)
      if (pixel(x, y) != pixel(900, y)) return false;
    return true;
  };
  int textInBand = 0;
  for (int y = 112; y < 448; ++y) EXPECT_TRUE(rowIsBare(y, y < 240 ? 380 : 320)) << "above the band, row " << y;
  for (int y = 448; y < 704; ++y) textInBand += rowIsBare(y, 320) ? 0 : 1;
  for (int y = 704; y < 768; ++y) EXPECT_TRUE(rowIsBare(y, 320)) << "lower band, row " << y;
  EXPECT_GT(textInBand, 8);
  g.Expect("intro-text-leaving");
}

TEST(IntroGolden, ContinuedScenarioTellsTheElapsedTime) {
  GoldenIntro g(3);
  g_GameHeader.monthsPerYear = 12;
  g_GameHeader.daysPerMonth = 25;
  g_GameHeader.clock = 25 * 25 * 800;
  g.Start();
  g.Frames(40);
  g.Frame({KeyDown(kKeypad0)});
  g.Frame({KeyUp(kKeypad0)});
  ASSERT_EQ(IntroState, IntroContinued);
  g.Frames(3);
  g.Expect("intro-elapsed-time");
}

TEST(IntroGolden, OpeningMovie) {
  ToolkitDisplay display;
  ToolkitFrames frames;
  WriteBandMovie(display.folder, "orv4_op.avi", 45, 15);
  g_millis = 0;
  SetMilliClockSource(TestClock);
  std::int32_t running = 1;
  StartOpeningScene(&running);
  for (int i = 0; i < 40; ++i) {
    g_millis += 16;
    frames.Frame();
    if (i % 8 == 0) display.RenderRgb();
  }
  EXPECT_EQ(running, 1);
  ExpectGolden(kIntroGoldenFolder, EditionName() + "-opening", display.RenderRgb());
  KillAllTasks();
  SetMilliClockSource(nullptr);
}

}  // namespace
