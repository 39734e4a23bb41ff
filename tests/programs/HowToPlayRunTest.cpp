// What the README's "How to play" tells a player who would be lost, in the
// whole program: the map key inside a dungeon shows the world (the party's
// place on it is the dungeon's), and the battle's pop-up menu by the
// pointer offers four commands (個別命令 is given by clicking the member
// himself).

#include <gtest/gtest.h>

#include <string>

#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class HowToPlayRun : public SampleGameTest {
 protected:
  // Plays the script on the sample scenario for `frames` frames; its shots
  // match the goldens "<edition>-howto-<name>".
  void Play(const InputScript& s, int frames) {
    const OrvRun r = game.Run({"--frames", std::to_string(frames), "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectShotsMatchGoldens(r, Edition() + "-howto-");
  }
};

constexpr int kF12 = 123;

TEST_P(HowToPlayRun, TheMapKeyInADungeonShowsTheWorld) {
  InputScript s;
  // The sample scenario's first dungeon, its first floor, on the stairs.
  s.At(30, std::string("test warp dungeon 0 0 ") + (Deluxe() ? "8 12" : "7 13"));
  s.TapAt(100, Pad(5));  // the map
  s.ShotAt(180, "dungeon-map");
  s.At(181, game.DumpLine("map.txt"));
  s.TapAt(200, Pad(9));  // back
  s.At(260, game.DumpLine("back.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 280));
  // The map screen over the dungeon (scene 5000), the party still on its floor.
  EXPECT_EQ(LineOf(game.Read("map.txt"), "scene ").rfind("scene 5000, location 7000,", 0), 0u)
      << LineOf(game.Read("map.txt"), "scene ");
  EXPECT_EQ(LineOf(game.Read("back.txt"), "scene ").rfind("scene 7000, location 7000,", 0), 0u)
      << LineOf(game.Read("back.txt"), "scene ");
}

TEST_P(HowToPlayRun, TheBattlesPopUpMenuOffersFourCommands) {
  InputScript s;
  // The standard edition starts in the keys mode: F12 gives it the mouse,
  // and a click on the cell west of the party (the view's middle) walks.
  s.At(30, "test group 1 2");  // a slime west of the party
  if (Deluxe()) {
    s.TapAt(40, Pad(4));  // onto it: the battle
  } else {
    s.TapAt(20, kF12);
    s.At(40, "mouse press left 464 328");
  }
  // A member's line may open the battle: a click reads it on.
  for (int f = 240; f <= 350; f += 10) s.At(f, "mouse press left 900 60");
  s.At(400, "mouse click right 512 300");  // the pop-up at the pointer
  s.ShotAt(430, "battle-popup");
  s.At(431, game.DumpLine("battle.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 440));
  EXPECT_EQ(LineOf(game.Read("battle.txt"), "scene ").rfind("scene 9000,", 0), 0u)
      << LineOf(game.Read("battle.txt"), "scene ");
}

INSTANTIATE_TEST_SUITE_P(Editions, HowToPlayRun, ::testing::Values("deluxe", "standard"));

}  // namespace
