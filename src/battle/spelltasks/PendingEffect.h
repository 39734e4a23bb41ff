#pragma once
// The record an action handler starts one effect task with, per target:
// five words, the last the done flag the task sets when it has finished.
// The restore and damage tasks read the amount, the HP-or-MP flag and the
// target; every other task reads the source kind, the target and the actor
// and looks the action up afresh.

#include <cstdint>

#include "engine/common/TaskScheduler.h"

struct PendingEffect {
  std::int32_t value = 0;   // amount, or the source kind
  std::int32_t flag = 0;    // 1 hit points, 0 magic points
  std::int32_t third = 0;   // the target of the other tasks
  std::int32_t fourth = 0;  // the target of restore and damage, else the actor
  std::int32_t done = 0;
};
static_assert(sizeof(PendingEffect) == 20);

// At most one record per slot 0-9 is live at once.
inline constexpr int MaxPendingEffects = 10;

// Starts the body as a task on the record. Outside a task, or when no task
// slot is free, the body runs to its end at once.
void StartPendingEffect(TaskBody body, PendingEffect* record);
// Waits frame by frame until every record's done flag is set.
void WaitPendingEffects(PendingEffect* records, int count);
