// The summoning and the trip to the second world played through orv-run: the
// prologue answered with the first gift, the party sent to the sage (the
// temple's mission stood in for by `test trip 1`) and warped onto his cell,
// yes to his offer, the second world, a wipe-out there and the wake-up in the
// return town. The sage's cell comes from orv-scenario's [trip] section of
// the same scenario.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {


// The summoning is answered from frame 100, gift "1".
constexpr int kSummoningFrom = 100;
constexpr int kGiftMenuFrame = 230;
constexpr int kOfferFrame = 900;

struct Place {
  int town = -1, x = -1, y = -1;
};

// The return town and cell as orv-scenario prints them.
Place ReturnPlaceOf(const std::string& dump) {
  Place p;
  const std::string line = LineOf(dump, "trip state ");
  std::sscanf(line.c_str(), "trip state %*d, return town %d at %d,%d", &p.town, &p.x, &p.y);
  return p;
}

// The sample scenario made in the game folder: its dump.
std::string MadeSampleScenario(const SampleGame& game) {
  const ProgramResult made = game.Scenario({"--code", kSampleCode, "--difficulty", "1"});
  EXPECT_EQ(made.exitCode, 0) << made.output;
  return made.output;
}

// From frame `from`: the temple's mission (test trip 1), the party warped
// onto the sage's cell; his offer, five lines, "はい" under the sixth, three
// lines of his answer; the party is on the second world's map by frame
// from + 400.
void ToTheSecondWorld(InputScript& s, const Place& sage, int from) {
  s.At(from, "test trip 1");
  s.At(from + 1, "test warp town " + std::to_string(sage.town) + " " + std::to_string(sage.x) + " " +
                     std::to_string(sage.y));
  for (const int f : {59, 89, 119, 149, 179}) s.TapAt(from + f, 13);
  s.TapAt(from + 219, '1');
  for (const int f : {259, 289, 319}) s.TapAt(from + f, 13);
}

TEST(StoryRun, TheSummoningAndAWipedOutTripToTheSecondWorld) {
  SampleGame game;
  ASSERT_TRUE(game.Write("deluxe"));
  const std::string made = MadeSampleScenario(game);
  EXPECT_EQ(LineOf(made, "summoning pending "), "summoning pending 1");
  const Place sage = ReturnPlaceOf(made);
  ASSERT_GE(sage.town, 0) << LineOf(made, "trip state ");

  // The wake-up: a key after coming home, then five lines.
  InputScript s;
  AnswerSummoning(s, kSummoningFrom);
  s.At(700, game.DumpLine("out/summoned.txt"));
  ToTheSecondWorld(s, sage, 701);
  s.At(1100, game.DumpLine("out/away.txt"));
  s.At(1110, "test wipe");
  // (after the fade out of the second world and the fade in at home)
  s.Raw("1240 key tap 13\n1270 key tap 13\n1300 key tap 13\n1330 key tap 13\n1360 key tap 13\n");
  s.At(1450, game.DumpLine("out/home.txt"));
  s.ShotAt(kGiftMenuFrame, "gift-menu");
  s.ShotAt(kOfferFrame, "sage-offer");
  const OrvRun r = game.Run(
      {"--frames", "1500", "--new-game", std::string(kSampleCode) + ":1", "--no-encounters", "--prologue"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;

  const std::string summoned = game.Read("out/summoned.txt");
  EXPECT_EQ(LineOf(summoned, "summoning pending "), "summoning pending 0") << summoned;
  EXPECT_EQ(LineOf(summoned, "trip state ").rfind("trip state 0,", 0), 0u) << summoned;

  // Yes: the second world's map, the checkpoint written first.
  const std::string away = game.Read("out/away.txt");
  EXPECT_EQ(LineOf(away, "trip state ").rfind("trip state 4,", 0), 0u) << away;
  EXPECT_EQ(LineOf(away, "scene ").rfind("scene 6000, location 6000,", 0), 0u) << LineOf(away, "scene ");
  EXPECT_EQ(LineOf(away, "departure party "), "departure party 0 65535 65535 65535 65535");
  EXPECT_EQ(LineOf(away, "checkpoint slot "), "checkpoint slot 50 present 1");

  // The wipe-out: no game over; the checkpoint loaded, the party on the
  // sage's cell in the return town, offered the trip again.
  const std::string home = game.Read("out/home.txt");
  const std::string at = "town " + std::to_string(sage.town) + " at " + std::to_string(sage.x) + "," +
                         std::to_string(sage.y);
  EXPECT_EQ(LineOf(home, "scene ").rfind("scene 8000, location 8000,", 0), 0u) << LineOf(home, "scene ");
  EXPECT_NE(LineOf(home, "scene ").find(at), std::string::npos) << LineOf(home, "scene ");
  EXPECT_NE(LineOf(home, "trip state ").find("trip state 3,"), std::string::npos) << home;
  EXPECT_NE(LineOf(home, "trip state ").find("sage here 1, party at sage 1"), std::string::npos) << home;
  EXPECT_EQ(LineOf(home, "summoning pending "), "summoning pending 0");

  ExpectShotsMatchGoldens(r, "deluxe-story-");
}

// The map key in the second world: the screen says the land is on no map
// ("地図に載っていない！") over the field, which stays drawn behind it (a
// golden frame), and the party is where it was when the key is read.
TEST(StoryRun, TheMapKeyInTheSecondWorldSpeaksOverTheField) {
  SampleGame game;
  ASSERT_TRUE(game.Write("deluxe"));
  const std::string made = MadeSampleScenario(game);
  const Place sage = ReturnPlaceOf(made);
  ASSERT_GE(sage.town, 0) << LineOf(made, "trip state ");
  // No summoning (no --prologue): the sage at once, yes to his offer.
  InputScript s;
  ToTheSecondWorld(s, sage, 100);
  s.At(580, game.DumpLine("out/away.txt"));
  s.TapAt(600, 'I');  // the map
  s.ShotAt(640, "map-key-second-world");
  s.TapAt(680, 13);
  s.At(750, game.DumpLine("out/after.txt"));
  const OrvRun r = game.Run({"--frames", "760", "--new-game", std::string(kSampleCode) + ":1", "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, "deluxe-story-");
  const std::string away = game.Read("out/away.txt"), after = game.Read("out/after.txt");
  EXPECT_EQ(LineOf(away, "trip state ").rfind("trip state 4,", 0), 0u) << away;
  EXPECT_EQ(LineOf(away, "scene ").rfind("scene 6000, location 6000,", 0), 0u) << LineOf(away, "scene ");
  EXPECT_EQ(LineOf(after, "scene "), LineOf(away, "scene "));
  EXPECT_EQ(LineOf(after, "trip state ").rfind("trip state 4,", 0), 0u) << after;
}

// The reunion as a player meets it (deluxe 52,19,84,33,7 at NORMAL: the
// elder princess lives under an alias, the younger is held on the final
// chest): the elder joins, the party is put on her sister's cell; the elder
// greets her by her name, both embrace, and the player reads fast (two quick
// Enters). The reunion's window is gone with its scene: the chest's gold
// line shows alone over the dungeon.
TEST(StoryRun, TheElderSisterGreetsTheYoungerAndTheWindowGoesWithTheScene) {
  SampleGame game;
  ASSERT_TRUE(game.Write("deluxe"));
  constexpr const char* kCode = "52,19,84,33,7";
  const ProgramResult scenario = game.Scenario({"--code", kCode, "--difficulty", "2"});
  ASSERT_EQ(scenario.exitCode, 0) << scenario.output;
  const std::string& made = scenario.output;
  ASSERT_NE(LineOf(made, " 4 family ").find(" state 3/3 "), std::string::npos) << LineOf(made, " 4 family ");
  ASSERT_NE(LineOf(made, " 5 family ").find(" state 2/2 "), std::string::npos) << LineOf(made, " 5 family ");
  const std::string held = made.substr(made.find(" 5 family "));
  int dungeon = -1, floor = -1, x = -1, y = -1;
  ASSERT_EQ(std::sscanf(LineOf(held, "   place ").c_str(), "   place dungeon %*d/%d/%d site %*d cell %d,%d", &dungeon,
                        &floor, &x, &y),
            4)
      << LineOf(held, "   place ");
  const std::string cell = std::to_string(x) + " " + std::to_string(y);

  InputScript s;
  s.At(100, "test join 4");
  s.At(120, "test warp dungeon " + std::to_string(dungeon) + " " + std::to_string(floor) + " " + cell);
  s.ShotAt(200, "reunion-greeting");
  s.TapAt(220, 13);
  s.TapAt(240, 13);
  s.At(260, game.DumpLine("out/reunited.txt"));
  s.ShotAt(262, "reunion-then-the-chest");
  const OrvRun r = game.Run({"--frames", "280", "--new-game", std::string(kCode) + ":2", "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;

  const std::string reunited = game.Read("out/reunited.txt");
  EXPECT_EQ(LineOf(reunited, "slots "), "slots 0 4 5 65535 65535");
  EXPECT_NE(LineOf(reunited, " 4 family ").find(" state 4/4 "), std::string::npos) << LineOf(reunited, " 4 family ");
  EXPECT_NE(LineOf(reunited, " 5 family ").find(" state 4/4 "), std::string::npos) << LineOf(reunited, " 5 family ");
  const std::string at = "dungeon " + std::to_string(dungeon) + " floor " + std::to_string(floor) + " at " +
                         std::to_string(x) + "," + std::to_string(y);
  EXPECT_NE(LineOf(reunited, "scene ").find(at), std::string::npos) << LineOf(reunited, "scene ");
  ExpectShotsMatchGoldens(r, "deluxe-story-");
}

// A princess found while her sister is free with the family in its hiding
// place (standard 4,9,9,9,9 and deluxe 29,9,9,9,9 at EASY: the younger held,
// the king, the queen and the elder free and hidden): she says that her
// sister hides safe, not that her sister waits for help (the frame), joins
// the party, and her sister stays free where she was, so that the ending's
// reunion of the two tells what happened.
TEST(StoryRun, AFoundPrincessSaysHerFreeSisterHidesSafe) {
  for (const auto& [edition, code] : {std::pair<std::string, std::string>{"standard", "4,9,9,9,9"},
                                      std::pair<std::string, std::string>{"deluxe", "29,9,9,9,9"}}) {
    SCOPED_TRACE(edition);
    SampleGame game;
    ASSERT_TRUE(game.Write(edition));
    const ProgramResult scenario = game.Scenario({"--code", code, "--difficulty", "1"});
    ASSERT_EQ(scenario.exitCode, 0) << scenario.output;
    const std::string& made = scenario.output;
    for (const char* free : {" 2 family ", " 4 family "})
      ASSERT_NE(LineOf(made, free).find(" state 4/4 "), std::string::npos) << LineOf(made, free);
    ASSERT_NE(LineOf(made, " 5 family ").find(" state 2/2 "), std::string::npos) << LineOf(made, " 5 family ");
    const std::string held = made.substr(made.find(" 5 family "));
    int dungeon = -1, floor = -1, x = -1, y = -1;
    ASSERT_EQ(std::sscanf(LineOf(held, "   place ").c_str(), "   place dungeon %*d/%d/%d site %*d cell %d,%d",
                          &dungeon, &floor, &x, &y),
              4)
        << LineOf(held, "   place ");

    InputScript s;
    s.At(120, "test warp dungeon " + std::to_string(dungeon) + " " + std::to_string(floor) + " " +
                  std::to_string(x) + " " + std::to_string(y));
    s.ShotAt(200, "sister-hides");
    s.TapAt(220, 13);
    s.At(300, game.DumpLine("out/found.txt"));
    const OrvRun r = game.Run({"--frames", "320", "--new-game", code + ":1", "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string found = game.Read("out/found.txt");
    EXPECT_EQ(LineOf(found, "slots "), "slots 0 5 65535 65535 65535");
    EXPECT_NE(LineOf(found, " 5 family ").find(" state 4/4 "), std::string::npos) << LineOf(found, " 5 family ");
    const std::string sister = found.substr(found.find(" 4 family "));
    EXPECT_NE(LineOf(sister, " 4 family ").find(" state 4/4 "), std::string::npos) << LineOf(sister, " 4 family ");
    EXPECT_EQ(LineOf(sister, "   place ").rfind("   place hidden ", 0), 0u) << LineOf(sister, "   place ");
    ExpectShotsMatchGoldens(r, edition + "-story-");
  }
}

// The standard edition has neither: its dump says so and the test entry
// refuses the trip.
TEST(StoryRun, TheStandardEditionHasNoTrip) {
  SampleGame game;
  ASSERT_TRUE(game.Write("standard"));
  InputScript s;
  s.At(100, "test trip 1");
  s.At(101, game.DumpLine("dump.txt"));
  const OrvRun r =
      game.Run({"--frames", "120", "--new-game", std::string(kSampleCode) + ":1", "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"trip 1\" ignored: this edition has no trip"), std::string::npos) << r.output;
  const std::string text = game.Read("dump.txt");
  EXPECT_NE(LineOf(text, "[trip]"), "");
  EXPECT_EQ(LineOf(text, "no summoning"), "no summoning, no trip");
}

}  // namespace
