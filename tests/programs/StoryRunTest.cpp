// The summoning and the trip to the second world played through orv-run: the
// prologue answered with the first gift, the party sent to the sage (the
// temple's mission stood in for by `test trip 1`) and warped onto his cell,
// yes to his offer, the second world, a wipe-out there and the wake-up in the
// return town. The sage's cell comes from orv-scenario's [trip] section of
// the same scenario.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/GoldenFrame.h"
#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCode = "1,2,3,4,5";

// The keys of the summoning from frame 100: five greeting lines and the
// question (Enter each), gift "1", the prayer, the blessing, three farewells.
constexpr const char* kPrologue =
    "100 key tap 13\n120 key tap 13\n140 key tap 13\n160 key tap 13\n180 key tap 13\n200 key tap 13\n"
    "220 key tap 13\n240 key tap 49\n280 key tap 13\n540 key tap 13\n580 key tap 13\n620 key tap 13\n";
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

TEST(StoryRun, TheSummoningAndAWipedOutTripToTheSecondWorld) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", "deluxe", "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const ProgramResult made =
      RunBuiltProgram("orv-scenario", {"--edition", "deluxe", "--game", game.string(), "--code", kCode, "--difficulty", "1"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_EQ(LineOf(made.output, "summoning pending "), "summoning pending 1");
  const Place sage = ReturnPlaceOf(made.output);
  ASSERT_GE(sage.town, 0) << LineOf(made.output, "trip state ");

  const fs::path out = folder.Path() / "out";
  fs::create_directories(out);
  const fs::path script = folder.Path() / "script.txt";
  // The offer: five lines, "はい" under the sixth, three lines of his answer.
  // The wake-up: a key after coming home, then five lines.
  std::ofstream(script) << kPrologue << "700 test dump " << (out / "summoned.txt").string() << "\n"
                        << "701 test trip 1\n"
                        << "702 test warp town " << sage.town << " " << sage.x << " " << sage.y << "\n"
                        << "760 key tap 13\n790 key tap 13\n820 key tap 13\n850 key tap 13\n880 key tap 13\n"
                        << "920 key tap 49\n960 key tap 13\n990 key tap 13\n1020 key tap 13\n"
                        << "1100 test dump " << (out / "away.txt").string() << "\n"
                        << "1110 test wipe\n"
                        << "1200 key tap 13\n1230 key tap 13\n1260 key tap 13\n1290 key tap 13\n1320 key tap 13\n"
                        << "1450 test dump " << (out / "home.txt").string() << "\n";
  const std::vector<std::pair<int, std::string>> shots = {{kGiftMenuFrame, "gift-menu"}, {kOfferFrame, "sage-offer"}};
  std::vector<std::string> args = {"--edition", "deluxe", "--game", game.string(), "--frames", "1500", "--new-game",
                                   std::string(kCode) + ":1", "--no-encounters", "--prologue", "--input",
                                   script.string()};
  for (const auto& [frame, name] : shots)
    args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + (folder.Path() / (name + ".png")).string()});
  const ProgramResult r = RunBuiltProgram("orv-run", args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;

  const std::string summoned = ReadAll(out / "summoned.txt");
  EXPECT_EQ(LineOf(summoned, "summoning pending "), "summoning pending 0") << summoned;
  EXPECT_EQ(LineOf(summoned, "trip state ").rfind("trip state 0,", 0), 0u) << summoned;

  // Yes: the second world's map, the checkpoint written first.
  const std::string away = ReadAll(out / "away.txt");
  EXPECT_EQ(LineOf(away, "trip state ").rfind("trip state 4,", 0), 0u) << away;
  EXPECT_EQ(LineOf(away, "scene ").rfind("scene 6000, location 6000,", 0), 0u) << LineOf(away, "scene ");
  EXPECT_EQ(LineOf(away, "departure party "), "departure party 0 65535 65535 65535 65535");
  EXPECT_EQ(LineOf(away, "checkpoint slot "), "checkpoint slot 50 present 1");

  // The wipe-out: no game over; the checkpoint loaded, the party on the
  // sage's cell in the return town, offered the trip again.
  const std::string home = ReadAll(out / "home.txt");
  const std::string at = "town " + std::to_string(sage.town) + " at " + std::to_string(sage.x) + "," +
                         std::to_string(sage.y);
  EXPECT_EQ(LineOf(home, "scene ").rfind("scene 8000, location 8000,", 0), 0u) << LineOf(home, "scene ");
  EXPECT_NE(LineOf(home, "scene ").find(at), std::string::npos) << LineOf(home, "scene ");
  EXPECT_NE(LineOf(home, "trip state ").find("trip state 3,"), std::string::npos) << home;
  EXPECT_NE(LineOf(home, "trip state ").find("sage here 1, party at sage 1"), std::string::npos) << home;
  EXPECT_EQ(LineOf(home, "summoning pending "), "summoning pending 0");

  for (const auto& [frame, name] : shots) {
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb((folder.Path() / (name + ".png")).string(), rgb, w, h)) << name;
    ExpectGolden("tests/programs/golden", "deluxe-story-" + name, rgb);
  }
}

// The standard edition has neither: its dump says so and the test entry
// refuses the trip.
TEST(StoryRun, TheStandardEditionHasNoTrip) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", "standard", "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const fs::path script = folder.Path() / "script.txt";
  const fs::path dump = folder.Path() / "dump.txt";
  std::ofstream(script) << "100 test trip 1\n101 test dump " << dump.string() << "\n";
  const ProgramResult r =
      RunBuiltProgram("orv-run", {"--edition", "standard", "--game", game.string(), "--frames", "120", "--new-game",
                                  std::string(kCode) + ":1", "--no-encounters", "--input", script.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"trip 1\" ignored: this edition has no trip"), std::string::npos) << r.output;
  const std::string text = ReadAll(dump);
  EXPECT_NE(LineOf(text, "[trip]"), "");
  EXPECT_EQ(LineOf(text, "no summoning"), "no summoning, no trip");
}

}  // namespace
