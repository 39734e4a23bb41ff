#include "engine/common/TaskScheduler.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/common/StackSwitch.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORV_FIBER_ANNOTATIONS 1
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Where a task (or the main context) left off.
#if ORV_FAST_STACK_SWITCH
using Context = StackPlace;
#else
using Context = ucontext_t;
#endif

// What a waiting task sleeps until. Every pass that reaches the task counts
// one; the task wakes on pass `atLeast` at the earliest and `atMost` at the
// latest (0: no limit), in between on the first pass where `until` holds
// (at once when there is none). The defaults wake on the first pass: a task
// that has not run yet.
struct Sleep {
  int passes = 0;
  int atLeast = 0;
  int atMost = 0;
  WaitCondition until = nullptr;
  std::uintptr_t argument = 0;
};

// A task's record. There is one per slot, kept for the life of the program:
// tasks are started and ended many times a second (every message window,
// number and effect is one), and a record that is only reset costs neither
// an allocation nor a separate list node to reach it through. Each starts a
// cache line, so a pass over sleeping tasks reads one line per task.
struct alignas(64) Task {
  Task* previous = nullptr;  // the task list, in start order
  Task* next = nullptr;
  Sleep sleep;  // next to `next`: all a pass reads of a sleeping task
  int slot = 0;
  Context context{};
  std::uintptr_t argument = 0;
  std::uintptr_t completionArgument = 0;
  TaskBody body = nullptr;
  TaskStep step = nullptr;  // a step task: no stack, run by the pass
  int stepsRun = 0;
  TaskCompletion completion = nullptr;
  bool cancelled = false;  // being killed: its next wait unwinds its stack
  bool bodyDone = false;   // the body has returned or unwound
  // What it has lent out, given back as it ends (ReleaseWhenTaskEnds).
  int releaseCount = 0;
  TaskRelease releases[MaxTaskReleases] = {};
  std::uintptr_t releaseArguments[MaxTaskReleases] = {};
#if ORV_FIBER_ANNOTATIONS
  void* fakeStack = nullptr;
#endif
};

Task g_tasks[MaxTasks];
// Bit n set: slot n holds a task in the list.
std::uint64_t g_usedSlots = 0;
static_assert(MaxTasks <= 64, "one bit per slot");

// The running tasks in start order; a pass walks it from the head.
Task* g_head = nullptr;
Task* g_tail = nullptr;
int g_taskCount = 0;

Task* g_currentTask = nullptr;
// A pass is testing the running task's wait condition (PassesWaited answers).
bool g_testingCondition = false;
Task* g_nextTask = nullptr;
Context g_mainContext;

// Thrown at a killed task's wait; only the task's trampoline catches it, on
// the task's own stack, so the destructors of the body's locals run and no
// exception ever crosses a switch. Deliberately not a std::exception.
struct TaskCancelled {};

TaskFaultReport g_faultReport = WriteTaskFault;

template <typename Function>
std::uintptr_t AddressOf(Function function) {
  return reinterpret_cast<std::uintptr_t>(function);
}

// Called in a handler: reports the exception it handles, thrown by `part`
// (the function at `function`) of the task. The kill's own unwinding is no
// fault.
void ReportCaught(const Task* task, const char* part, std::uintptr_t function) {
  std::string what = "an exception that is not a std::exception";
  try {
    throw;
  } catch (const TaskCancelled&) {
    return;
  } catch (const std::exception& e) {
    what = std::string("std::exception: ") + e.what();
  } catch (...) {
  }
  g_faultReport(TaskFault{task->slot, part, function, what.c_str()});
}

// While a kill unwinds a task, the context (main, or the killing task) to
// return to once that task has ended.
bool g_unwinding = false;
Task* g_killer = nullptr;

// 64 stacks in one mapping; each has an inaccessible guard page below it.
unsigned char* g_stackBlock = nullptr;
std::size_t g_pageSize = 0;

std::size_t StrideBytes() { return TaskStackSize + g_pageSize; }

bool EnsureStacks() {
  if (g_stackBlock != nullptr) return true;
  g_pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t total = StrideBytes() * MaxTasks;
  void* block = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED) return false;
  auto* bytes = static_cast<unsigned char*>(block);
  for (int i = 0; i < MaxTasks; ++i) mprotect(bytes + i * StrideBytes(), g_pageSize, PROT_NONE);
  g_stackBlock = bytes;
  return true;
}

unsigned char* StackBottom(int slot) { return g_stackBlock + slot * StrideBytes() + g_pageSize; }

void AppendTask(Task* task) {
  task->previous = g_tail;
  task->next = nullptr;
  if (g_tail != nullptr) g_tail->next = task;
  else g_head = task;
  g_tail = task;
  ++g_taskCount;
  g_usedSlots |= std::uint64_t{1} << task->slot;
}

void RemoveTask(Task* task) {
  if (task->previous != nullptr) task->previous->next = task->next;
  else g_head = task->next;
  if (task->next != nullptr) task->next->previous = task->previous;
  else g_tail = task->previous;
  task->previous = task->next = nullptr;
  --g_taskCount;
  g_usedSlots &= ~(std::uint64_t{1} << task->slot);
}

#if ORV_FIBER_ANNOTATIONS
const void* g_mainStackBottom = nullptr;
std::size_t g_mainStackSize = 0;

void LearnMainStack() {
  if (g_mainStackBottom != nullptr) return;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* addr = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attr, &addr, &size);
    g_mainStackBottom = addr;
    g_mainStackSize = size;
    pthread_attr_destroy(&attr);
  }
}

void BeginSwitch(void** fakeStackSave, const Task* target) {
  if (target == nullptr) __sanitizer_start_switch_fiber(fakeStackSave, g_mainStackBottom, g_mainStackSize);
  else __sanitizer_start_switch_fiber(fakeStackSave, StackBottom(target->slot), TaskStackSize);
}
void EndSwitch(void* fakeStackSave) { __sanitizer_finish_switch_fiber(fakeStackSave, nullptr, nullptr); }
#endif

Context* ContextOf(Task* task) { return task == nullptr ? &g_mainContext : &task->context; }

// Saves the running context in `from` and continues `to`.
void SwitchTo(Context* from, Context* to) {
#if ORV_FAST_STACK_SWITCH
  SwitchStack(from, *to);
#else
  swapcontext(from, to);
#endif
}

// Continues `to` from a stack that is finished for good.
[[noreturn]] void JumpTo(Context* to) {
#if ORV_FAST_STACK_SWITCH
  StackPlace abandoned;
  SwitchStack(&abandoned, *to);
#else
  setcontext(to);
#endif
  std::abort();
}

// The lowest slot no task holds, -1 when all are taken.
int FindFreeTaskSlot() {
  const std::uint64_t free = ~g_usedSlots;
  if (free == 0) return -1;
  const int slot = std::countr_zero(free);
  return slot < MaxTasks ? slot : -1;
}

// The pass has reached a waiting task: counts the pass, and answers whether
// its wait ends here. Called once per pass for every task the pass reaches
// that is not running.
bool WakesNow(Task* task) {
  Sleep& sleep = task->sleep;
  ++sleep.passes;
  if (sleep.passes < sleep.atLeast) return false;
  if (sleep.until == nullptr || sleep.passes == sleep.atMost) return true;
  // The condition is asked as the task: what it reads of the scheduler
  // (CurrentTaskSlot, InTask) is what the task itself would read.
  g_currentTask = task;
  g_testingCondition = true;
  const bool ready = sleep.until(sleep.argument);
  g_testingCondition = false;
  return ready;
}

Task* RunStep(Task* task);

// Runs a task's completion, if it has one. No exception may cross a task
// switch: one thrown by the completion is reported and goes no further.
void RunCompletion(Task* task) {
  if (task->completion == nullptr) return;
  try {
    task->completion(task->completionArgument);
  } catch (...) {
    ReportCaught(task, "completion", AddressOf(task->completion));
  }
}

// Runs what the task has tied to its end, after its completion; a release
// that ties another (it runs as the task) gets it run too. No exception may
// cross a task switch: one thrown by a release is reported and the next
// release runs.
void RunReleases(Task* task) {
  while (task->releaseCount > 0) {
    const int i = --task->releaseCount;
    try {
      task->releases[i](task->releaseArguments[i], task->cancelled);
    } catch (...) {
      ReportCaught(task, "release", AddressOf(task->releases[i]));
    }
  }
}

// The pass goes on at `task`: the first task from there whose wait ends in
// this pass, passing over the ones still asleep and running the steps of the
// step tasks that wake; null when none is left.
Task* NextAwake(Task* task) {
  while (task != nullptr) {
    if (!WakesNow(task)) {
      task = task->next;
    } else if (task->step == nullptr) {
      return task;
    } else {
      task = RunStep(task);
    }
  }
  return nullptr;
}

// Runs the completion of a step task that has ended and takes it off the
// list; answers the task the pass goes on with.
Task* EndStepTask(Task* task) {
  task->bodyDone = true;
  RunCompletion(task);
  RunReleases(task);
  Task* before = task->previous;
  RemoveTask(task);
  return before != nullptr ? before->next : g_head;
}

// The pass has woken a step task: its next step runs here, as the task (what
// it reads of the scheduler is what a task would read), on the stack of
// whoever runs the pass. Answers the task the pass goes on with: the one
// after it, including tasks the step has just started.
Task* RunStep(Task* task) {
  g_currentTask = task;
  StepWait wait;
  try {
    wait = task->step(task->argument, task->stepsRun++);
  } catch (...) {
    ReportCaught(task, "step", AddressOf(task->step));
    wait = StepEnds();
  }
  if (wait.ended) return EndStepTask(task);
  task->sleep = Sleep{0, std::max(wait.atLeast, 1), wait.atMost, wait.until, wait.argument};
  return task->next;
}

// The running task yields: save it and resume the next task that wakes in
// this pass, or the main context when there is none.
void YieldCurrentTask() {
  Task* task = g_currentTask;
  Task* candidate = NextAwake(task->next);
  g_currentTask = candidate;
#if ORV_FIBER_ANNOTATIONS
  BeginSwitch(&task->fakeStack, candidate);
  SwitchTo(&task->context, ContextOf(candidate));
  EndSwitch(task->fakeStack);
#else
  SwitchTo(&task->context, ContextOf(candidate));
#endif
}

// The running task has ended and left the list: go on with the task that
// followed it. Never returns.
[[noreturn]] void LeaveEndedTask() {
  Task* candidate = NextAwake(g_nextTask != nullptr ? g_nextTask->next : g_head);
  g_currentTask = candidate;
#if ORV_FIBER_ANNOTATIONS
  BeginSwitch(nullptr, candidate);  // this stack is finished for good
#endif
  JumpTo(ContextOf(candidate));
}

// A killed task has ended: go back to the context that killed it. Never returns.
[[noreturn]] void ReturnToKiller() {
  g_currentTask = g_killer;
#if ORV_FIBER_ANNOTATIONS
  BeginSwitch(nullptr, g_killer);  // this stack is finished for good
#endif
  JumpTo(ContextOf(g_killer));
}

void TaskTrampoline() {
#if ORV_FIBER_ANNOTATIONS
  EndSwitch(nullptr);
#endif
  Task* task = g_currentTask;
  // No exception may cross a task switch: a body that throws ends its task
  // (reported), as does the kill's unwinding. A task killed before it first
  // ran never enters its body.
  if (!task->cancelled) {
    try {
      task->body(task->argument);
    } catch (...) {
      ReportCaught(task, "body", AddressOf(task->body));
    }
  }
  task->bodyDone = true;
  RunCompletion(task);
  RunReleases(task);
  const bool killed = task->cancelled;
  // The record stays as it is until its slot is taken again, which cannot
  // happen before this stack is left: the conditions tested on the way may
  // not start tasks.
  g_nextTask = task->previous;
  RemoveTask(task);
  if (killed && g_unwinding) ReturnToKiller();
  LeaveEndedTask();
}

// Ends one task from outside it (the main context or another task): resumes it
// once with the cancel mark, so that its stack unwinds and its completion runs
// on its own stack, and comes back here when it has left the list.
void UnwindTask(Task* victim) {
  Task* killer = g_currentTask;
  victim->cancelled = true;
  g_unwinding = true;
  if (victim->step != nullptr) {
    // No stack to unwind: its completion runs here, as the task.
    g_currentTask = victim;
    EndStepTask(victim);
    g_currentTask = killer;
    g_unwinding = false;
    return;
  }
  g_killer = killer;
  g_currentTask = victim;
#if ORV_FIBER_ANNOTATIONS
  LearnMainStack();
  void* fakeStack = nullptr;
  BeginSwitch(&fakeStack, victim);
  SwitchTo(ContextOf(killer), ContextOf(victim));
  EndSwitch(fakeStack);
#else
  SwitchTo(ContextOf(killer), ContextOf(victim));
#endif
  g_currentTask = killer;
  g_unwinding = false;
  g_killer = nullptr;
}

// A killed task waits no more: its body unwinds from the wait, and a wait in
// a destructor on the way out, or in the completion, returns at once. True
// when the wait is to return.
bool EndsWaitForKill(const Task* task) {
  if (!task->cancelled) return false;
  if (!task->bodyDone && std::uncaught_exceptions() == 0) throw TaskCancelled{};
  return true;
}

// The running task sleeps as `sleep` says (its passes counted from this one)
// and returns on the pass it wakes, answering the passes it slept; or at once
// (answering 0) when it is killed or is a step.
int Suspend(const Sleep& sleep) {
  Task* task = g_currentTask;
  if (task->step != nullptr) return 0;  // a step never waits
  if (EndsWaitForKill(task)) return 0;
  task->sleep = sleep;
  YieldCurrentTask();
  return EndsWaitForKill(g_currentTask) ? 0 : g_currentTask->sleep.passes;
}

#if ORV_FAST_STACK_SWITCH
bool PrepareContext(Task* task) {
#if ORV_FIBER_ANNOTATIONS
  // The slot's last task may have left its stack without returning from its
  // frames (a finished task jumps away from them), and their poisoned
  // redzones would still mark the fresh stack.
  ASAN_UNPOISON_MEMORY_REGION(StackBottom(task->slot), TaskStackSize);
#endif
  task->context = PrepareStack(StackBottom(task->slot), TaskStackSize, TaskTrampoline);
  return true;
}
#else
// Kept out of line: getcontext returns twice, which must not touch the
// caller's locals.
[[gnu::noinline]] bool PrepareContext(Task* task) {
  if (getcontext(&task->context) != 0) return false;
  task->context.uc_stack.ss_sp = StackBottom(task->slot);
  task->context.uc_stack.ss_size = TaskStackSize;
  task->context.uc_link = nullptr;
  makecontext(&task->context, TaskTrampoline, 0);
  return true;
}
#endif

}  // namespace

void NoCompletion(std::uintptr_t) {}

TaskFaultReport SetTaskFaultReport(TaskFaultReport report) {
  const TaskFaultReport previous = g_faultReport;
  g_faultReport = report != nullptr ? report : WriteTaskFault;
  return previous;
}

void WriteTaskFault(const TaskFault& fault) {
  std::fprintf(stderr, "task fault: the %s (function at %#jx) of the task in slot %d threw %s\n", fault.part,
               static_cast<std::uintmax_t>(fault.function), fault.slot, fault.what);
}

namespace {
// The record of the lowest free slot, made afresh for a task; null when all
// slots are in use.
Task* FreshTask(std::uintptr_t argument, TaskCompletion completion, std::uintptr_t completionArgument) {
  const int slot = FindFreeTaskSlot();
  if (slot < 0) return nullptr;
  Task* task = &g_tasks[slot];
  *task = Task{};
  task->slot = slot;
  task->argument = argument;
  task->completion = completion;
  task->completionArgument = completionArgument;
  return task;
}
}  // namespace

int StartTask(TaskBody body, std::uintptr_t argument, TaskCompletion completion, std::uintptr_t completionArgument) {
  if (body == nullptr || InStep() || !EnsureStacks()) return 0;
  Task* task = FreshTask(argument, completion, completionArgument);
  if (task == nullptr) return 0;
  task->body = body;
  if (!PrepareContext(task)) return 0;
  AppendTask(task);
  return 1;
}

int StartStepTask(TaskStep step, std::uintptr_t argument, TaskCompletion completion,
                  std::uintptr_t completionArgument) {
  if (step == nullptr || InStep()) return 0;
  Task* task = FreshTask(argument, completion, completionArgument);
  if (task == nullptr) return 0;
  task->step = step;
  AppendTask(task);
  return 1;
}

int ReleaseWhenTaskEnds(TaskRelease release, std::uintptr_t argument) {
  Task* task = g_currentTask;
  if (task == nullptr || release == nullptr) return 0;
  for (int i = 0; i < task->releaseCount; ++i)
    if (task->releases[i] == release && task->releaseArguments[i] == argument) return 1;
  if (task->releaseCount == MaxTaskReleases) return 0;
  task->releases[task->releaseCount] = release;
  task->releaseArguments[task->releaseCount] = argument;
  ++task->releaseCount;
  return 1;
}

void WaitFrames(int n) {
  if (g_currentTask == nullptr || n <= 0) return;  // the main context never yields
  Suspend(Sleep{0, n, 0, nullptr, 0});
}

void WaitUntil(WaitCondition ready, std::uintptr_t argument) {
  if (g_currentTask == nullptr || ready(argument)) return;
  Suspend(Sleep{0, 1, 0, ready, argument});
}

int WaitFramesThenUntil(int n, WaitCondition ready, std::uintptr_t argument) {
  if (g_currentTask == nullptr) return 0;
  if (n <= 0) {
    // As WaitUntil: no wait when the condition holds now.
    if (ready(argument)) return 0;
    n = 1;
  }
  return Suspend(Sleep{0, n, 0, ready, argument});
}

int PassesWaited() { return g_testingCondition ? g_currentTask->sleep.passes : 0; }

bool WaitUntilWithin(int frames, WaitCondition ready, std::uintptr_t argument) {
  if (g_currentTask != nullptr && frames > 0 && !ready(argument)) Suspend(Sleep{0, 1, frames, ready, argument});
  return ready(argument);
}

void RunTasks() {
  if (g_currentTask != nullptr) return;  // never from inside a task
  Task* candidate = NextAwake(g_head);
  if (candidate == nullptr) {
    g_currentTask = nullptr;  // every task sleeps through this pass
    return;
  }
  g_currentTask = candidate;
#if ORV_FIBER_ANNOTATIONS
  LearnMainStack();
  void* fakeStack = nullptr;
  BeginSwitch(&fakeStack, candidate);
  SwitchTo(&g_mainContext, ContextOf(candidate));
  EndSwitch(fakeStack);
#else
  SwitchTo(&g_mainContext, ContextOf(candidate));
#endif
  g_currentTask = nullptr;
}

void ResetTaskScheduler() {
  g_currentTask = nullptr;
  g_nextTask = nullptr;
}

void KillAllTasks() {
  if (g_unwinding) return;  // from a completion during a kill: that kill goes on
  Task* self = g_currentTask;
  // The last started first: a task that waits for another (a screen and the
  // caller whose running word or request block its completion writes, often
  // a local of the caller's) started it, so it is still alive when that
  // completion runs. Tasks started by a completion on the way are killed as
  // well.
  for (;;) {
    Task* victim = g_tail;
    if (victim != nullptr && victim == self) victim = victim->previous;
    if (victim == nullptr) break;
    UnwindTask(victim);
  }
  if (self == nullptr) {
    g_currentTask = nullptr;
    g_nextTask = nullptr;
    return;
  }
  // Called by a task: it is the last one left and ends now, unwinding its own
  // stack like the others.
  self->cancelled = true;
  if (!self->bodyDone && std::uncaught_exceptions() == 0) throw TaskCancelled{};
}

int TaskCount() { return g_taskCount; }

int CurrentTaskSlot() { return g_currentTask != nullptr ? g_currentTask->slot : -1; }

bool InTask() { return g_currentTask != nullptr; }

bool InStep() { return g_currentTask != nullptr && g_currentTask->step != nullptr; }
