#include "engine/common/TaskScheduler.h"
#include "engine/common/TaskLog.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tasklog::g_log;
using tasklog::LogCompletion;

struct TaskSchedulerTest : ::testing::Test {
  void SetUp() override {
    KillAllTasks();
    ResetTaskScheduler();
    g_log.clear();
  }
  void TearDown() override { KillAllTasks(); }
};

// A task that logs its name once a frame for `frames` frames.
struct Ticker {
  std::string name;
  int frames;
};

void TickerBody(std::uintptr_t arg) {
  auto* t = reinterpret_cast<Ticker*>(arg);
  for (int i = 0; i < t->frames; ++i) {
    g_log.push_back(t->name);
    WaitFrames(1);
  }
}

TEST_F(TaskSchedulerTest, RunsInStartOrderAndFirstEndingTaskDoesNotStopThePass) {
  Ticker a{"a", 1}, b{"b", 3}, c{"c", 3};
  ASSERT_EQ(StartTask(TickerBody, reinterpret_cast<std::uintptr_t>(&a), LogCompletion,
                      reinterpret_cast<std::uintptr_t>("a")), 1);
  StartTask(TickerBody, reinterpret_cast<std::uintptr_t>(&b));
  StartTask(TickerBody, reinterpret_cast<std::uintptr_t>(&c));
  EXPECT_EQ(g_log.size(), 0u);  // starting runs nothing
  RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "c"}));
  g_log.clear();
  RunTasks();  // a's body returns: its completion runs at once, then b and c
  EXPECT_EQ(g_log, (std::vector<std::string>{"done:a", "b", "c"}));
  EXPECT_EQ(TaskCount(), 2);
}

void Spawner(std::uintptr_t arg) {
  g_log.push_back("spawner");
  StartTask(TickerBody, arg);
}

TEST_F(TaskSchedulerTest, TaskStartedByLastTaskRunsInSamePass) {
  Ticker child{"child", 1};
  StartTask(Spawner, reinterpret_cast<std::uintptr_t>(&child));
  RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"spawner", "child"}));
}

void ReturnAtOnce(std::uintptr_t) {}

TEST_F(TaskSchedulerTest, BodyReturningAtOnceStillCompletesInThatPass) {
  StartTask(ReturnAtOnce, 0, LogCompletion, reinterpret_cast<std::uintptr_t>("quick"));
  RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"done:quick"}));
  EXPECT_EQ(TaskCount(), 0);
}

void WaitZeroThenOne(std::uintptr_t) {
  g_log.push_back("start");
  WaitFrames(0);
  g_log.push_back("after0");
  WaitFrames(1);
  g_log.push_back("after1");
}

TEST_F(TaskSchedulerTest, WaitFramesZeroReturnsAtOnceOneResumesNextPass) {
  StartTask(WaitZeroThenOne, 0);
  RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"start", "after0"}));
  RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"start", "after0", "after1"}));
}

void Forever(std::uintptr_t) {
  for (;;) WaitFrames(1);
}

void RecordSlot(std::uintptr_t out) {
  *reinterpret_cast<int*>(out) = CurrentTaskSlot();
  WaitFrames(1);
}

// Waits `passes` passes, then ends.
void WaitThenEnd(std::uintptr_t passes) { WaitFrames(static_cast<int>(passes)); }

TEST_F(TaskSchedulerTest, SixtyFifthStartFailsAndLowestFreeSlotIsReused) {
  for (int i = 0; i < MaxTasks; ++i) ASSERT_EQ(StartTask(i == 5 ? ReturnAtOnce : Forever, 0), 1);
  EXPECT_EQ(StartTask(Forever, 0), 0);
  RunTasks();  // slot 5 ends
  EXPECT_EQ(TaskCount(), MaxTasks - 1);
  int slot = -1;
  ASSERT_EQ(StartTask(RecordSlot, reinterpret_cast<std::uintptr_t>(&slot)), 1);
  RunTasks();
  EXPECT_EQ(slot, 5);
}

// Slots freed out of order are taken lowest first, and a slot's new task
// starts afresh: not marked by the killed task that held it before, nor left
// in the old task's place in the list.
TEST_F(TaskSchedulerTest, FreedSlotsAreReusedLowestFirstAndStartAfresh) {
  int slots[2] = {-1, -1};
  StartTask(Forever, 0);          // slot 0
  StartTask(WaitThenEnd, 3);      // slot 1 ends in the fourth pass
  StartTask(Forever, 0);          // slot 2
  StartTask(WaitThenEnd, 1);      // slot 3 ends in the second pass
  RunTasks();
  RunTasks();  // slot 3 ends
  RunTasks();
  RunTasks();  // slot 1 ends
  EXPECT_EQ(TaskCount(), 2);
  StartTask(RecordSlot, reinterpret_cast<std::uintptr_t>(&slots[0]));
  StartTask(RecordSlot, reinterpret_cast<std::uintptr_t>(&slots[1]));
  g_log.clear();
  RunTasks();
  EXPECT_EQ(slots[0], 1);
  EXPECT_EQ(slots[1], 3);

  KillAllTasks();
  EXPECT_EQ(TaskCount(), 0);
  Ticker ticker{"fresh", 2};
  StartTask(TickerBody, reinterpret_cast<std::uintptr_t>(&ticker), LogCompletion,
            reinterpret_cast<std::uintptr_t>("fresh"));
  RunTasks();
  RunTasks();
  RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"fresh", "fresh", "done:fresh"}));
}

TEST_F(TaskSchedulerTest, KillAllTasksRunsEveryCompletionOnce) {
  StartTask(Forever, 0, LogCompletion, reinterpret_cast<std::uintptr_t>("x"));
  StartTask(Forever, 0, LogCompletion, reinterpret_cast<std::uintptr_t>("y"));
  StartTask(Forever, 0, nullptr, 0);
  RunTasks();
  KillAllTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"done:y", "done:x"}));  // the last started first
  EXPECT_EQ(TaskCount(), 0);
  RunTasks();  // empty list: nothing happens
  EXPECT_EQ(g_log.size(), 2u);
}

// A block on one task's stack that another task writes into: the reason the
// tasks need real private stacks.
struct Request {
  int done = 0;
  int value = 0;
};

void Server(std::uintptr_t arg) {
  auto* r = reinterpret_cast<Request*>(arg);
  WaitFrames(2);
  r->value = 99;
  r->done = 1;
}

void Client(std::uintptr_t) {
  Request request;
  StartTask(Server, reinterpret_cast<std::uintptr_t>(&request));
  int frames = 0;
  while (!request.done) {
    WaitFrames(1);
    ++frames;
  }
  g_log.push_back("value " + std::to_string(request.value) + " after " + std::to_string(frames));
}

TEST_F(TaskSchedulerTest, RequestBlockOnCallerStackIsServedByAnotherTask) {
  StartTask(Client, 0);
  // The server writes in pass 3, after the client looked; the client sees it in pass 4.
  for (int i = 0; i < 5; ++i) RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"value 99 after 3"}));
  EXPECT_EQ(TaskCount(), 0);
}

// The faults reported while a test holds its own report ("part slot: what").
std::vector<std::string> g_faults;
void NoteFault(const TaskFault& fault) {
  g_faults.push_back(std::string(fault.part) + " " + std::to_string(fault.slot) + ": " + fault.what);
}
struct FaultsNoted {
  FaultsNoted() : previous(SetTaskFaultReport(NoteFault)) { g_faults.clear(); }
  ~FaultsNoted() { SetTaskFaultReport(previous); }
  TaskFaultReport previous;
};

void Thrower(std::uintptr_t) { throw 1; }
void ThrowsError(std::uintptr_t) { throw std::runtime_error("no such room"); }
void ThrowingCompletion(std::uintptr_t) { throw std::logic_error("done twice"); }
void ThrowingRelease(std::uintptr_t, bool) { throw std::out_of_range("row 12"); }
void LogRelease(std::uintptr_t, bool) { g_log.push_back("released"); }
void TiesTwoReleases(std::uintptr_t) {
  ReleaseWhenTaskEnds(LogRelease, 0);
  ReleaseWhenTaskEnds(ThrowingRelease, 0);  // runs first
}
StepWait ThrowingStep(std::uintptr_t, int step) {
  if (step == 1) throw std::runtime_error("step one");
  return StepWait{};
}

TEST_F(TaskSchedulerTest, ExceptionEndsOnlyItsPartOfItsTaskAndIsReported) {
  const FaultsNoted noted;
  Ticker t{"t", 2}, waiter{"w", 100};
  StartTask(Thrower, 0, LogCompletion, reinterpret_cast<std::uintptr_t>("thrower"));
  StartTask(TickerBody, reinterpret_cast<std::uintptr_t>(&t));
  StartTask(ThrowsError, 0, ThrowingCompletion);
  StartTask(TiesTwoReleases, 0, LogCompletion, reinterpret_cast<std::uintptr_t>("releases"));
  StartStepTask(ThrowingStep, 0, LogCompletion, reinterpret_cast<std::uintptr_t>("step"));
  RunTasks();
  RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"done:thrower", "t", "done:releases", "released", "t", "done:step"}));
  EXPECT_EQ(g_faults, (std::vector<std::string>{"body 0: an exception that is not a std::exception",
                                                "body 2: std::exception: no such room",
                                                "completion 2: std::exception: done twice",
                                                "release 3: std::exception: row 12",
                                                "step 4: std::exception: step one"}));
  // A kill unwinds a waiting task's stack by an exception of its own: no fault.
  StartTask(TickerBody, reinterpret_cast<std::uintptr_t>(&waiter));
  RunTasks();
  KillAllTasks();
  EXPECT_EQ(g_faults.size(), 5u);
}

}  // namespace

namespace {

int Recurse(volatile char* previous, int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (previous != nullptr) frame[1] = previous[0];
  return depth > 1000000 ? frame[0] : Recurse(frame, depth + 1) + frame[1];
}

void Overflow(std::uintptr_t) { Recurse(nullptr, 0); }

TEST(TaskSchedulerDeathTest, StackOverflowFaultsInsteadOfCorruptingANeighbour) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        StartTask(Overflow, 0);
        RunTasks();
      },
      "");
}

// Each task keeps its own floating-point rounding mode across switches, and
// the main context's is never disturbed by it.
void RoundingTask(std::uintptr_t arg) {
  const int mode = static_cast<int>(arg);
  std::fesetround(mode);
  for (int i = 0; i < 3; ++i) {
    g_log.push_back(std::fegetround() == mode ? "kept" : "lost");
    WaitFrames(1);
  }
}

TEST_F(TaskSchedulerTest, EachTaskKeepsItsOwnRoundingMode) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  StartTask(RoundingTask, static_cast<std::uintptr_t>(FE_DOWNWARD));
  StartTask(RoundingTask, static_cast<std::uintptr_t>(FE_UPWARD));
  for (int frame = 0; frame < 3; ++frame) {
    RunTasks();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST) << "frame " << frame;
  }
  EXPECT_EQ(g_log, std::vector<std::string>(6, "kept"));
}

}  // namespace
