#include "battle/spelltasks/PendingEffect.h"

void StartPendingEffect(TaskBody body, PendingEffect* record) {
  if (record == nullptr) return;
  record->done = 0;
  const auto argument = reinterpret_cast<std::uintptr_t>(record);
  // No frame passes outside a task: the effect plays out in the call.
  if (!InTask() || !StartTask(body, argument)) {
    body(argument);
    record->done = 1;
  }
}

void WaitPendingEffects(PendingEffect* records, int count) {
  for (;;) {
    bool all = true;
    for (int i = 0; i < count; ++i)
      if (records[i].done == 0) all = false;
    if (all || !InTask()) return;
    WaitFrames(1);
  }
}
