// The tear that bridges the water to the adversary's island, used from the
// camp on the shore in a whole program: after its two lines the cell ahead
// shows the rainbow bridge (the frames), the tear is gone from the
// belongings as its sheet says, and the party walks onto the water cell.

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "support/TearBridgeScript.h"

namespace {

class TearBridgeRun : public SampleGameTest {};

TEST_P(TearBridgeRun, TheTearLaysARainbowBridgeAndIsUsedUp) {
  InputScript s(100);
  AddTearBridge(s, [this](const std::string& name) { return game.DumpLine(name); }, "tear-bridge",
                "tear-on-the-bridge");
  const OrvRun r =
      game.Run({"--frames", std::to_string(s.Frame()), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = game.Read("before.txt"), bridge = game.Read("bridge.txt"), on = game.Read("on.txt");
  EXPECT_EQ(LineOf(before, "scene ").rfind("scene 6000, location 6000, world 60,47 facing 2,", 0), 0u)
      << LineOf(before, "scene ");
  EXPECT_NE(LineOf(before, "  bag (1):").find(" #275 "), std::string::npos) << before;
  EXPECT_EQ(LineOf(bridge, "scene ").rfind("scene 6000, location 6000, world 60,47 ", 0), 0u)
      << LineOf(bridge, "scene ");
  EXPECT_EQ(LineOf(bridge, "  bag ("), "") << bridge;  // the tear is used up
  EXPECT_EQ(LineOf(on, "scene ").rfind(std::string("scene 6000, location 6000, world ") + kTearBridgeCell + " ", 0), 0u)
      << LineOf(on, "scene ");
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

INSTANTIATE_TEST_SUITE_P(Editions, TearBridgeRun, ::testing::Values("deluxe", "standard"));

}  // namespace
