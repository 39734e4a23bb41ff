// The test instruments of a headless input script: warps to a town and a
// dungeon cell, a story flag and state dumps, played through orv-run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunProgram.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;


class TestEntryRun : public ::testing::TestWithParam<const char*> {};

TEST_P(TestEntryRun, WarpsSetsFlagsAndDumps) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;

  std::string dumps[2][3];
  for (int run = 0; run < 2; ++run) {
    const fs::path out = folder.Path() / ("run" + std::to_string(run));
    fs::create_directories(out);
    const fs::path script = folder.Path() / "script.txt";
    std::ofstream(script) << "100 test dump " << (out / "start.txt").string() << "\n"
                          << "101 test flag 0\n"
                          << "102 test warp town 0 2 2\n"
                          << "103 test warp town 99 2 2\n"
                          << "104 test flag 160\n"
                          << "105 test fly away\n"
                          << "200 test dump " << (out / "town.txt").string() << "\n"
                          << "201 test warp dungeon 0 0 1 1\n"
                          << "300 test dump " << (out / "dungeon.txt").string() << "\n";
    const ProgramResult r =
        RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "320",
                                    "--new-game", "1,2,3,4,5:1", "--no-encounters", "--input", script.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\"warp town 99 2 2\" ignored: no such town"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"flag 160\" ignored"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"fly away\" ignored: unknown test command"), std::string::npos) << r.output;
    dumps[run][0] = ReadAll(out / "start.txt");
    dumps[run][1] = ReadAll(out / "town.txt");
    dumps[run][2] = ReadAll(out / "dungeon.txt");
  }
  const std::string& start = dumps[0][0];
  const std::string& town = dumps[0][1];
  const std::string& dungeon = dumps[0][2];
  ASSERT_NE(LineOf(start, "[party]"), "");
  EXPECT_NE(LineOf(start, "gold "), "");
  EXPECT_NE(LineOf(start, "slot 0 event"), "");
  EXPECT_NE(LineOf(start, "scene 6000, location 6000,"), "") << LineOf(start, "scene ");
  EXPECT_EQ((LineOf(start, "story flags set") + " ").find(" 0 "), std::string::npos);

  EXPECT_NE(LineOf(town, "scene 8000, location 8000,").find("town 0 at 2,2"), std::string::npos)
      << LineOf(town, "scene ");
  const std::string flags = LineOf(town, "story flags set") + " ";
  EXPECT_NE(flags.find(" 0 "), std::string::npos) << flags;
  EXPECT_NE(LineOf(dungeon, "scene 7000, location 7000,").find("dungeon 0 floor 0 at 1,1"), std::string::npos)
      << LineOf(dungeon, "scene ");

  // The same script gives the same game.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dumps[0][i], dumps[1][i]) << "dump " << i;
}

// "test wipe": the game is over; Enter brings the title back and the slot
// keeps what it held before.
TEST_P(TestEntryRun, WipeEndsTheGameWithoutSaving) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const fs::path saves = game / (std::string(GetParam()) == "deluxe" ? "save_p" : "save");
  const fs::path script = folder.Path() / "script.txt";
  const fs::path before = folder.Path() / "before.txt";
  const fs::path after = folder.Path() / "after.txt";
  std::ofstream(script) << "100 test dump " << before.string() << "\n"
                        << "101 test wipe\n"
                        << "300 key tap 13\n"
                        << "400 test dump " << after.string() << "\n";
  const fs::path shot = folder.Path() / "over.png";
  const ProgramResult r = RunBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "420", "--new-game", "1,2,3,4,5:1",
                  "--no-encounters", "--input", script.string(), "--shot", "250:" + shot.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_NE(LineOf(ReadAll(after), "scene 3000,"), "") << LineOf(ReadAll(after), "scene ");
  // The slot on disk is the one the new game saved: loading it gives the
  // game as it stood before the wipe.
  const ProgramResult load = RunBuiltProgram(
      "orv-scenario", {"--edition", GetParam(), "--game", game.string(), "--load-slot", "0"});
  ASSERT_EQ(load.exitCode, 0) << load.output;
  const std::string wanted = LineOf(ReadAll(before), "party ");
  EXPECT_NE(wanted, "");
  EXPECT_NE(load.output.find(wanted), std::string::npos) << wanted;
  EXPECT_TRUE(fs::exists(saves));
}

// The frame loop serves the screen-mode toggle and the picture comes back
// the same: a run switched twice shows what a run left alone shows.
TEST_P(TestEntryRun, TheScreenModeToggleKeepsThePicture) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  std::string shots[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path script = folder.Path() / ("script" + std::to_string(run) + ".txt");
    std::ofstream(script) << (run == 1 ? "150 test screen-mode\n155 test screen-mode\n" : "") << "158 key tap 16\n";
    const fs::path shot = folder.Path() / ("shot" + std::to_string(run) + ".png");
    const ProgramResult r = RunBuiltProgram(
        "orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "170", "--new-game", "1,2,3,4,5:1",
                    "--no-encounters", "--input", script.string(), "--shot", "160:" + shot.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;
    shots[run] = ReadAll(shot);
  }
  ASSERT_FALSE(shots[0].empty());
  EXPECT_EQ(shots[0], shots[1]);
}

INSTANTIATE_TEST_SUITE_P(Editions, TestEntryRun, ::testing::Values("deluxe", "standard"));

}  // namespace
