// Frame times on request (ORV_FRAME_TIMES) through orv-run: the program
// prints, as it ends, a row for all frames and one for each kind of screen
// that had frames; without the switch it prints none.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class FrameTimesRun : public SampleGameTest {};

// The frame count of each row of the table ("all", "title", ...).
std::map<std::string, int> FrameCounts(const std::string& output) {
  std::map<std::string, int> counts;
  std::istringstream in(output);
  std::string line;
  bool table = false;
  while (std::getline(in, line)) {
    if (line == "frame times in ms") {
      table = true;
      continue;
    }
    char name[16] = {};
    int frames = 0;
    double mean = 0, median = 0, p99 = 0, worst = 0;
    int over = 0;
    if (table && std::sscanf(line.c_str(), " %15s %d %lf %lf %lf %lf %d", name, &frames, &mean, &median, &p99,
                             &worst, &over) == 7) {
      EXPECT_LE(median, p99) << line;
      EXPECT_LE(p99, worst) << line;
      EXPECT_LE(over, frames) << line;
      counts[name] = frames;
    }
  }
  return counts;
}

TEST_P(FrameTimesRun, TheSwitchPrintsEachScreensFramesAsTheProgramEnds) {
  // A new game on the field: a step south, then the state dump.
  InputScript walk;
  walk.Raw("60 key tap 75\n");
  walk.At(150, game.DumpLine("walk.txt"));
  // Each frame also goes to a file, numbered from 0 as the script counts.
  const std::string eachFrame = game.File("frames.txt").string();
  const OrvRun field = game.Run({"--frames", "200", "--new-game", kSampleNewGame}, walk,
                                {"ORV_FRAME_TIMES=1", "ORV_FRAME_TIMES_FILE=" + eachFrame});
  ASSERT_EQ(field.exitCode, 0) << field.output;
  EXPECT_NE(LineOf(game.Read("walk.txt"), "scene 6000, location 6000"), "") << game.Read("walk.txt");
  std::map<std::string, int> counts = FrameCounts(field.output);
  EXPECT_EQ(counts["all"], 200) << field.output;
  EXPECT_GT(counts["field"], 100) << field.output;
  EXPECT_EQ(counts["title"] + counts["field"], 200) << field.output;
  std::istringstream frames(game.Read("frames.txt"));
  std::map<std::string, int> fileCounts;
  int number = 0, expected = 0;
  char kind[16] = {};
  unsigned microseconds = 0;
  for (std::string line; std::getline(frames, line); ++expected) {
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %15s %u", &number, kind, &microseconds), 3) << line;
    EXPECT_EQ(number, expected) << line;
    ++fileCounts[kind];
  }
  EXPECT_EQ(expected, 200);
  EXPECT_EQ(fileCounts["title"], counts["title"]);
  EXPECT_EQ(fileCounts["field"], counts["field"]);

  // A battle started on the world map, run to its end.
  const OrvRun battle =
      game.Run({"--frames", "100000", "--new-game", kSampleNewGame, "--battle", "0,world"}, InputScript(), {"ORV_FRAME_TIMES=1"});
  ASSERT_EQ(battle.exitCode, 0) << battle.output;
  EXPECT_NE(battle.output.find("battle test: outcome "), std::string::npos) << battle.output;
  counts = FrameCounts(battle.output);
  EXPECT_GT(counts["battle"], 60) << battle.output;
  EXPECT_EQ(counts["all"], counts["title"] + counts["field"] + counts["battle"]) << battle.output;

  // Off, nothing is printed.
  const OrvRun quiet = game.Run({"--frames", "50", "--new-game", kSampleNewGame}, InputScript(), {"ORV_FRAME_TIMES=0"});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("frame times"), std::string::npos) << quiet.output;
}

INSTANTIATE_TEST_SUITE_P(Editions, FrameTimesRun, ::testing::Values("deluxe", "standard"));

}  // namespace
