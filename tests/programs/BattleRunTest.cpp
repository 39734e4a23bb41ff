// Battles of the whole program and of the battle driver: orv-run's battle
// test start and orv-battle over the sample game folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class BattleRun : public ::testing::TestWithParam<const char*> {
 protected:
  fs::path MakeGame(const TempFolder& folder) {
    const fs::path game = folder.Path() / "game";
    const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
    EXPECT_EQ(data.exitCode, 0) << data.output;
    return game;
  }
};

TEST_P(BattleRun, TheFieldsFightAndMeetingProtocolsRunABattleToItsEnd) {
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  for (const char* battle : {"0,world", "4,town", "1,dungeon", "meet,world"}) {
    const ProgramResult r =
        RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "100000",
                                    "--new-game", "1,2,3,4,5:1", "--battle", battle, "--party", "300,301"});
    EXPECT_EQ(r.exitCode, 0) << battle << "\n" << r.output;
    EXPECT_NE(r.output.find("battle test: outcome "), std::string::npos) << battle << "\n" << r.output;
  }
}

TEST_P(BattleRun, BadBattleOptionsAreRefused) {
  TempFolder folder;
  for (const char* bad : {"7,world", "0,sea", "17,world", "meet", "0,town,9999"}) {
    const ProgramResult r = RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", folder.Path().string(),
                                                        "--new-game", "1,2,3,4,5:1", "--battle", bad});
    EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
  }
  const ProgramResult noGame =
      RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", folder.Path().string(), "--battle", "0,world"});
  EXPECT_EQ(noGame.exitCode, 2) << noGame.output;
}

TEST_P(BattleRun, TheDriverPrintsTheSameBytesForTheSameArguments) {
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  const std::vector<std::string> args = {"--edition", GetParam(), "--game", game.string(), "--code", "3,1,4,1,5",
                                         "--difficulty", "1", "--place", "dungeon", "--kind", "3", "--battles", "30",
                                         "--seed", "77"};
  const ProgramResult a = RunBuiltProgram("orv-battle", args);
  const ProgramResult b = RunBuiltProgram("orv-battle", args);
  EXPECT_EQ(a.exitCode, 0) << a.output;
  EXPECT_EQ(a.output, b.output);
  EXPECT_NE(a.output.find("summary: 30 battles"), std::string::npos) << a.output;
  EXPECT_EQ(RunBuiltProgram("orv-battle", {"--edition", GetParam(), "--game", game.string(), "--kind", "7"}).exitCode,
            2);
}

INSTANTIATE_TEST_SUITE_P(Editions, BattleRun, ::testing::Values("deluxe", "standard"));

}  // namespace
