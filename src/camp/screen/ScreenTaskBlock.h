#pragma once
// The hand-shake of the camp, its sub-screens and the map screen: the caller
// owns a ScreenTaskBlock, starts the screen's task with EndSubScreen as its
// completion, raises Running and yields until the completion lowers it, then
// reads the results. A screen whose task could not start leaves Running at 0,
// so its caller never waits on it.

#include <cstdint>

#include "engine/common/TaskScheduler.h"

#pragma pack(push, 1)
struct ScreenTaskBlock {
  std::int32_t RemoveTitleOnEnd;  // nonzero: the completion also removes the camp title
  std::int32_t Running;
  std::int32_t Mode;        // in: 1 map screen opened after the camp; out: 1 quit to the title
  std::int32_t ResultCode;  // -1 none, else a field effect id
  std::int32_t ResultArg;   // the user's party slot for 220 and 261
  std::int32_t KeysChoice;  // key number or 1000 + lock number; -1 cancelled or not shown
};
#pragma pack(pop)
static_assert(sizeof(ScreenTaskBlock) == 24);

inline constexpr std::int32_t NoResult = -1;

// Completion of the camp and of every screen started through StartScreenTask.
void EndSubScreen(std::uintptr_t block);
// Starts body(block) with EndSubScreen; on success raises Running, lowers
// RemoveTitleOnEnd and returns 1; else lowers Running and returns 0.
int StartScreenTask(TaskBody body, ScreenTaskBlock* block);
// Yields one frame at a time while Running is nonzero.
void WaitScreen(const ScreenTaskBlock* block);
// A zeroed block whose result words say "none".
ScreenTaskBlock ClearedScreenBlock();
