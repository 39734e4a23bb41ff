/*
 * Tests the frame pacing of FrameClock against a fake millisecond counter, so no test waits in
 * real time. The fixture installs the counter before each test, and time moves only when a test or
 * its Run loop changes g_now.
 */
#include "engine/common/FrameClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::uint32_t g_now = 0;
std::uint32_t FakeClock() { return g_now; }

struct FrameClockTest : ::testing::Test {
  void SetUp() override { SetMilliClockSource(FakeClock); }
  void TearDown() override { SetMilliClockSource(nullptr); }

  // Runs the loop until `frames` frames ran; each frame's work takes `work` ms.
  // Returns the start time of every frame.
  std::vector<std::uint32_t> Run(FrameClock& clock, int frames, std::uint32_t work) {
    std::vector<std::uint32_t> starts;
    while (static_cast<int>(starts.size()) < frames) {
      if (clock.FrameWaiting()) {
        // Time must advance while the clock holds a frame back, or this loop would never end.
        ++g_now;
        continue;
      }
      starts.push_back(g_now);
      g_now += work;
      clock.EndFrame();
    }
    return starts;
  }
};

TEST_F(FrameClockTest, BudgetsAlternateAndFirstFrameIsDueAtOnce) {
  g_now = 1000;
  FrameClock clock(60);
  EXPECT_EQ(clock.FrameWaiting(), 0);
  std::vector<std::uint32_t> budgets;
  for (int i = 0; i < 6; ++i) {
    clock.EndFrame();
    budgets.push_back(clock.LastBudget());
  }
  EXPECT_EQ(budgets, (std::vector<std::uint32_t>{16, 17, 16, 17, 17, 16}));
}

TEST_F(FrameClockTest, SixHundredShortFramesTakeTenSeconds) {
  g_now = 5;
  FrameClock clock(60);
  // 601 starts span 600 intervals, so 600 / 60 s = 10000 ms; a fixed budget of 16 ms would give
  // 9600.
  const auto starts = Run(clock, 601, 3);
  EXPECT_NEAR(static_cast<double>(starts[600] - starts[0]), 10000.0, 3.0);
}

TEST_F(FrameClockTest, OverlongFrameIsFollowedAtOnce) {
  g_now = 0;
  FrameClock clock(60);
  ASSERT_EQ(clock.FrameWaiting(), 0);
  g_now += 40;  // far over budget
  clock.EndFrame();
  EXPECT_EQ(clock.FrameWaiting(), 0);
}

TEST_F(FrameClockTest, ClockWrapDoesNotStall) {
  // The counter passes zero after 101 ms, and the unsigned subtraction below still yields the true
  // elapsed time.
  g_now = 0xFFFFFFFFu - 100;
  FrameClock clock(60);
  const auto starts = Run(clock, 61, 2);
  EXPECT_NEAR(static_cast<double>(static_cast<std::uint32_t>(starts[60] - starts[0])), 1000.0, 2.0);
}

}  // namespace
