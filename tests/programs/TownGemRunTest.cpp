// The gem that calls the wandering town, used from the camp on open land in
// a whole program: after its two lines the town's gate stands on the party's
// cell, and the act key enters the town.

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "support/KeyCodes.h"

namespace {

using keycode::kEnter;

class TownGemRun : public SampleGameTest {};

// A scenario whose town 8 wanders (a mirage town); the party starts on open
// land at (4, 61).
constexpr const char* kGemNewGame = "6,28,49,3,77:2";
constexpr int kGemRow = 278;

TEST_P(TownGemRun, TheGateRisesWhereTheGemIsLaid) {
  InputScript s(100);
  s.Line("test item " + std::to_string(kGemRow), 1);
  s.Line(game.DumpLine("before.txt"), 19);
  s.Tap(Pad(9), 40);  // the camp
  s.Tap(Pad(3), 40);  // 所持品
  s.Tap(Pad(3), 40);  // 道具
  s.Tap(Pad(1), 40);  // the gem
  s.Tap(Pad(1), 40);  // chosen
  s.Tap(Pad(2), 40);  // 使う
  s.Tap(Pad(1), 100);  // the hero lays it down
  s.Tap(kEnter, 60);
  s.Tap(Pad(9), 60);  // the belongings' menu
  s.Tap(Pad(9), 60);  // the camp's menu
  s.Tap(Pad(9), 60);  // キャンプ終了: the gem's two lines follow
  s.Tap(kEnter, 60);
  s.Tap(kEnter, 60);
  s.Shot("gate");
  s.Line(game.DumpLine("gate.txt"), 10);
  s.Tap(kEnter, 100);  // into the town
  s.Line(game.DumpLine("inside.txt"), 10);
  const OrvRun r =
      game.Run({"--frames", std::to_string(s.Frame()), "--new-game", kGemNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = game.Read("before.txt"), gate = game.Read("gate.txt"), inside = game.Read("inside.txt");
  EXPECT_NE(LineOf(before, "town 8 \"").find(" type 4 at 0,0 look 1/255 "), std::string::npos) << LineOf(before, "town 8 \"");
  EXPECT_NE(LineOf(gate, "town 8 \"").find(" at 4,61 look 0/41 "), std::string::npos) << LineOf(gate, "town 8 \"");
  EXPECT_EQ(LineOf(gate, "scene ").rfind("scene 6000, location 6000, world 4,61 ", 0), 0u) << LineOf(gate, "scene ");
  EXPECT_EQ(LineOf(inside, "scene ").rfind("scene 8000, location 8000, world 4,61 facing 1, town 8 ", 0), 0u)
      << LineOf(inside, "scene ");
  ExpectShotsMatchGoldens(r, Edition() + "-town-gem-");
}

INSTANTIATE_TEST_SUITE_P(Editions, TownGemRun, ::testing::Values("deluxe", "standard"));

}  // namespace
