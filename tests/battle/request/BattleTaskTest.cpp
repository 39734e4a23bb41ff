/*
 * Drives FightBattle and RunMeeting from inside scheduler tasks while the task table is full, and
 * checks what their callers get back when no further task can start. Each caller task gets the
 * address of a BattleCaller, stores its results there and sets returned last, so a test steps
 * RunTasks until that flag is set and then reads the rest. The last case releases the battle field
 * twice.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/request/BattleRequest.h"
#include "battle/request/BattleTask.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"

namespace {

struct BattleCaller {
  BattleRequest request{};
  MeetingBlock meeting{};
  int meetingResult = -1;
  int returned = 0;
};

void Idle(std::uintptr_t stop) {
  while (*reinterpret_cast<int*>(stop) == 0) WaitFrames(1);
}

void FightCaller(std::uintptr_t argument) {
  auto* c = reinterpret_cast<BattleCaller*>(argument);
  FightBattle(c->request);
  c->returned = 1;
}

void MeetCaller(std::uintptr_t argument) {
  auto* c = reinterpret_cast<BattleCaller*>(argument);
  c->meetingResult = RunMeeting(c->meeting);
  c->returned = 1;
}

class BattleTaskTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTaskScheduler(); }
  // The idle tasks hold the address of stop_, a fixture member, so they have to be gone before the
  // fixture is destroyed.
  void TearDown() override {
    stop_ = 1;
    KillAllTasks();
    ResetTaskScheduler();
    ResetBattleState();
  }
  // Every slot but the caller's taken by tasks that idle until the end.
  void FillTaskTable(int leave) {
    while (TaskCount() < MaxTasks - leave) ASSERT_EQ(StartTask(Idle, reinterpret_cast<std::uintptr_t>(&stop_)), 1);
  }
  int stop_ = 0;
};

TEST_F(BattleTaskTest, AStarterThatFindsNoTaskSlotEndsTheRequestNotFought) {
  // The one slot left goes to the caller itself, so the table is full once FightBattle runs.
  FillTaskTable(1);
  BattleCaller c;
  c.request.kind = BattleKindPlain;
  ASSERT_EQ(StartTask(FightCaller, reinterpret_cast<std::uintptr_t>(&c)), 1);
  int frames = 0;
  // The cap of 200 turns a caller that never returns into a failed assertion instead of a hang.
  while (!c.returned && frames < 200) {
    RunTasks();
    ++frames;
  }
  ASSERT_EQ(c.returned, 1);
  // Giving up at once would fail here: the starter has to keep trying for StartRetryFrames first.
  EXPECT_GE(frames, StartRetryFrames);
  EXPECT_EQ(c.request.done, 1);
  EXPECT_EQ(c.request.outcome, OutcomeFled);
  EXPECT_EQ(c.request.escapeSide, NoEscapeSide);
  EXPECT_EQ(c.request.expSum, 0);
  for (int r : c.request.memberResults) EXPECT_EQ(r, 0);
}

TEST_F(BattleTaskTest, AMeetingThatCannotStartPartsUnsaved) {
  FillTaskTable(1);
  BattleCaller c;
  ASSERT_EQ(StartTask(MeetCaller, reinterpret_cast<std::uintptr_t>(&c)), 1);
  for (int frames = 0; !c.returned && frames < 200; ++frames) RunTasks();
  ASSERT_EQ(c.returned, 1);
  EXPECT_EQ(c.meetingResult, MeetPart);
  EXPECT_EQ(c.meeting.taskDone, 1);
}

TEST_F(BattleTaskTest, ReleasingTheFieldTwiceIsHarmless) {
  // Both lists start filled, so the first release has something to empty and the second meets
  // empty lists.
  g_BattleState.hits.push_back({1, 0, 1, 5});
  Unit(3)->destinations.push_back(17);
  ReleaseBattleField();
  ReleaseBattleField();
  EXPECT_TRUE(g_BattleState.hits.empty());
  EXPECT_TRUE(Unit(3)->destinations.empty());
}

}  // namespace
