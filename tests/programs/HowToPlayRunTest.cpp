// What the README's "How to play" tells a player who would be lost, in the
// whole program: the map key inside a dungeon shows the world (the party's
// place on it is the dungeon's), and the battle's pop-up menu by the
// pointer offers four commands (個別命令 is given by clicking the member
// himself), and in a town a click just above the party's head leaves the
// town.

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

// In a town the mouse leaves by a click on the party or on the box over its
// head, which covers the lower half of the cell above the party: a click
// there on a door (the castle town's inn, deluxe at (5, 10), standard at
// (6, 10)) leaves the town; a click on the door's upper part walks into it.
TEST_P(HowToPlayRun, AClickOnADoorJustAboveThePartyLeavesTheTown) {
  const int doorX = Deluxe() ? 248 : 296;  // the door's cell on the screen, from x to x + 47
  constexpr int kDoorTop = 224, kInnMusic = 12;
  const struct {
    const char* name;
    int y;
    bool leaves;
  } clicks[] = {{"lower", kDoorTop + 34, true}, {"upper", kDoorTop + 8, false}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.name);
    InputScript s;
    s.At(30, std::string("test warp town 0 ") + (Deluxe() ? "5 11" : "6 11"));
    s.TapAt(40, kF12);  // the mouse mode: from keys and mouse (deluxe) by keys, or from keys (standard)
    if (Deluxe()) s.TapAt(50, kF12);
    s.At(80, "mouse down left " + std::to_string(doorX + 24) + " " + std::to_string(click.y));
    s.At(90, "mouse up left");
    s.At(250, game.DumpLine("after.txt"));
    s.At(250, game.SoundsLine("sounds.txt"));
    ASSERT_NO_FATAL_FAILURE(Play(s, 260));
    const std::string place = LineOf(game.Read("after.txt"), "scene ");
    if (click.leaves) {
      EXPECT_EQ(place.rfind("scene 6000, location 6000,", 0), 0u) << place;
    } else {
      EXPECT_EQ(place.rfind("scene 8000, location 8000,", 0), 0u) << place;
      EXPECT_EQ(MusicOnKey(game.Read("sounds.txt"), 0), kInnMusic) << game.Read("sounds.txt");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, HowToPlayRun, ::testing::Values("deluxe", "standard"));

}  // namespace
