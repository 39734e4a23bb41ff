// A new game played at random through the program, headless
// (orv-random-play): every save the game writes on the way, and the saves
// the player makes where it could, loads back as the title loads it and is
// written again byte for byte, the state the same.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

class RandomPlayRun : public SampleGameTest {};

// The number printed just before `label` in the figures; -1 when none.
long FigureBefore(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  std::size_t start = at;
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  return start == at ? -1 : std::atol(text.substr(start, at - start).c_str());
}

// The number printed just after `label`; -1 when none.
long FigureAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  const std::size_t start = at + label.size();
  std::size_t end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end == start ? -1 : std::atol(text.substr(start, end - start).c_str());
}

// A short play of each edition: the game's steps (walks, places entered,
// battles, joins and partings, items, groups met and removed, saves of the
// game and of the player) and a few dozen checks, none of which fails.
TEST_P(RandomPlayRun, EverySaveOfARandomPlayLoadsBackWhole) {
  const ProgramResult r =
      RunBuiltProgram("orv-random-play", {"--edition", Edition(), "--game", game.Game().string(), "--frames", "12000",
                                          "--seed", "7", "--check-every", "800", "--check-gap", "400"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find(" failed:\n"), std::string::npos) << r.output;
  EXPECT_EQ(FigureBefore(r.output, " failed ("), 0) << r.output;
  EXPECT_GE(FigureAfter(r.output, "checks: "), 10) << r.output;
  EXPECT_GE(FigureBefore(r.output, " with the state compared"), 5) << r.output;
  // What was played, so that the checks saw more than the new game.
  for (const char* figure : {" battles", " joins", " partings", " removed", " by the game", " steps",
                             " dungeons entered", " towns entered"})
    EXPECT_GE(FigureBefore(r.output, figure), 1) << figure << "\n" << r.output;
}

// A refused option is named with what it takes, then the usage line; nothing
// is played.
TEST_P(RandomPlayRun, ARefusedOptionIsNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const std::string folder = game.Game().string();
  const Case cases[] = {
      {{"--new-game", "1,2,3,4,5:4"}, "--new-game 1,2,3,4,5:4 refused: it takes five numbers 0-99"},
      {{"--frames", "0"}, "--frames 0 refused: it takes a number 1-100000000"},
      {{"--check-every", "x"}, "--check-every x refused"},
      {{"--check-gap", "-1"}, "--check-gap -1 refused"},
      {{"--seed"}, "--seed needs a value"},
      {{"--fast"}, "unknown option --fast"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--edition", Edition(), "--game", folder};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = RunBuiltProgram("orv-random-play", args);
    EXPECT_EQ(r.exitCode, 2) << c.said;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: orv-random-play"), std::string::npos) << r.output;
  }
  const ProgramResult none = RunBuiltProgram("orv-random-play", {"--game", folder});
  EXPECT_EQ(none.exitCode, 2) << none.output;
  EXPECT_NE(none.output.find("--edition and --game are needed"), std::string::npos) << none.output;
}

INSTANTIATE_TEST_SUITE_P(Editions, RandomPlayRun, ::testing::Values("deluxe", "standard"));

}  // namespace
