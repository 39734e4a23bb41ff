// The camp's party screens in a whole program through orv-run, with
// companions brought in by "test join" and an item by "test item": the
// tactics screen moves a companion on the formation grid, sets another to
// guard the hero and reorders the party; the refusals of both commands are
// said on the standard error. The warp scroll (item 273) used from the
// belongings opens the map screen in its warp mode, which moves the party.

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class CampPartyRun : public SampleGameTest {
 protected:
  // The script played on a new game, with no encounters, to its end.
  OrvRun Play(const InputScript& s) {
    return game.Run({"--frames", std::to_string(s.Frame() + 10), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  }
};

TEST_P(CampPartyRun, CompanionsMovedGuardingAndReordered) {
  InputScript s(120);
  s.Line("test join 1", 1);
  s.Line("test join 2", 1);
  s.Line("test join 1", 1);   // already in the party
  s.Line("test join 99999", 1);
  s.Line("test join", 1);
  s.Line("test item 273", 1);
  s.Line("test item 99999", 1);
  s.Line("test item 399", 1);  // a row of the table without an item
  s.Line("test item", 1);
  s.Line(game.DumpLine("start.txt"), 10);
  s.Tap(Pad(9), 40);  // the camp
  s.Tap(Pad(6), 30);  // the tactics screen
  s.Tap(Pad(1), 30);  // the formation
  s.Tap(Pad(2), 30);  // the first companion
  s.Tap(Pad(0), 30);  // move it
  s.Tap(Pad(8), 10);  // up
  s.Tap(Pad(6), 10);  // right
  s.Tap(Pad(0), 90);  // there: it walks
  s.Tap(Pad(3), 30);  // the second companion
  s.Tap(Pad(4), 30);  // guard
  s.Tap(Pad(1), 30);  // the hero
  s.Shot("formation");
  s.Tap(Pad(9), 30);  // back to the tactics menu
  s.Tap(Pad(2), 30);  // the party order
  s.Tap(Pad(3), 20);  // the second companion first
  s.Tap(Pad(2), 30);  // then the first
  s.Tap(Pad(9), 30);  // the camp menu
  s.Line(game.DumpLine("end.txt"), 10);
  const OrvRun r = Play(s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* refused : {"\"join 1\" ignored: the character is unknown, already in the party",
                              "\"join 99999\" ignored: the character is unknown", "\"join\" ignored: expected",
                              "\"item 99999\" ignored: no item has that row", "\"item 399\" ignored: no item has that row",
                              "\"item\" ignored: expected"})
    EXPECT_NE(r.output.find(refused), std::string::npos) << refused << "\n" << r.output;
  const std::string before = game.Read("start.txt"), after = game.Read("end.txt");
  EXPECT_EQ(LineOf(before, "slots "), "slots 0 1 2 65535 65535");
  EXPECT_EQ(LineOf(before, "order 1 "), "order 1 chara 1 stance 2 protects 1 at 4 4");
  EXPECT_NE(LineOf(before, "  bag (1): ").find("#273"), std::string::npos) << LineOf(before, "  bag (");
  // The order is the hero, the second companion, the first; the first
  // stands one place up and right of where the page put it, the second
  // guards the hero.
  EXPECT_EQ(LineOf(after, "slots "), "slots 0 2 1 65535 65535");
  EXPECT_EQ(LineOf(after, "order 0 "), "order 0 chara 0 stance 2 protects 0 at 4 4");
  EXPECT_EQ(LineOf(after, "order 1 "), "order 1 chara 2 stance 4 protects 0 at 3 4");
  EXPECT_EQ(LineOf(after, "order 2 "), "order 2 chara 1 stance 2 protects 1 at 6 3");
  ExpectShotsMatchGoldens(r, Edition() + "-camp-party-");
}

TEST_P(CampPartyRun, TheWarpScrollFromTheCampMovesTheParty) {
  InputScript s(120);
  s.Line("test item 273", 1);
  s.Line(game.DumpLine("start.txt"), 79);
  s.Tap(Pad(9), 40);   // the camp
  s.Tap(Pad(3), 40);   // 所持品
  s.Tap(Pad(2), 40);   // 巻物
  s.Tap(Pad(1), 40);   // the scroll
  s.Tap(Pad(1), 40);   // chosen
  s.Tap(Pad(2), 40);   // 使う
  s.Tap(Pad(1), 320);  // the hero reads it; the camp closes on the map screen
  s.ShotAt(s.Frame() - 10, "warp-map");
  s.Tap(Pad(2), 20);   // the next place down the list
  s.Tap(Pad(0), 100);  // there
  s.Line(game.DumpLine("end.txt"), 10);
  const OrvRun r = Play(s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = game.Read("start.txt"), after = game.Read("end.txt");
  EXPECT_NE(LineOf(before, "  bag (1): ").find("#273"), std::string::npos) << LineOf(before, "  bag (");
  EXPECT_NE(LineOf(before, "scene 6000, location 6000, world 8,55 "), "") << LineOf(before, "scene ");
  // The second place of the list is the second town: the party stands at
  // its gate on the world map.
  EXPECT_NE(LineOf(after, "scene 6000, location 6000, world 25,69 facing 3, town 1 "), "") << LineOf(after, "scene ");
  ExpectShotsMatchGoldens(r, Edition() + "-camp-");
}

// Each row of the camp opens its screen on that screen's first menu, and
// "9" there goes back to the camp: the key that chose the row is not read
// again by the screen (with two members, "2" would otherwise choose the
// companion in the equipment screen, "3" the items of the belongings).
TEST_P(CampPartyRun, EveryRowOpensOnItsFirstMenuAndGoesBack) {
  InputScript s(120);
  s.Line("test join 1", 1);
  s.Line(game.DumpLine("start.txt"), 79);
  s.Tap(Pad(9), 40);  // the camp
  for (const int row : {1, 2, 3, 4, 6, 7, 8}) {
    s.Tap(Pad(row), 40);
    // The status page shows each member's key on its panel; the settings
    // page marks the row its keys change by the row's label.
    if (row == 1 || row == 2 || row == 3 || row == 7) {
      s.Shot(row == 1 ? "status" : row == 2 ? "equipment" : row == 3 ? "belongings" : "settings");
      s.Wait(10);
    }
    if (row == 3) {
      s.Tap(Pad(5), 40);  // 鍵: the keys held (none)
      s.Tap(Pad(9), 40);  // back to the belongings' menu
    }
    s.Tap(Pad(9), 40);  // back to the camp's menu
  }
  s.Tap(Pad(9), 60);  // キャンプ終了
  s.Line(game.DumpLine("end.txt"), 10);
  const OrvRun r = Play(s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LineOf(game.Read("start.txt"), "slots "), "slots 0 1 65535 65535 65535");
  // The camp has closed: play goes on on the world map.
  EXPECT_NE(LineOf(game.Read("end.txt"), "scene 6000, location 6000, "), "") << LineOf(game.Read("end.txt"), "scene ");
  ExpectShotsMatchGoldens(r, Edition() + "-camp-rows-");
}

// A full party takes nobody more, full belongings no more items.
TEST_P(CampPartyRun, JoinAndItemAreRefusedWhenFull) {
  InputScript s(120);
  for (int c = 1; c <= 5; ++c) s.Line("test join " + std::to_string(c), 1);
  for (int i = 0; i < 100; ++i) s.Line("test item 1");
  s.Wait(1);
  s.Line(game.DumpLine("end.txt"), 10);
  const OrvRun r = Play(s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"join 5\" ignored: the character is unknown, already in the party, or the party is full"),
            std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"item 1\" ignored: the belongings are full"), std::string::npos) << r.output;
  const std::string after = game.Read("end.txt");
  EXPECT_EQ(LineOf(after, "slots "), "slots 0 1 2 3 4");
  EXPECT_NE(LineOf(after, "  bag (99): "), "");
}

INSTANTIATE_TEST_SUITE_P(Editions, CampPartyRun, ::testing::Values("deluxe", "standard"));

}  // namespace
