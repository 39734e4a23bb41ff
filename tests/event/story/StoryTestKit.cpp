/*
 * Drives story code to its end under the task scheduler: RunInTask starts the body as a task, then
 * polls keys and runs the tasks in turn until the body has returned or the limit is reached.
 */
#include "event/story/StoryTestKit.h"

#include <cstdint>
#include <utility>

#include "engine/common/TaskScheduler.h"
#include "support/MenuTestKit.h"

namespace storytest {

namespace {
struct TaskBox {
  std::function<void()> body;
  bool done = false;
};
}  // namespace

bool RunInTask(std::function<void()> body, std::deque<int> keys, int limit) {
  menutest::MenuInputRig rig(1);
  TaskBox box{std::move(body)};
  StartTask(
      [](std::uintptr_t a) {
        auto* b = reinterpret_cast<TaskBox*>(a);
        b->body();
        b->done = true;
      },
      reinterpret_cast<std::uintptr_t>(&box));
  for (int frame = 0; frame < limit && !box.done; ++frame) {
    if (frame % 4 == 3) {
      int vk = Enter;
      if (!keys.empty()) {
        vk = keys.front();
        keys.pop_front();
      }
      rig.Poll({menutest::KeyDown(vk)});
      RunTasks();
      rig.Poll({menutest::KeyUp(vk)});
      RunTasks();
    } else {
      rig.Poll({});
      RunTasks();
    }
  }
  // The task points at box on this function's stack, so it must not outlive the call.
  if (!box.done) KillAllTasks();
  return box.done;
}

}  // namespace storytest
