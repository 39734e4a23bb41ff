// Killing tasks unwinds their stacks: locals are destroyed, nothing leaks.
#include "engine/common/TaskScheduler.h"
#include "engine/common/TaskLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using tasklog::g_log;
using tasklog::LogCompletion;
int g_live = 0;

// A local that says when it goes, and holds heap memory while it lives.
struct LiveGuard {
  std::string name;
  std::vector<int> payload = std::vector<int>(4096, 7);
  explicit LiveGuard(std::string n) : name(std::move(n)) { ++g_live; }
  LiveGuard(const LiveGuard&) = delete;
  LiveGuard& operator=(const LiveGuard&) = delete;
  ~LiveGuard() {
    --g_live;
    g_log.push_back("~" + name);
  }
};

struct TaskUnwindTest : ::testing::Test {
  void SetUp() override {
    KillAllTasks();
    ResetTaskScheduler();
    g_log.clear();
    g_live = 0;
  }
  void TearDown() override { KillAllTasks(); }
};
void Nested(const char* name) {
  LiveGuard inner(std::string(name) + ".inner");
  auto text = std::make_unique<std::string>(200, 'x');
  for (;;) WaitFrames(1);
}

// Holds heap memory in locals at two depths and waits forever.
void Holder(std::uintptr_t arg) {
  const char* name = reinterpret_cast<const char*>(arg);
  LiveGuard outer(std::string(name) + ".outer");
  std::vector<std::string> lines(50, std::string(100, 'y'));
  Nested(name);
}

bool g_ran = false;
void MarkRan(std::uintptr_t) {
  g_ran = true;
  LiveGuard never("never");
  WaitFrames(1);
}

TEST_F(TaskUnwindTest, KillUnwindsEveryWaitingTaskThenRunsItsCompletionLastStartedFirst) {
  StartTask(Holder, reinterpret_cast<std::uintptr_t>("a"), LogCompletion, reinterpret_cast<std::uintptr_t>("a"));
  StartTask(Holder, reinterpret_cast<std::uintptr_t>("b"), LogCompletion, reinterpret_cast<std::uintptr_t>("b"));
  RunTasks();
  RunTasks();
  EXPECT_EQ(g_live, 4);
  // Started after the last pass: killed before it ever ran, its body is not entered.
  g_ran = false;
  StartTask(MarkRan, 0, LogCompletion, reinterpret_cast<std::uintptr_t>("c"));

  KillAllTasks();
  EXPECT_EQ(g_live, 0);
  EXPECT_FALSE(g_ran);
  EXPECT_EQ(g_log, (std::vector<std::string>{"done:c", "~b.inner", "~b.outer", "done:b", "~a.inner", "~a.outer",
                                             "done:a"}));
  EXPECT_EQ(TaskCount(), 0);
  EXPECT_FALSE(InTask());
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
  // The scheduler works on as before, slots free again.
  StartTask(Holder, reinterpret_cast<std::uintptr_t>("d"));
  RunTasks();
  EXPECT_EQ(g_live, 2);
  KillAllTasks();
  EXPECT_EQ(g_live, 0);
}

// A body that swallows everything still cannot wait on: every further wait
// throws again, so the task ends.
void Swallower(std::uintptr_t) {
  LiveGuard g("swallower");
  for (int i = 0; i < 3; ++i) {
    try {
      WaitFrames(1);
    } catch (...) {
      g_log.push_back("caught");
    }
  }
  g_log.push_back("returned");
}

// A completion that waits, as the killed task's last act: the wait returns at once.
void CompletionWaitingFrames(std::uintptr_t) {
  WaitFrames(5);
  g_log.push_back("completion waited");
}

TEST_F(TaskUnwindTest, SwallowedCancelEndsTheBodyAndACompletionMayStillWait) {
  StartTask(Swallower, 0, CompletionWaitingFrames, 0);
  RunTasks();
  KillAllTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"caught", "caught", "caught", "returned", "~swallower",
                                             "completion waited"}));
  EXPECT_EQ(TaskCount(), 0);
}

// A task that kills all: the others unwind first, then the caller itself.
void Killer(std::uintptr_t) {
  LiveGuard g("killer");
  WaitFrames(1);
  KillAllTasks();
  g_log.push_back("not reached");
}

TEST_F(TaskUnwindTest, KillFromInsideATaskEndsTheOthersThenTheCaller) {
  StartTask(Holder, reinterpret_cast<std::uintptr_t>("a"), LogCompletion, reinterpret_cast<std::uintptr_t>("a"));
  StartTask(Killer, 0, LogCompletion, reinterpret_cast<std::uintptr_t>("killer"));
  StartTask(Holder, reinterpret_cast<std::uintptr_t>("b"), LogCompletion, reinterpret_cast<std::uintptr_t>("b"));
  RunTasks();
  RunTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"~b.inner", "~b.outer", "done:b", "~a.inner", "~a.outer", "done:a",
                                             "~killer", "done:killer"}));
  EXPECT_EQ(g_live, 0);
  EXPECT_EQ(TaskCount(), 0);
  EXPECT_FALSE(InTask());
}

// A caller waits on a block on its own stack that the task it started
// clears in its completion; a third task waits likewise on a block of the
// second. Killed all at once, each completion still finds its caller alive:
// the caller has not been unwound yet and reads what the completion wrote.
struct Call {
  const char* name;
  int running = 1;
};

void ClearCall(std::uintptr_t arg) {
  auto* call = reinterpret_cast<Call*>(arg);
  g_log.push_back(std::string("done:") + call->name);
  call->running = 0;
}

struct Caller {
  const char* name;
  const Call& call;
  ~Caller() { g_log.push_back(std::string("~") + name + (call.running == 0 ? " saw it end" : " left it running")); }
};

void Served(std::uintptr_t) {
  for (;;) WaitFrames(1);
}

void CallsAndWaits(std::uintptr_t arg) {
  const bool last = arg != 0;
  Call call{last ? "server" : "middle"};
  Caller caller{last ? "middle" : "client", call};
  StartTask(last ? Served : CallsAndWaits, last ? 0 : 1, ClearCall, reinterpret_cast<std::uintptr_t>(&call));
  while (call.running != 0) WaitFrames(1);
}

TEST_F(TaskUnwindTest, KillEndsWhatATaskWaitsForBeforeTheTaskItself) {
  StartTask(CallsAndWaits, 0);
  RunTasks();
  RunTasks();
  ASSERT_EQ(TaskCount(), 3);
  KillAllTasks();
  EXPECT_EQ(g_log, (std::vector<std::string>{"done:server", "~middle saw it end", "done:middle", "~client saw it end"}));
  EXPECT_EQ(TaskCount(), 0);
}

// What a task lends out is tied to its end: the release runs once, after the
// completion, told whether the task was killed; a tie made twice runs once.
std::vector<std::string> g_endsSeen;
void NoteRelease(std::uintptr_t name, bool killed) {
  g_endsSeen.push_back(std::string(reinterpret_cast<const char*>(name)) + (killed ? ":killed" : ":returned"));
}
void NoteCompletion(std::uintptr_t name) {
  g_endsSeen.push_back(std::string("done:") + reinterpret_cast<const char*>(name));
}
void TiesAndWaits(std::uintptr_t name) {
  EXPECT_EQ(ReleaseWhenTaskEnds(NoteRelease, name), 1);
  EXPECT_EQ(ReleaseWhenTaskEnds(NoteRelease, name), 1);
  for (;;) WaitFrames(1);
}
void TiesAndReturns(std::uintptr_t name) { ReleaseWhenTaskEnds(NoteRelease, name); }
StepWait TiesAndSleeps(std::uintptr_t name, int) {
  ReleaseWhenTaskEnds(NoteRelease, name);
  return StepWaitsUntil([](std::uintptr_t) { return false; }, 0);
}

TEST_F(TaskUnwindTest, ATiedReleaseRunsOnceAfterTheCompletionAndKnowsHowTheTaskEnded) {
  g_endsSeen.clear();
  EXPECT_EQ(ReleaseWhenTaskEnds(NoteRelease, 0), 0);  // the main context has nothing to tie to
  static const char kReturns[] = "returns", kWaits[] = "waits", kStep[] = "step";
  StartTask(TiesAndReturns, reinterpret_cast<std::uintptr_t>(kReturns), NoteCompletion,
            reinterpret_cast<std::uintptr_t>(kReturns));
  StartTask(TiesAndWaits, reinterpret_cast<std::uintptr_t>(kWaits), NoteCompletion,
            reinterpret_cast<std::uintptr_t>(kWaits));
  StartStepTask(TiesAndSleeps, reinterpret_cast<std::uintptr_t>(kStep), NoteCompletion,
                reinterpret_cast<std::uintptr_t>(kStep));
  RunTasks();
  RunTasks();
  EXPECT_EQ(g_endsSeen, (std::vector<std::string>{"done:returns", "returns:returned"}));
  KillAllTasks();
  EXPECT_EQ(g_endsSeen, (std::vector<std::string>{"done:returns", "returns:returned", "done:step", "step:killed",
                                                  "done:waits", "waits:killed"}));
  // A task in the slot of one that ended has nothing tied to it.
  g_endsSeen.clear();
  StartTask(TiesAndReturns, reinterpret_cast<std::uintptr_t>(kReturns));
  RunTasks();
  EXPECT_EQ(g_endsSeen, std::vector<std::string>{"returns:returned"});
}

}  // namespace
