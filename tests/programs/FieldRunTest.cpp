// A new game played on the field through orv-run: the stand-in main menu
// makes the scenario of the chosen code and the field takes steps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/RunProgram.h"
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

TEST_P(FieldRun, BadNewGameOptionIsRefused) {
  TempFolder folder;
  for (const char* bad : {"1,2,3,4:1", "1,2,3,4,5:4", "1,2,3,4,300:1", "1,2,3,4,5:1x"}) {
    const ProgramResult r = RunBuiltProgram(
        "orv-run", {"--edition", GetParam(), "--game", folder.Path().string(), "--frames", "10", "--new-game", bad});
    EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, FieldRun, ::testing::Values("deluxe", "standard"));

}  // namespace
