// The sleeping waits (WaitFrames(n), WaitUntil and its variants) against the
// loops of single waits they stand for: the same pass, the same view of the
// state, the same order of tasks, and kills that still unwind at once.
#include "engine/common/TaskScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_passLog;
int g_pass = 0;  // the pass RunTasks is in, counted by Pass()

void Pass() {
  ++g_pass;
  RunTasks();
}

void Log(const std::string& what) { g_passLog.push_back(what + "@" + std::to_string(g_pass)); }

struct TaskSchedulerWaitTest : ::testing::Test {
  void SetUp() override {
    KillAllTasks();
    ResetTaskScheduler();
    g_passLog.clear();
    g_pass = 0;
  }
  void TearDown() override { KillAllTasks(); }
};

// Flags set by writer tasks that run before or after the waiter in the pass.
int g_flagBefore = 0;
int g_flagAfter = 0;

struct Writer {
  int* flag;
  int atPass;
};

void WriterBody(std::uintptr_t arg) {
  const auto* w = reinterpret_cast<const Writer*>(arg);
  while (g_pass < w->atPass) WaitFrames(1);
  *w->flag = 1;
}

enum class Form { Frames, Until, FramesThenUntil, UntilWithin };

struct WaitCase {
  const char* name;
  Form form;
  int n;         // frames: the count, the first wait or the limit
  bool before;   // the flag's writer runs before the waiter in the pass
  int flagPass;  // the pass the writer sets the flag on
  int expectedPass;
  bool expectedReady;  // what WaitUntilWithin answers
};

struct Waiter {
  const WaitCase* c;
  bool loops;  // the old way: a loop of single waits
  int* flag;
};

void WaiterBody(std::uintptr_t arg) {
  const auto* w = reinterpret_cast<const Waiter*>(arg);
  const auto flag = reinterpret_cast<std::uintptr_t>(w->flag);
  bool ready = true;
  Log("start");
  switch (w->c->form) {
    case Form::Frames:
      if (w->loops)
        for (int i = 0; i < w->c->n; ++i) WaitFrames(1);
      else
        WaitFrames(w->c->n);
      break;
    case Form::Until:
      if (w->loops)
        while (!FlagIsSet<int>(flag)) WaitFrames(1);
      else
        WaitUntil(FlagIsSet<int>, flag);
      break;
    case Form::FramesThenUntil:
      if (w->loops) {
        for (int i = 0; i < w->c->n; ++i) WaitFrames(1);
        while (!FlagIsSet<int>(flag)) WaitFrames(1);
      } else {
        WaitFramesThenUntil(w->c->n, FlagIsSet<int>, flag);
      }
      break;
    case Form::UntilWithin:
      if (w->loops) {
        for (int i = 0; i < w->c->n && !FlagIsSet<int>(flag); ++i) WaitFrames(1);
        ready = FlagIsSet<int>(flag);
      } else {
        ready = WaitUntilWithin(w->c->n, FlagIsSet<int>, flag);
      }
      break;
  }
  Log(ready ? "ready" : "timed out");
}

// Runs `middle` between two tickers, with the writer of the flag before or
// after it, for the passes; gives the log of the passes.
std::vector<std::string> RunBetweenTickers(TaskBody middle, std::uintptr_t argument, bool before, int flagPass,
                                           int passes) {
  KillAllTasks();
  g_passLog.clear();
  g_pass = 0;
  g_flagBefore = g_flagAfter = 0;
  const Writer writer{before ? &g_flagBefore : &g_flagAfter, flagPass};
  auto tick = [](std::uintptr_t name) {
    for (;;) {
      Log(reinterpret_cast<const char*>(name));
      WaitFrames(1);
    }
  };
  StartTask(tick, reinterpret_cast<std::uintptr_t>("first"));
  if (before) StartTask(WriterBody, reinterpret_cast<std::uintptr_t>(&writer));
  StartTask(middle, argument);
  if (!before) StartTask(WriterBody, reinterpret_cast<std::uintptr_t>(&writer));
  StartTask(tick, reinterpret_cast<std::uintptr_t>("last"));
  for (int i = 0; i < passes; ++i) Pass();
  KillAllTasks();
  return g_passLog;
}

// Runs the case with the waiter between two tickers and one writer.
std::vector<std::string> RunCase(const WaitCase& c, bool loops) {
  const Waiter waiter{&c, loops, c.before ? &g_flagBefore : &g_flagAfter};
  return RunBetweenTickers(WaiterBody, reinterpret_cast<std::uintptr_t>(&waiter), c.before, c.flagPass, 12);
}

TEST_F(TaskSchedulerWaitTest, EachWaitEndsOnThePassItsLoopOfSingleWaitsWould) {
  const WaitCase cases[] = {
      {"one frame", Form::Frames, 1, true, 99, 2, true},
      {"four frames", Form::Frames, 4, true, 99, 5, true},
      {"flag already set", Form::Until, 0, true, 0, 1, true},
      {"flag set earlier in the pass", Form::Until, 0, true, 4, 4, true},
      {"flag set later in the pass", Form::Until, 0, false, 4, 5, true},
      {"flag set during the frames", Form::FramesThenUntil, 5, true, 3, 6, true},
      {"flag set after the frames", Form::FramesThenUntil, 2, false, 6, 7, true},
      {"no frames: as WaitUntil", Form::FramesThenUntil, 0, true, 1, 1, true},
      {"ready within the limit", Form::UntilWithin, 6, true, 4, 4, true},
      {"ready on the last pass", Form::UntilWithin, 3, true, 4, 4, true},
      {"ready just too late", Form::UntilWithin, 3, false, 4, 4, false},
      {"limit runs out", Form::UntilWithin, 2, true, 99, 3, false},
      {"no frames allowed", Form::UntilWithin, 0, true, 99, 1, false},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> loop = RunCase(c, true);
    const std::vector<std::string> sleep = RunCase(c, false);
    EXPECT_EQ(sleep, loop);
    const std::string end = std::string(c.expectedReady ? "ready" : "timed out") + "@" + std::to_string(c.expectedPass);
    EXPECT_NE(std::find(sleep.begin(), sleep.end(), end), sleep.end()) << "expected " << end;
  }
}

// A counting wait: a frame at a time until the flag is set or the passes
// reach a limit that another task may change while it sleeps.
int g_limit = 0;
struct LimitWriter {
  int atPass;
  int limit;
};

void LimitWriterBody(std::uintptr_t arg) {
  const auto* w = reinterpret_cast<const LimitWriter*>(arg);
  while (g_pass < w->atPass) WaitFrames(1);
  g_limit = w->limit;
}

bool FlagOrLimit(std::uintptr_t flag) { return *reinterpret_cast<const int*>(flag) != 0 || PassesWaited() >= g_limit; }

void CountingWaiter(std::uintptr_t loops) {
  int passes = 0;
  if (loops != 0) {
    do {
      WaitFrames(1);
      ++passes;
    } while (g_flagBefore == 0 && passes < g_limit);
  } else {
    passes = WaitFramesThenUntil(1, FlagOrLimit, reinterpret_cast<std::uintptr_t>(&g_flagBefore));
  }
  Log("waited " + std::to_string(passes) + " seen " + std::to_string(PassesWaited()));
}

TEST_F(TaskSchedulerWaitTest, CountingWaitAnswersItsPassesAsItsLoopCountsThem) {
  struct Case {
    const char* name;
    int limit;
    bool writerBefore;  // the limit's writer runs before the waiter in the pass
    int changeAt;       // the pass the limit changes on (99: never)
    int newLimit;
    int flagAt;  // the pass the flag is set on, by a task before the waiter
    const char* expected;
  };
  const Case cases[] = {
      {"limit reached", 4, true, 99, 0, 99, "waited 4 seen 0@5"},
      {"limit lowered earlier in the pass", 6, true, 4, 2, 99, "waited 3 seen 0@4"},
      {"limit lowered later in the pass", 6, false, 4, 2, 99, "waited 4 seen 0@5"},
      {"limit raised", 2, true, 2, 5, 99, "waited 5 seen 0@6"},
      {"flag first", 10, true, 99, 0, 3, "waited 2 seen 0@3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> logs[2];
    for (int loops = 0; loops < 2; ++loops) {
      KillAllTasks();
      g_passLog.clear();
      g_pass = 0;
      g_limit = c.limit;
      g_flagBefore = 0;
      const LimitWriter limit{c.changeAt, c.newLimit};
      const Writer flag{&g_flagBefore, c.flagAt};
      StartTask(WriterBody, reinterpret_cast<std::uintptr_t>(&flag));
      if (c.writerBefore) StartTask(LimitWriterBody, reinterpret_cast<std::uintptr_t>(&limit));
      StartTask(CountingWaiter, static_cast<std::uintptr_t>(loops));
      if (!c.writerBefore) StartTask(LimitWriterBody, reinterpret_cast<std::uintptr_t>(&limit));
      for (int i = 0; i < 10; ++i) Pass();
      KillAllTasks();
      logs[loops] = g_passLog;
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(logs[0], std::vector<std::string>{c.expected});
  }
  EXPECT_EQ(PassesWaited(), 0);
}

// The condition is asked at the waiter's turn, as the waiter.
int g_slotSeen = -2;
bool RecordsSlot(std::uintptr_t) {
  g_slotSeen = CurrentTaskSlot();
  return false;
}

void SlotWaiter(std::uintptr_t out) {
  *reinterpret_cast<int*>(out) = CurrentTaskSlot();
  WaitUntil(RecordsSlot, 0);
}

void Idle(std::uintptr_t) {
  for (;;) WaitFrames(1);
}

TEST_F(TaskSchedulerWaitTest, ConditionSeesTheWaitingTaskAsRunning) {
  int slot = -1;
  StartTask(Idle, 0);
  StartTask(SlotWaiter, reinterpret_cast<std::uintptr_t>(&slot));
  Pass();
  g_slotSeen = -2;
  Pass();  // asked by the first task's yield
  EXPECT_EQ(g_slotSeen, slot);
  KillAllTasks();
  StartTask(SlotWaiter, reinterpret_cast<std::uintptr_t>(&slot));
  Pass();
  g_slotSeen = -2;
  Pass();  // asked from the main context at the start of the pass
  EXPECT_EQ(g_slotSeen, slot);
  EXPECT_FALSE(InTask());
}

// Holds a local while it sleeps; says when it goes.
struct SleepGuard {
  ~SleepGuard() { Log("~guard"); }
};

bool Never(std::uintptr_t) { return false; }

void SleepForever(std::uintptr_t how) {
  SleepGuard guard;
  switch (how) {
    case 0: WaitFrames(1000); break;
    case 1: WaitUntil(Never, 0); break;
    case 2: WaitFramesThenUntil(5, Never, 0); break;
    default: WaitUntilWithin(1000, Never, 0); break;
  }
  Log("not reached");
}

void LogCompletionAtPass(std::uintptr_t name) { Log(std::string("done:") + reinterpret_cast<const char*>(name)); }

void KillOthers(std::uintptr_t) {
  WaitFrames(2);
  KillAllTasks();
}

TEST_F(TaskSchedulerWaitTest, KillUnwindsASleepingTaskAtOnce) {
  const char* names[] = {"frames", "until", "frames then until", "within"};
  for (std::uintptr_t how = 0; how < 4; ++how)
    StartTask(SleepForever, how, LogCompletionAtPass, reinterpret_cast<std::uintptr_t>(names[how]));
  Pass();
  Pass();
  KillAllTasks();
  EXPECT_EQ(g_passLog, (std::vector<std::string>{"~guard@2", "done:within@2", "~guard@2", "done:frames then until@2",
                                             "~guard@2", "done:until@2", "~guard@2", "done:frames@2"}));
  EXPECT_EQ(TaskCount(), 0);

  // Killed by a task in the middle of a pass: the sleeper after it and the
  // one before it both unwind, then the killer.
  g_passLog.clear();
  StartTask(SleepForever, 1, LogCompletionAtPass, reinterpret_cast<std::uintptr_t>("before"));
  StartTask(KillOthers, 0, LogCompletionAtPass, reinterpret_cast<std::uintptr_t>("killer"));
  StartTask(SleepForever, 0, LogCompletionAtPass, reinterpret_cast<std::uintptr_t>("after"));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(g_passLog, (std::vector<std::string>{"~guard@5", "done:after@5", "~guard@5", "done:before@5", "done:killer@5"}));
  EXPECT_EQ(TaskCount(), 0);
  EXPECT_FALSE(InTask());
}

// A task that starts another in the middle of a pass, and one that ends
// there: the sleepers around them keep their count and their place.
void StartsSleeper(std::uintptr_t) {
  Log("spawner");
  WaitFrames(1);
  StartTask(
      [](std::uintptr_t) {
        Log("child");
        WaitFrames(2);
        Log("child woke");
      },
      0);
  Log("spawner ends");
}

void Sleeps(std::uintptr_t frames) {
  Log("sleeper");
  WaitFrames(static_cast<int>(frames));
  Log("sleeper woke");
}

TEST_F(TaskSchedulerWaitTest, TasksStartedOrEndedDuringAPassKeepTheOrder) {
  StartTask(Sleeps, 3);
  StartTask(StartsSleeper, 0);
  StartTask(Sleeps, 1);
  for (int i = 0; i < 5; ++i) Pass();
  EXPECT_EQ(g_passLog, (std::vector<std::string>{"sleeper@1", "spawner@1", "sleeper@1",
                                             // the spawner ends; the one after it still wakes in this pass
                                             "spawner ends@2", "sleeper woke@2", "child@2",
                                             "sleeper woke@4", "child woke@4"}));
  EXPECT_EQ(TaskCount(), 0);
}

// Every task asleep: the pass switches to none of them.
TEST_F(TaskSchedulerWaitTest, PassWithEveryTaskAsleepRunsNothing) {
  StartTask(Sleeps, 3);
  StartTask(Sleeps, 2);
  Pass();
  Pass();
  EXPECT_FALSE(InTask());
  EXPECT_EQ(g_passLog, (std::vector<std::string>{"sleeper@1", "sleeper@1"}));
  Pass();
  EXPECT_EQ(g_passLog.back(), "sleeper woke@3");
  Pass();
  EXPECT_EQ(g_passLog.back(), "sleeper woke@4");
  EXPECT_EQ(TaskCount(), 0);
}

// A wait in a destructor or the completion of a killed task returns at once
// and leaves the other tasks alone.
void WaitsOnTheWayOut(std::uintptr_t) {
  struct WaitingGuard {
    ~WaitingGuard() {
      WaitUntil(Never, 0);
      WaitFrames(3);
      Log("guard waited");
    }
  } guard;
  WaitFrames(1000);
}

void CompletionWaitingForNever(std::uintptr_t) {
  WaitFramesThenUntil(2, Never, 0);
  Log("completion waited");
}

TEST_F(TaskSchedulerWaitTest, WaitsOfAKilledTaskOnTheWayOutReturnAtOnce) {
  StartTask(WaitsOnTheWayOut, 0, CompletionWaitingForNever, 0);
  StartTask(
      [](std::uintptr_t) {
        for (;;) {
          Log("other");
          WaitFrames(1);
        }
      },
      0);
  Pass();
  KillAllTasks();
  EXPECT_EQ(g_passLog, (std::vector<std::string>{"other@1", "guard waited@1", "completion waited@1"}));
  EXPECT_EQ(TaskCount(), 0);
}

// A step task against the stack task it stands for: a show, a wait for the
// flag within a limit, and the take-down in the completion, between two
// tickers and the flag's writer.
struct StepCase {
  const char* name;
  int limit;
  bool before;  // the flag's writer runs before the window in the pass
  int flagPass;
  const char* shown;  // the window's slot (the lowest free) and pass
};

void WindowTask(std::uintptr_t arg) {
  const auto* c = reinterpret_cast<const StepCase*>(arg);
  int* flag = c->before ? &g_flagBefore : &g_flagAfter;
  Log("shown in " + std::to_string(CurrentTaskSlot()));
  WaitUntilWithin(c->limit, FlagIsSet<int>, reinterpret_cast<std::uintptr_t>(flag));
}

StepWait WindowStep(std::uintptr_t arg, int step) {
  const auto* c = reinterpret_cast<const StepCase*>(arg);
  int* flag = c->before ? &g_flagBefore : &g_flagAfter;
  if (step > 0) return StepEnds();
  Log("shown in " + std::to_string(CurrentTaskSlot()));
  if (*flag != 0) return StepEnds();
  return StepWaitsWithin(c->limit, FlagIsSet<int>, reinterpret_cast<std::uintptr_t>(flag));
}

void TakeDown(std::uintptr_t) { Log(std::string("taken down") + (InStep() ? " in step" : "")); }

std::vector<std::string> RunWindow(const StepCase& c, bool step) {
  // Started by a task in the middle of a pass, as the message display starts it.
  struct Opener {
    const StepCase* c;
    bool step;
  } opener{&c, step};
  auto open = [](std::uintptr_t arg) {
    const auto* o = reinterpret_cast<const Opener*>(arg);
    WaitFrames(1);
    const auto window = reinterpret_cast<std::uintptr_t>(o->c);
    if (o->step) StartStepTask(WindowStep, window, TakeDown);
    else StartTask(WindowTask, window, TakeDown);
    Log("opened");
  };
  return RunBetweenTickers(open, reinterpret_cast<std::uintptr_t>(&opener), c.before, c.flagPass, 10);
}

TEST_F(TaskSchedulerWaitTest, StepTaskKeepsThePlaceAndPassesOfTheTaskItStandsFor) {
  const StepCase cases[] = {
      {"limit runs out", 3, true, 99, "shown in 4@2"},
      {"flag earlier in the pass", 6, true, 4, "shown in 4@2"},
      {"flag later in the pass", 6, false, 4, "shown in 4@2"},
      {"flag already set (its writer has ended)", 6, true, 1, "shown in 1@2"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> task = RunWindow(c, false);
    const std::vector<std::string> step = RunWindow(c, true);
    EXPECT_EQ(step, [&] {
      std::vector<std::string> expected = task;
      for (std::string& line : expected)
        if (line.rfind("taken down", 0) == 0) line.insert(10, " in step");
      return expected;
    }());
    EXPECT_NE(std::find(task.begin(), task.end(), c.shown), task.end());
  }
}

int g_started = -1;
StepWait StartsAndWaits(std::uintptr_t, int step) {
  if (step == 0) {
    g_started = StartTask(Idle, 0);
    WaitFrames(5);  // returns at once
    Log("step ran");
    return StepWait{false, 1000};
  }
  return StepEnds();
}

TEST_F(TaskSchedulerWaitTest, StepTaskCannotStartOrWaitAndEndsOnAKill) {
  ASSERT_TRUE(StartStepTask(StartsAndWaits, 0, TakeDown));
  Pass();
  EXPECT_EQ(g_started, 0);
  EXPECT_EQ(g_passLog, std::vector<std::string>{"step ran@1"});
  EXPECT_EQ(TaskCount(), 1);
  EXPECT_FALSE(InTask());
  // Killed while it sleeps, from the main context and from a task.
  KillAllTasks();
  EXPECT_EQ(g_passLog.back(), "taken down in step@1");
  EXPECT_EQ(TaskCount(), 0);
  EXPECT_FALSE(InTask());
  g_passLog.clear();
  StartStepTask(StartsAndWaits, 0, TakeDown);
  StartTask(KillOthers, 0, LogCompletionAtPass, reinterpret_cast<std::uintptr_t>("killer"));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(g_passLog, (std::vector<std::string>{"step ran@2", "taken down in step@4", "done:killer@4"}));
  EXPECT_EQ(TaskCount(), 0);
  // Killed before its first step: the step never runs, the completion does.
  g_passLog.clear();
  StartStepTask(StartsAndWaits, 0, TakeDown);
  KillAllTasks();
  EXPECT_EQ(g_passLog, std::vector<std::string>{"taken down in step@4"});
  EXPECT_FALSE(InStep());
}

}  // namespace
