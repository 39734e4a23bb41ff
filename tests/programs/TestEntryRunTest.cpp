// The test instruments of a headless input script: warps to a town and a
// dungeon cell, a story flag and state dumps, played through orv-run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

namespace fs = std::filesystem;

class TestEntryRun : public SampleGameTest {};

TEST_P(TestEntryRun, WarpsSetsFlagsAndDumps) {
  std::string dumps[2][3];
  for (int run = 0; run < 2; ++run) {
    const std::string out = "run" + std::to_string(run) + "/";
    InputScript s;
    s.At(100, game.DumpLine(out + "start.txt"));
    s.At(101, "test flag 0");
    s.At(102, "test warp town 0 2 2");
    s.At(103, "test warp town 99 2 2");
    s.At(104, "test flag 160");
    s.At(105, "test fly away");
    s.At(200, game.DumpLine(out + "town.txt"));
    s.At(201, "test warp dungeon 0 0 1 1");
    s.At(300, game.DumpLine(out + "dungeon.txt"));
    const OrvRun r = game.Run({"--frames", "320", "--new-game", kSampleNewGame, "--no-encounters"}, s);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\"warp town 99 2 2\" ignored: no such town"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"flag 160\" ignored"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"fly away\" ignored: unknown test command"), std::string::npos) << r.output;
    dumps[run][0] = game.Read(out + "start.txt");
    dumps[run][1] = game.Read(out + "town.txt");
    dumps[run][2] = game.Read(out + "dungeon.txt");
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

// "test recruit", "test hp" and "test spirits": a monster joins at the level
// asked, a member is wounded, and a spirit's calls count only for the quest
// of the spirits; what cannot be carried out is said.
TEST_P(TestEntryRun, RecruitWoundAndSpiritCalls) {
  InputScript s;
  s.At(100, "test recruit 228 5");
  s.At(101, "test recruit 99999");
  s.At(102, "test recruit 228 0");
  s.At(103, "test recruit 228 5 5");
  s.At(104, "test hp 31 1");
  s.At(105, "test hp 7 1");
  s.At(106, "test hp 31 0");
  s.At(107, "test spirits 19 1");
  s.At(108, "test spirits 20 3");
  s.At(120, game.DumpLine("after.txt"));
  const OrvRun r = game.Run({"--frames", "140", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* refused : {"\"recruit 99999\" ignored: no such template", "\"recruit 228 0\" ignored: expected",
                              "\"recruit 228 5 5\" ignored: expected", "\"hp 7 1\" ignored: the character is not in",
                              "\"hp 31 0\" ignored: N must be", "\"spirits 19 1\" ignored: expected"})
    EXPECT_NE(r.output.find(refused), std::string::npos) << refused << "\n" << r.output;
  const std::string after = game.Read("after.txt");
  EXPECT_EQ(LineOf(after, "slots "), "slots 0 31 65535 65535 65535");
  EXPECT_NE(LineOf(after, "31 ").find("template 228 "), std::string::npos) << LineOf(after, "31 ");
  const std::string member = LineOf(after, "member 1: 31 hp 1/");
  EXPECT_NE(member.find(" level 5 "), std::string::npos) << LineOf(after, "member 1: ");
  EXPECT_EQ(LineOf(after, "spirits: "), "spirits: bearer -1, calls 0 0 0 0, won -1 -1 -1");
}

// "test wipe": the game is over; Enter brings the title back and the slot
// keeps what it held before.
TEST_P(TestEntryRun, WipeEndsTheGameWithoutSaving) {
  InputScript s;
  s.At(100, game.DumpLine("before.txt"));
  s.At(101, "test wipe");
  s.TapAt(300, 13);
  s.At(400, game.DumpLine("after.txt"));
  s.ShotAt(250, "over");
  const OrvRun r = game.Run({"--frames", "420", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(r.Shot("over")));
  EXPECT_NE(LineOf(game.Read("after.txt"), "scene 3000,"), "") << LineOf(game.Read("after.txt"), "scene ");
  // The slot on disk is the one the new game saved: loading it gives the
  // game as it stood before the wipe.
  const ProgramResult load = game.Scenario({"--load-slot", "0"});
  ASSERT_EQ(load.exitCode, 0) << load.output;
  const std::string wanted = LineOf(game.Read("before.txt"), "party ");
  EXPECT_NE(wanted, "");
  EXPECT_NE(load.output.find(wanted), std::string::npos) << wanted;
  EXPECT_TRUE(fs::exists(game.SaveFolder()));
}

// The frame loop serves the screen-mode toggle and the picture comes back
// the same: a run switched twice shows what a run left alone shows.
TEST_P(TestEntryRun, TheScreenModeToggleKeepsThePicture) {
  std::string shots[2];
  for (int run = 0; run < 2; ++run) {
    InputScript s;
    if (run == 1) s.Raw("150 test screen-mode\n155 test screen-mode\n");
    s.TapAt(158, 16);
    s.ShotAt(160, "shot");
    const OrvRun r = game.Run({"--frames", "170", "--new-game", kSampleNewGame, "--no-encounters"}, s);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;
    shots[run] = ReadAll(r.Shot("shot"));
  }
  ASSERT_FALSE(shots[0].empty());
  EXPECT_EQ(shots[0], shots[1]);
}

// The test instruments are orv-run-test's alone: the program holds neither
// the test commands nor the battle test start, and a test line that reaches
// it (a headless script given to it directly) is said and changes nothing.
TEST_P(TestEntryRun, TheProgramCarriesNoTestInstruments) {
  const std::string program = Deluxe() ? "OrvDeluxe" : "OrvStandard";
  for (const char* text : {"unknown test command", "battle test: outcome", "the cell lies off the world map",
                           "no free cell beside the party"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadAll(BuiltProgramPath(program)).find(text), std::string::npos) << program;
    EXPECT_NE(ReadAll(BuiltProgramPath("orv-run-test-" + Edition())).find(text), std::string::npos);
  }
  const fs::path script = game.File("direct/script.txt");
  std::ofstream(script) << "5 test gold 777\n";
  TempFolder locks;
  const ProgramResult r = RunBuiltProgram(
      "/bin/sh", {"-c", "cd \"$0\" && exec \"$1\"", game.Game().string(), BuiltProgramPath(program)},
      {"ORV_BACKEND=headless", "ORV_HEADLESS_FRAMES=20", "ORV_HEADLESS_SCRIPT=" + script.string(),
       "ORV_RUNTIME_DIR=" + locks.Path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(program + ": test command \"gold 777\" ignored: this program carries no test commands"),
            std::string::npos)
      << r.output;
}

INSTANTIATE_TEST_SUITE_P(Editions, TestEntryRun, ::testing::Values("deluxe", "standard"));

}  // namespace
