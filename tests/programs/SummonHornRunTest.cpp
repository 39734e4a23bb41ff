// The summoning horn used from the camp where nothing answers: its user
// says that nothing happens here, the line stays up until a key, and then
// the party walks on (the line once held the field for good).

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

class SummonHornRun : public SampleGameTest {};

TEST_P(SummonHornRun, NothingAnswersTheHornAndThePartyWalksOn) {
  constexpr int kEnter = 13;
  InputScript s(120);
  s.Line("test item 261", 1);  // 呼び声の角笛
  s.Line(game.DumpLine("before.txt"), 39);
  s.Tap(Pad(9), 30);  // the camp command
  // 所持品, 道具, the horn, 決定, 使う, the hero uses it.
  for (const int digit : {3, 3, 1, 0, 2, 1}) s.Tap(Pad(digit), 30);
  s.Wait(460);  // the camp closes; the hero's line waits for a key
  s.Tap(kEnter, 40);
  s.Line("key down " + std::to_string(Pad(8)), 30);  // north
  s.Line("key up " + std::to_string(Pad(8)), 30);
  s.Line(game.DumpLine("after.txt"), 10);

  const OrvRun r = game.Run({"--frames", std::to_string(s.Frame() + 10), "--new-game", kSampleNewGame}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = LineOf(ReadAll(game.File("before.txt")), "scene ");
  const std::string after = LineOf(ReadAll(game.File("after.txt")), "scene ");
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  // Still on the world map, some cells further north.
  EXPECT_EQ(before.substr(0, before.find(", world ")), after.substr(0, after.find(", world ")));
  EXPECT_NE(before, after);
}

INSTANTIATE_TEST_SUITE_P(Editions, SummonHornRun, ::testing::Values("deluxe", "standard"));

}  // namespace
