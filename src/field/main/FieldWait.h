#pragma once
// Waiting for another task on a word of a block: frame by frame inside a
// task; outside a task (a start that was refused, a test) nothing can change
// the word, so the wait ends at once instead of spinning for ever.

#include "engine/common/TaskScheduler.h"

template <typename Pred>
void WaitWhile(Pred stillWaiting) {
  while (stillWaiting()) {
    if (!InTask()) return;
    WaitFrames(1);
  }
}
