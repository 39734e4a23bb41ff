#pragma once
// Runs a piece of story code in a task of its own, frame by frame, tapping
// Enter (or the next key of a list) every few frames while it waits. The
// input rig lives for the run.

#include <deque>
#include <functional>

namespace storytest {

inline constexpr int Enter = 13;
inline constexpr int Key1 = '1';
inline constexpr int Key2 = '2';

// False when it did not end within the frame limit (the task is then ended).
bool RunInTask(std::function<void()> body, std::deque<int> keys = {}, int limit = 4000);

}  // namespace storytest
