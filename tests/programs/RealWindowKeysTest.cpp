// Keys pressed in the game's real window on a virtual display, as a player
// presses them (the X server's own key events, with their real timing): the
// camp's 治癒 says "治癒を唱えた。", and Enter, pressed while that line
// shows and held past the moment its time runs out, is that line's: the
// line of what the spell did, which comes up meanwhile, stays for its own
// time and closes on the next Enter. The saved game the window loads, and
// the pictures of both lines, come from a headless run of the same game.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/PngWriter.h"
#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/VirtualDisplay.h"

namespace {

using xdisplay::VirtualDisplay;
using xdisplay::XTestPlayer;
using Screen = VirtualDisplay::Screen;

constexpr int W = 1024, H = 768;

struct Area {
  int x0, y0, x1, y1;
};
constexpr Area kWholeScreen{0, 40, W, H};
// The camp's caption line (the game's pointer stays clear of it).
constexpr Area kCaptionRow{0, 462, 640, 494};

struct Picture {
  std::string rgb;
  int width = 0, height = 0;
};

// The share of an area's pixels that differ by more than a little in a
// channel (a picture's colours may come out a step apart); 1 unreadable.
double Difference(const Screen& screen, const Picture& picture, Area a) {
  if (screen.width < a.x1 || screen.height < a.y1 || picture.width < a.x1 || picture.height < a.y1) return 1;
  int differing = 0;
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = a.x0; x < a.x1; ++x) {
      const std::uint32_t p = screen.At(x, y);
      const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
      const int channels[3][2] = {{static_cast<int>(p >> 16 & 255), static_cast<unsigned char>(picture.rgb[at])},
                                  {static_cast<int>(p >> 8 & 255), static_cast<unsigned char>(picture.rgb[at + 1])},
                                  {static_cast<int>(p & 255), static_cast<unsigned char>(picture.rgb[at + 2])}};
      for (const auto& c : channels)
        if (std::abs(c[0] - c[1]) > 12) {
          ++differing;
          break;
        }
    }
  return static_cast<double>(differing) / ((a.x1 - a.x0) * (a.y1 - a.y0));
}

Picture AsPicture(const Screen& screen) {
  Picture p;
  p.width = screen.width;
  p.height = screen.height;
  for (const std::uint32_t v : screen.pixels) {
    p.rgb += static_cast<char>(v >> 16 & 255);
    p.rgb += static_cast<char>(v >> 8 & 255);
    p.rgb += static_cast<char>(v & 255);
  }
  return p;
}

using Clock = std::chrono::steady_clock;
void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class RealWindowKeys : public SampleGameTest {
 protected:
  // The game of the sample code with its hero left at 3 HP, saved into slot
  // 1, then in the same run the camp's cast of 治癒 on him: the two lines'
  // pictures. From the camp's menu on, the keys the window gets too.
  void PrepareSavedGame() {
    InputScript s;
    s.At(30, "test hp 0 3");
    int camp = 0;
    if (Deluxe()) {
      s.TapAt(40, 116);  // F5: saved
      s.TapAt(320, keycode::kKeypad9);
      camp = 320;
    } else {
      // The standard edition saves from the camp's 旅の記録: セーブ, はい.
      s.TapAt(60, keycode::kKeypad9);
      s.TapAt(120, Pad(8));
      s.TapAt(180, Pad(1));
      s.TapAt(240, Pad(1));
      for (int f : {300, 360, 420}) s.TapAt(f, keycode::kEnter);
      s.TapAt(480, Pad(9));  // back to the camp's menu
      camp = 480;
    }
    int f = camp;
    for (const int digit : kCastDigits) s.TapAt(f += 60, Pad(digit));
    target_ = f;
    s.ShotAt(target_ + 20, "cast");
    s.ShotAt(target_ + 280, "healed");
    const OrvRun r = game.Run({"--frames", std::to_string(target_ + 300), "--new-game", kSampleNewGame,
                               "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(plat::ReadPngRgb(r.Shot("cast").string(), cast_.rgb, cast_.width, cast_.height));
    ASSERT_TRUE(plat::ReadPngRgb(r.Shot("healed").string(), healed_.rgb, healed_.width, healed_.height));
    // The title's menu as the window shows it after its opening.
    InputScript title;
    title.TapAt(10, keycode::kEnter);
    title.ShotAt(120, "title");
    const OrvRun t = game.Run({"--frames", "130"}, title);
    ASSERT_EQ(t.exitCode, 0) << t.output;
    ASSERT_TRUE(plat::ReadPngRgb(t.Shot("title").string(), title_.rgb, title_.width, title_.height));
  }

  // Waits up to `seconds` for the area to show the picture; the last
  // difference when it never did.
  double WaitFor(const VirtualDisplay& display, const Picture& picture, Area area, double seconds) const {
    double last = 1;
    for (const auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end; Sleep(40)) {
      last = Difference(display.Read(), picture, area);
      if (last < 0.01) return last;
    }
    return last;
  }

  // A key pressed, then the screen changed and came to rest (a new menu).
  ::testing::AssertionResult PressAndSettle(const VirtualDisplay& display, XTestPlayer& player, unsigned long key) {
    const Picture before = AsPicture(display.Read());
    player.Key(key, true);
    Sleep(50);
    player.Key(key, false);
    const auto end = Clock::now() + std::chrono::seconds(15);
    bool changed = false;
    Picture last = before;
    while (Clock::now() < end) {
      Sleep(150);
      const Screen now = display.Read();
      if (!changed) {
        changed = Difference(now, before, kWholeScreen) > 0.002;
      } else if (Difference(now, last, kWholeScreen) < 0.001) {
        return ::testing::AssertionSuccess();
      }
      last = AsPicture(now);
    }
    return ::testing::AssertionFailure() << "key " << std::hex << key << (changed ? ": the screen never came to rest"
                                                                                  : ": the screen did not change");
  }

  // 使う, magic, the hero's, 治癒, cast, and (the last) on the hero.
  static constexpr int kCastDigits[] = {4, 1, 1, 1, 1, 1};
  int target_ = 0;
  Picture cast_, healed_, title_;
};

TEST_P(RealWindowKeys, EnterHeldPastTheCastLinesTimeIsThatLinesAndTheHealShows) {
  const std::optional<std::string> xvfb = xdisplay::FindOnPath("Xvfb");
  if (!xvfb) GTEST_SKIP() << "Xvfb is missing (scripts/setup-deps.sh installs it)";
  ASSERT_NO_FATAL_FAILURE(PrepareSavedGame());
  VirtualDisplay display(*xvfb, W, H);
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  XTestPlayer player(display.Name());
  ASSERT_TRUE(player.Ready()) << "no XTest on " << display.Name() << " (libxtst6, scripts/setup-deps.sh)";
  // The window, started in the game's folder, on the display alone.
  const std::filesystem::path runtime = game.File("runtime");
  std::filesystem::create_directories(runtime);
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(game.Game());
  const int pid = StartBuiltProgram(Deluxe() ? "OrvDeluxe" : "OrvStandard", {},
                                    {"DISPLAY=" + display.Name(), "ORV_WINDOWED=1", "ORV_BACKEND=window",
                                     "ORV_RUNTIME_DIR=" + runtime.string()});
  std::filesystem::current_path(here);
  ASSERT_GT(pid, 0);
  struct Ender {
    int pid;
    ~Ender() {
      kill(pid, SIGTERM);
      WaitBuiltProgram(pid);
    }
  } ender{pid};
  // The game draws its own pointer: out of the way, at the top right.
  player.MovePointer(W - 8, 8);

  // The opening ends on Enter; the title's menu.
  double title = 1;
  for (int i = 0; i < 60 && title >= 0.01; ++i) {
    player.Key(xdisplay::KeysymReturn, true);
    Sleep(50);
    player.Key(xdisplay::KeysymReturn, false);
    title = WaitFor(display, title_, kWholeScreen, 0.5);
  }
  ASSERT_LT(title, 0.01) << "the title's menu did not come";
  // 1 シナリオ選択, the saved game (key 1), and "0 ゲーム開始" until the field shows.
  ASSERT_TRUE(PressAndSettle(display, player, xdisplay::KeysymKeypad(1)));
  player.Key(xdisplay::KeysymKeypad(1), true);
  Sleep(50);
  player.Key(xdisplay::KeysymKeypad(1), false);
  Sleep(1500);
  for (int i = 0; i < 20; ++i) {
    player.Key(xdisplay::KeysymKeypad(0), true);
    Sleep(50);
    player.Key(xdisplay::KeysymKeypad(0), false);
    Sleep(700);
  }
  // The camp, and the cast up to the last key.
  ASSERT_TRUE(PressAndSettle(display, player, xdisplay::KeysymKeypad(9)));
  for (std::size_t i = 0; i + 1 < std::size(kCastDigits); ++i)
    ASSERT_TRUE(PressAndSettle(display, player, xdisplay::KeysymKeypad(kCastDigits[i]))) << "key " << i;
  player.Key(xdisplay::KeysymKeypad(1), true);
  Sleep(50);
  player.Key(xdisplay::KeysymKeypad(1), false);
  ASSERT_LT(WaitFor(display, cast_, kCaptionRow, 5), 0.01) << "\"治癒を唱えた。\" did not show";

  // Enter goes down while the line shows and stays down until the line's
  // time has run out and the next line has come.
  player.Key(xdisplay::KeysymReturn, true);
  const double came = WaitFor(display, healed_, kCaptionRow, 10);
  player.Key(xdisplay::KeysymReturn, false);
  ASSERT_LT(came, 0.01) << "the line of the heal did not come while Enter was held";
  // Let go, the key was the cast line's: the heal's line stays.
  Sleep(1000);
  EXPECT_LT(Difference(display.Read(), healed_, kCaptionRow), 0.01) << "the heal's line closed on the held key";
  // A fresh Enter closes it.
  player.Key(xdisplay::KeysymReturn, true);
  Sleep(50);
  player.Key(xdisplay::KeysymReturn, false);
  Sleep(1000);
  EXPECT_GT(Difference(display.Read(), healed_, kCaptionRow), 0.01) << "Enter did not close the heal's line";
}

INSTANTIATE_TEST_SUITE_P(Editions, RealWindowKeys, ::testing::Values("deluxe", "standard"));

}  // namespace
