// A task's working state: reachable while the task is open, gone however the
// task ends, and new again at the next opening.
#include "engine/common/WorkingState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/common/TaskScheduler.h"

namespace {

int g_released = 0;

// What a screen would hold: something it must let go of, and a value that
// the next opening must not see.
struct PanelState {
  std::vector<int> held = std::vector<int>(64, 1);
  int shown = 0;
  ~PanelState() { ++g_released; }
};
using OpenPanel = WorkingState<PanelState>;

// Opens the panel, shows the number it was given and stays open until told.
void PanelTask(std::uintptr_t argument) {
  OpenPanel panel;
  if (panel->shown != 0) return;  // an opening must start from nothing
  panel->shown = static_cast<int>(argument);
  for (;;) WaitFrames(1);
}

struct WorkingStateTest : ::testing::Test {
  void SetUp() override { g_released = 0; }
  void TearDown() override { KillAllTasks(); }
};

TEST_F(WorkingStateTest, AKilledTaskLetsGoOfItsStateAndTheNextOpeningStartsAfresh) {
  EXPECT_EQ(OpenPanel::Open(), nullptr);
  ASSERT_EQ(StartTask(PanelTask, 7), 1);
  RunTasks();
  ASSERT_NE(OpenPanel::Open(), nullptr);
  EXPECT_EQ(OpenPanel::Open()->shown, 7);

  KillAllTasks();
  EXPECT_EQ(g_released, 1);
  EXPECT_EQ(OpenPanel::Open(), nullptr);

  ASSERT_EQ(StartTask(PanelTask, 9), 1);
  RunTasks();
  ASSERT_NE(OpenPanel::Open(), nullptr);
  EXPECT_EQ(OpenPanel::Open()->shown, 9);
}

TEST_F(WorkingStateTest, OpenAnswersTheLastOpenedStillOpenWhateverOrderTheyClose) {
  std::vector<int> seen;
  {
    OpenPanel first;
    first->shown = 1;
    auto second = std::make_unique<OpenPanel>();
    (*second)->shown = 2;
    {
      OpenPanel third;
      third->shown = 3;
      seen.push_back(OpenPanel::Open()->shown);
      // The second closes while the third is still open.
      second.reset();
      seen.push_back(OpenPanel::Open()->shown);
    }
    seen.push_back(OpenPanel::Open()->shown);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 3, 1}));
  EXPECT_EQ(OpenPanel::Open(), nullptr);
  EXPECT_EQ(g_released, 3);
}

TEST_F(WorkingStateTest, AScopeExitRunsWhenItsTaskIsKilled) {
  static int released = 0;
  released = 0;
  auto task = [](std::uintptr_t) {
    const ScopeExit release([] { ++released; });
    for (;;) WaitFrames(1);
  };
  ASSERT_EQ(StartTask(task, 0), 1);
  RunTasks();
  EXPECT_EQ(released, 0);
  KillAllTasks();
  EXPECT_EQ(released, 1);
}

}  // namespace
