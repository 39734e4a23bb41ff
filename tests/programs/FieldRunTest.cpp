// A new game played on the field through orv-run: the stand-in main menu
// makes the scenario of the chosen code and the field takes steps; a
// scripted walk through the field's main path with golden frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

class FieldRun : public ::testing::TestWithParam<const char*> {};

TEST_P(FieldRun, NewGameWalksOnTheWorldMap) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data =
      RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const fs::path script = folder.Path() / "walk.txt";
  // Walk with the keys (south, east), open and close nothing, then Esc.
  std::ofstream(script) << "60 key down 75\n90 key up 75\n100 key down 79\n130 key up 79\n";
  const fs::path shot = folder.Path() / "field.png";
  const ProgramResult r = RunBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "200", "--new-game", "1,2,3,4,5:1",
                  "--input", script.string(), "--shot", "150:" + shot.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(shot));
}

// The input script of a walk: one tap a step, far enough apart that each
// step's glide has ended before the next key comes, and a frame shot at
// each place.
class WalkScript {
 public:
  explicit WalkScript(int start) : frame_(start) {}
  void Tap(int vk, int wait) {
    text_ += std::to_string(frame_) + " key tap " + std::to_string(vk) + "\n";
    frame_ += wait;
  }
  // Keys of the field: K south, U west, O east, 8 north.
  void Steps(const std::string& route) {
    for (const char d : route) Tap(d == 'S' ? 'K' : d == 'W' ? 'U' : d == 'E' ? 'O' : '8', kStepFrames);
  }
  // The same by the mouse: the left button held one frame on the cell
  // beside the party (whose cell is (488, 320) on the world map).
  void MouseSteps(const std::string& route) {
    for (const char d : route) {
      const int x = d == 'W' ? 450 : d == 'E' ? 580 : 512;
      const int y = d == 'N' ? 280 : d == 'S' ? 400 : 344;
      text_ += std::to_string(frame_) + " mouse down left " + std::to_string(x) + " " + std::to_string(y) + "\n";
      text_ += std::to_string(frame_ + 1) + " mouse up left\n";
      frame_ += kStepFrames;
    }
  }
  void Shot(const std::string& name) { shots_.push_back({frame_, name}); }
  int End() const { return frame_ + 10; }
  const std::string& Text() const { return text_; }
  const std::vector<std::pair<int, std::string>>& Shots() const { return shots_; }

  static constexpr int kStepFrames = 20;
  static constexpr int kPlaceFrames = 90;

 private:
  int frame_;
  std::string text_;
  std::vector<std::pair<int, std::string>> shots_;
};

// Scenario 1,2,3,4,5 at difficulty 1: the party starts north of the castle
// town (8, 56); it enters the town and leaves it by the south edge, walks to
// a dungeon (one leg by the mouse), goes in and down the stairs of its first
// floor. The routes come from the scenario's maps: the deluxe edition walks
// to the ruins at (21, 52), the standard edition (whose dungeon floors are
// other) to the dungeon at (9, 69).
TEST_P(FieldRun, WalksIntoTheCastleTownAndDownADungeon) {
  const bool deluxe = std::string(GetParam()) == "deluxe";
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;

  constexpr int kEnter = 13, kDown = 'M', kF12 = 123;
  WalkScript walk(120);
  walk.Shot("start");
  walk.Tap('K', WalkScript::kStepFrames);  // onto the castle
  walk.Tap(kEnter, WalkScript::kPlaceFrames);
  walk.Shot("castle-town");
  walk.Tap('K', WalkScript::kPlaceFrames);  // out by the south edge
  walk.Shot("world");
  if (deluxe) {
    walk.Steps("NNNN");
    walk.MouseSteps("EEE");  // keys and mouse together
    walk.Steps("EEEEEEEEEE");
  } else {
    walk.Tap(kF12, WalkScript::kStepFrames);  // the mouse mode
    walk.MouseSteps("ESS");
    walk.Tap(kF12, WalkScript::kStepFrames);  // back to the keys
    walk.Steps("SSSSSSSSSSS");
  }
  walk.Shot("dungeon-site");
  walk.Tap(kEnter, WalkScript::kPlaceFrames);
  walk.Shot("dungeon-floor0");
  walk.Steps(deluxe ? "NEEEEEEEEEEN" : "WWNNWNNNNNNNN");
  walk.Tap(kDown, WalkScript::kPlaceFrames);
  walk.Shot("dungeon-floor1");

  const fs::path script = folder.Path() / "walk.txt";
  std::ofstream(script) << walk.Text();
  std::vector<std::string> args = {"--edition", GetParam(), "--game", game.string(), "--frames",
                                   std::to_string(walk.End()), "--new-game", "1,2,3,4,5:1", "--input",
                                   script.string(), "--no-encounters"};
  for (const auto& [frame, name] : walk.Shots())
    args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + (folder.Path() / (name + ".png")).string()});
  const ProgramResult r = RunBuiltProgram("orv-run", args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const auto& [frame, name] : walk.Shots()) {
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb((folder.Path() / (name + ".png")).string(), rgb, w, h)) << name;
    ExpectGolden("tests/programs/golden", std::string(GetParam()) + "-walk-" + name, rgb);
  }
}

TEST_P(FieldRun, BadNewGameOptionIsRefused) {
  TempFolder folder;
  for (const char* bad : {"1,2,3,4:1", "1,2,3,4,5:4", "1,2,3,4,300:1", "1,2,3,4,5:1x"}) {
    const ProgramResult r = RunBuiltProgram(
        "orv-run", {"--edition", GetParam(), "--game", folder.Path().string(), "--frames", "10", "--new-game", bad});
    EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
  }
}

// Wandering units move, meet and fight by the game's own generator: the same
// new game and the same walk with encounters on give the same state twice.
TEST_P(FieldRun, TheSameWalkTwiceGivesTheSameState) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    WalkScript walk(120);
    for (int i = 0; i < 3; ++i) walk.Steps("NNNNSSSS");
    const fs::path dump = folder.Path() / ("state" + std::to_string(run) + ".txt");
    const std::string text = walk.Text() + std::to_string(walk.End()) + " test dump " + dump.string() + "\n";
    const fs::path script = folder.Path() / "walk.txt";
    std::ofstream(script) << text;
    const ProgramResult r =
        RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames",
                                    std::to_string(walk.End() + 20), "--new-game", "1,2,3,4,5:1", "--input",
                                    script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dump);
    dumps[run].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(dumps[run].empty());
  }
  EXPECT_EQ(dumps[0], dumps[1]);
}

// A wandering group put beside the party (test group): the party steps west
// onto it, the battle opens on its main menu, the player orders everyone to
// attack and act until the group has fallen, and the party stands on the
// group's cell with the gold won.
TEST_P(FieldRun, StepsOntoAPlacedGroupAndWinsTheBattleByKeys) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  constexpr int kKeypad1 = 97, kKeypad2 = 98, kMenuFrame = 398, kEnd = 3300;
  const fs::path before = folder.Path() / "before.txt";
  const fs::path after = folder.Path() / "after.txt";
  std::string text = "100 test dump " + before.string() + "\n" +
                     "105 test group 9999\n"
                     "106 test group\n"
                     "115 test group 1\n"  // a poison slime, west of the party
                     "120 key tap 85\n" +  // west, onto it
                     std::to_string(kMenuFrame + 2) + " key tap " + std::to_string(kKeypad2) + "\n" +  // all orders
                     std::to_string(kMenuFrame + 8) + " key tap " + std::to_string(kKeypad1) + "\n" +  // attack
                     std::to_string(kMenuFrame + 14) + " key tap " + std::to_string(kKeypad1) + "\n";  // act
  for (int frame = 700; frame <= 3100; frame += 300) text += std::to_string(frame) + " key tap 97\n";  // act again
  text += std::to_string(kEnd) + " test dump " + after.string() + "\n";
  const fs::path script = folder.Path() / "fight.txt";
  std::ofstream(script) << text;
  const fs::path shot = folder.Path() / "encounter.png";
  const ProgramResult r = RunBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", std::to_string(kEnd + 20),
                  "--new-game", "1,2,3,4,5:1", "--no-encounters", "--input", script.string(), "--shot",
                  std::to_string(kMenuFrame) + ":" + shot.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"group 9999\" ignored: no such template"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"group\" ignored: expected"), std::string::npos) << r.output;
  const std::string start = ReadAll(before), end = ReadAll(after);
  EXPECT_NE(LineOf(start, "scene 6000, location 6000, world 8,55"), "") << LineOf(start, "scene ");
  EXPECT_NE(LineOf(start, "gold 0,"), "") << LineOf(start, "gold ");
  EXPECT_NE(LineOf(end, "scene 6000, location 6000, world 7,55"), "") << LineOf(end, "scene ");
  const std::string gold = LineOf(end, "gold ");
  ASSERT_NE(gold, "");
  EXPECT_GT(std::stoi(gold.substr(5)), 0) << gold;
  std::string rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPngRgb(shot.string(), rgb, w, h));
  ExpectGolden("tests/programs/golden", std::string(GetParam()) + "-group-encounter", rgb);
}

INSTANTIATE_TEST_SUITE_P(Editions, FieldRun, ::testing::Values("deluxe", "standard"));

}  // namespace
