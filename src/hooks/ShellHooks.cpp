// Stand-ins for the title, scenarios, saves and records.

#include "hooks/ShellHooks.h"

#include "engine/program/SceneWords.h"
#include "engine/common/TaskScheduler.h"

namespace {
void ClearRunningWord(std::uintptr_t running) { *reinterpret_cast<std::int32_t*>(running) = 0; }

void EndingStandIn(std::uintptr_t) { NextScene = SceneMainMenu; }
}  // namespace

void StartEndingScene(std::int32_t* running) {
  StartTask(EndingStandIn, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running));
}


