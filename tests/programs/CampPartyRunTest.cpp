// The camp's party screens in a whole program through orv-run, with
// companions brought in by "test join" and an item by "test item": the
// tactics screen moves a companion on the formation grid, sets another to
// guard the hero and reorders the party; the refusals of both commands are
// said on the standard error. The warp scroll (item 273) used from the
// belongings opens the map screen in its warp mode, which moves the party.

#include <gtest/gtest.h>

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

int Pad(int digit) { return 96 + digit; }

class CampPartyRun : public ::testing::TestWithParam<const char*> {};

struct Script {
  std::string text;
  int frame = 120;
  void Tap(int vk, int wait) {
    text += std::to_string(frame) + " key tap " + std::to_string(vk) + "\n";
    frame += wait;
  }
  void Line(const std::string& command, int wait) {
    text += std::to_string(frame) + " " + command + "\n";
    frame += wait;
  }
};

TEST_P(CampPartyRun, CompanionsMovedGuardingAndReordered) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const fs::path start = folder.Path() / "start.txt", end = folder.Path() / "end.txt";
  const fs::path shot = folder.Path() / "formation.png";
  Script s;
  s.Line("test join 1", 1);
  s.Line("test join 2", 1);
  s.Line("test join 1", 1);   // already in the party
  s.Line("test join 99999", 1);
  s.Line("test join", 1);
  s.Line("test item 273", 1);
  s.Line("test item 99999", 1);
  s.Line("test item", 1);
  s.Line("test dump " + start.string(), 10);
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
  int shotFrame = s.frame;
  s.Tap(Pad(9), 30);  // back to the tactics menu
  s.Tap(Pad(2), 30);  // the party order
  s.Tap(Pad(3), 20);  // the second companion first
  s.Tap(Pad(2), 30);  // then the first
  s.Tap(Pad(9), 30);  // the camp menu
  s.Line("test dump " + end.string(), 10);
  const fs::path script = folder.Path() / "party.txt";
  std::ofstream(script) << s.text;
  const ProgramResult r = RunBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", std::to_string(s.frame + 10),
                  "--new-game", "1,2,3,4,5:1", "--no-encounters", "--input", script.string(), "--shot",
                  std::to_string(shotFrame) + ":" + shot.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* refused : {"\"join 1\" ignored: the character is unknown, already in the party",
                              "\"join 99999\" ignored: the character is unknown", "\"join\" ignored: expected",
                              "\"item 99999\" ignored: no item has that row", "\"item\" ignored: expected"})
    EXPECT_NE(r.output.find(refused), std::string::npos) << refused << "\n" << r.output;
  const std::string before = ReadAll(start), after = ReadAll(end);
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
  std::string rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPngRgb(shot.string(), rgb, w, h));
  ExpectGolden("tests/programs/golden", std::string(GetParam()) + "-camp-party-formation", rgb);
}

TEST_P(CampPartyRun, TheWarpScrollFromTheCampMovesTheParty) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const fs::path start = folder.Path() / "start.txt", end = folder.Path() / "end.txt";
  const fs::path shot = folder.Path() / "warp-map.png";
  Script s;
  s.Line("test item 273", 1);
  s.Line("test dump " + start.string(), 79);
  s.Tap(Pad(9), 40);   // the camp
  s.Tap(Pad(3), 40);   // 所持品
  s.Tap(Pad(9), 40);   // back to the kinds
  s.Tap(Pad(2), 40);   // 巻物
  s.Tap(Pad(1), 40);   // the scroll
  s.Tap(Pad(1), 40);   // chosen
  s.Tap(Pad(2), 40);   // 使う
  s.Tap(Pad(1), 320);  // the hero reads it; the camp closes on the map screen
  const int shotFrame = s.frame - 10;
  s.Tap(Pad(2), 20);   // the next place down the list
  s.Tap(Pad(0), 100);  // there
  s.Line("test dump " + end.string(), 10);
  const fs::path script = folder.Path() / "warp.txt";
  std::ofstream(script) << s.text;
  const ProgramResult r = RunBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", std::to_string(s.frame + 10),
                  "--new-game", "1,2,3,4,5:1", "--no-encounters", "--input", script.string(), "--shot",
                  std::to_string(shotFrame) + ":" + shot.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = ReadAll(start), after = ReadAll(end);
  EXPECT_NE(LineOf(before, "  bag (1): ").find("#273"), std::string::npos) << LineOf(before, "  bag (");
  EXPECT_NE(LineOf(before, "scene 6000, location 6000, world 8,55 "), "") << LineOf(before, "scene ");
  // The second place of the list is the second town: the party stands at
  // its gate on the world map.
  EXPECT_NE(LineOf(after, "scene 6000, location 6000, world 25,69 facing 3, town 1 "), "") << LineOf(after, "scene ");
  std::string rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPngRgb(shot.string(), rgb, w, h));
  ExpectGolden("tests/programs/golden", std::string(GetParam()) + "-camp-warp-map", rgb);
}

// A full party takes nobody more, full belongings no more items.
TEST_P(CampPartyRun, JoinAndItemAreRefusedWhenFull) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const fs::path end = folder.Path() / "end.txt";
  Script s;
  for (int c = 1; c <= 5; ++c) s.Line("test join " + std::to_string(c), 1);
  for (int i = 0; i < 100; ++i) s.Line("test item 1", 0);
  s.frame += 1;
  s.Line("test dump " + end.string(), 10);
  const fs::path script = folder.Path() / "full.txt";
  std::ofstream(script) << s.text;
  const ProgramResult r = RunBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", std::to_string(s.frame + 10),
                  "--new-game", "1,2,3,4,5:1", "--no-encounters", "--input", script.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"join 5\" ignored: the character is unknown, already in the party, or the party is full"),
            std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"item 1\" ignored: the belongings are full"), std::string::npos) << r.output;
  const std::string after = ReadAll(end);
  EXPECT_EQ(LineOf(after, "slots "), "slots 0 1 2 3 4");
  EXPECT_NE(LineOf(after, "  bag (99): "), "");
}

INSTANTIATE_TEST_SUITE_P(Editions, CampPartyRun, ::testing::Values("deluxe", "standard"));

}  // namespace
