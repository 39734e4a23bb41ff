#pragma once
// Cooperative tasks. Every piece of work that spans frames (screens, menus,
// scenes, animations, battles) is a task: a function running on a private
// stack until it yields with WaitFrames, resumed once a frame by RunTasks, in
// the order the tasks were started. Nothing is pre-empted; nothing is locked.
//
// A task that only waits (a number of frames, or for some flag) sleeps: the
// pass reaches it at its turn as always, counts its frames or tests its
// condition there, and switches to it only on the pass where its wait ends.
// A sleeping task costs the pass a test, not two stack switches.
//
// Stacks: 64 of them, each TaskStackSize bytes with an unmapped guard page
// below it, so an overflow faults at once instead of corrupting its
// neighbour. They are larger than the 32 KB a task needed originally: our
// code keeps std::string and similar locals on task stacks, and the
// sanitizer build grows every frame.

#include <cstddef>
#include <cstdint>

using TaskBody = void (*)(std::uintptr_t argument);
using TaskCompletion = void (*)(std::uintptr_t argument);
// What a task waits for with WaitUntil: true once the wait may end. It is
// tested by the pass at the waiting task's turn, so it sees what the task
// would have seen; it may only read state: never wait, start or kill tasks,
// nor throw.
using WaitCondition = bool (*)(std::uintptr_t argument);

// The completion of a task whose caller watches a running word: the word
// (an std::int32_t, its address the completion argument) becomes 0.
inline void ClearRunningWord(std::uintptr_t word) { *reinterpret_cast<std::int32_t*>(word) = 0; }

inline constexpr int MaxTasks = 64;
inline constexpr std::size_t TaskStackSize = 256 * 1024;

// Starts a task: appended to the list, first run when the current or next pass
// reaches it. Returns 1, or 0 when all 64 slots are in use or a step task's
// step is running.
int StartTask(TaskBody body, std::uintptr_t argument,
              TaskCompletion completion = nullptr, std::uintptr_t completionArgument = 0);
// A step task has no stack: it is a function the pass calls at the task's
// turn, first when the pass reaches it as it would reach a task started
// here, then each time the wait the last call asked for ends. Each call gets
// its number (0, 1, ...) and answers how the task waits next, or that it has
// ended; its completion then runs at once. For short tasks that show
// something, wait and take it down: starting and waking one costs no stack
// switch. A step runs as the task (CurrentTaskSlot, InTask) on whatever stack
// runs the pass, so a step and its completion may not wait (a wait returns
// at once), start tasks (refused) or kill tasks.
struct StepWait {
  bool ended = false;
  int atLeast = 1;  // passes before the task wakes at the earliest (>= 1)
  int atMost = 0;   // passes after which it wakes in any case (0: no limit)
  WaitCondition until = nullptr;  // wakes once this holds (none: at atLeast)
  std::uintptr_t argument = 0;
};
using TaskStep = StepWait (*)(std::uintptr_t argument, int step);
inline StepWait StepEnds() { return StepWait{true}; }
// The wait of WaitUntil(ready, argument) when ready does not hold yet.
inline StepWait StepWaitsUntil(WaitCondition ready, std::uintptr_t argument) {
  return StepWait{false, 1, 0, ready, argument};
}
// The wait of WaitUntilWithin(frames, ready, argument) when ready does not
// hold yet: at most `frames` passes (frames >= 1).
inline StepWait StepWaitsWithin(int frames, WaitCondition ready, std::uintptr_t argument) {
  return StepWait{false, 1, frames, ready, argument};
}
// Returns 1, or 0 when all 64 slots are in use or a step is running.
int StartStepTask(TaskStep step, std::uintptr_t argument, TaskCompletion completion = nullptr,
                  std::uintptr_t completionArgument = 0);

// What a task lends out of a piece other screens share (a toolkit window, the
// menus' rows) cannot live on its own stack, so it is tied to the task:
// release(argument, killed) runs once as the task ends, after its completion,
// with killed true when the task was killed (KillAllTasks) and false when it
// returned. A killed task gives back what it still shows; one that returned
// leaves it as its own calls left it. The same release and argument are tied
// once. Returns 1, or 0 in the main context or when the task has
// MaxTaskReleases tied already.
using TaskRelease = void (*)(std::uintptr_t argument, bool killed);
inline constexpr int MaxTaskReleases = 8;
int ReleaseWhenTaskEnds(TaskRelease release, std::uintptr_t argument);

// Called by a running task: resumes after n further passes. n = 0 returns at once.
// In a task being killed it does not return but unwinds the body's stack (see
// KillAllTasks); a body must therefore let every exception it does not know
// pass (no catch (...) that swallows). The same holds for every wait below;
// a killed task is resumed at once whatever it waits for. In the main
// context, and in a killed task's destructors and completion, every wait
// returns at once.
void WaitFrames(int n);
// Returns once ready(argument) holds: exactly `while (!ready(argument))
// WaitFrames(1);`, the condition tested now and then at the task's turn in
// each pass, but without resuming the task until it holds.
void WaitUntil(WaitCondition ready, std::uintptr_t argument);
// WaitFrames(n), then WaitUntil, as one wait: `WaitFrames(n); while
// (!ready(argument)) WaitFrames(1);`.
// Answers the passes it lasted (0 when it returned at once). While it sleeps,
// `ready` may ask PassesWaited: a wait that also ends after a number of
// passes that can change while it sleeps.
int WaitFramesThenUntil(int n, WaitCondition ready, std::uintptr_t argument);
// WaitUntil for at most `frames` passes: `for (int i = 0; i < frames &&
// !ready(argument); ++i) WaitFrames(1);`. Returns whether ready(argument)
// holds on return.
bool WaitUntilWithin(int frames, WaitCondition ready, std::uintptr_t argument);

// In a WaitCondition under test: the passes its wait has counted, this one
// included. Elsewhere 0.
int PassesWaited();

// The common conditions: a test without argument (`WaitUntil<IsIdle>()` for
// `while (!IsIdle()) WaitFrames(1);`), and a flag another task sets or
// clears (`WaitUntilSet(request.done)` for `while (request.done == 0)
// WaitFrames(1);`).
template <auto Test>
bool Holds(std::uintptr_t) {
  return Test() != 0;
}
template <typename Flag>
bool FlagIsSet(std::uintptr_t flag) {
  return *reinterpret_cast<const Flag*>(flag) != 0;
}
template <typename Flag>
bool FlagIsClear(std::uintptr_t flag) {
  return *reinterpret_cast<const Flag*>(flag) == 0;
}

template <auto Test>
void WaitUntil() {
  WaitUntil(Holds<Test>, 0);
}
template <typename Flag>
void WaitUntilSet(const Flag& flag) {
  WaitUntil(FlagIsSet<Flag>, reinterpret_cast<std::uintptr_t>(&flag));
}
template <typename Flag>
void WaitUntilClear(const Flag& flag) {
  WaitUntil(FlagIsClear<Flag>, reinterpret_cast<std::uintptr_t>(&flag));
}
// `for (int i = 0; i < frames && flag == 0; ++i) WaitFrames(1);`
template <typename Flag>
bool WaitUntilSetWithin(int frames, const Flag& flag) {
  return WaitUntilWithin(frames, FlagIsSet<Flag>, reinterpret_cast<std::uintptr_t>(&flag));
}
// One pass over all tasks; called once a frame by the scene dispatcher.
void RunTasks();
void ResetTaskScheduler();
// Ends every task, the last started first: each is resumed once with a cancel
// mark, its wait throws an exception that only the task's own trampoline
// catches, so the destructors of the body's locals run on its stack; then its
// completion runs once and the task is freed. A task killed before it first
// ran never enters its body. Called by a task, it ends every other task and
// then the caller. The order keeps every waiting task alive until the tasks
// it started have ended: their completions may write into its stack.
void KillAllTasks();
// The empty completion.
void NoCompletion(std::uintptr_t argument);

// A task's body, step, completion or release that throws ends that piece of
// the task: no exception may cross a task switch. What it threw is reported
// (the report must not throw). The default report writes one line on
// standard error, WriteTaskFault; the test programs fail the test in which
// one is reported.
struct TaskFault {
  int slot = -1;                // the task's slot
  const char* part = "";        // "body", "step", "completion" or "release"
  std::uintptr_t function = 0;  // the address of the function that threw
  const char* what = "";        // its what() for a std::exception
};
using TaskFaultReport = void (*)(const TaskFault& fault);
// Installs a report (null: the default); answers the one it replaces.
TaskFaultReport SetTaskFaultReport(TaskFaultReport report);
void WriteTaskFault(const TaskFault& fault);

// Introspection for the engine and tests.
int TaskCount();
// Slot number of the running task, -1 in the main context.
int CurrentTaskSlot();
bool InTask();
// A step task's step or completion is running.
bool InStep();
