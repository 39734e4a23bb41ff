// Cost of one frame's task pass with many waiting tasks.
#include <benchmark/benchmark.h>

#include "engine/common/TaskScheduler.h"

namespace {

void Waiter(std::uintptr_t) {
  for (;;) WaitFrames(1);
}

void BM_TaskPass(benchmark::State& state) {
  ResetTaskScheduler();
  for (int i = 0; i < state.range(0); ++i) StartTask(Waiter, 0);
  for (auto _ : state) RunTasks();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  KillAllTasks();
}
BENCHMARK(BM_TaskPass)->Arg(8)->Arg(64);

}  // namespace
