// Stand-ins for the title, scenarios, saves and records.

#include "hooks/ShellHooks.h"

#include "engine/program/SceneWords.h"
#include "engine/common/TaskScheduler.h"

namespace {
void ClearRunningWord(std::uintptr_t running) { *reinterpret_cast<std::int32_t*>(running) = 0; }

// Until the opening movie exists the opening ends at once.
void OpeningStandIn(std::uintptr_t) { NextScene = SceneMainMenu; }

void EndingStandIn(std::uintptr_t) { NextScene = SceneMainMenu; }
}  // namespace

void StartOpeningScene(std::int32_t* running) {
  StartTask(OpeningStandIn, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running));
}

void StartEndingScene(std::int32_t* running) {
  StartTask(EndingStandIn, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running));
}

void StartGameOverScene() { StartTask(EndingStandIn, 0); }

int CharacterBook(MenuActionBlock*) { return 0; }
int EventFootprints(MenuActionBlock*) { return 0; }
int StartNewGameIntro(std::int32_t*) { return 0; }
void ImportLegacyScenarios(LegacyCandidate*, int) {}
void HandOverLegacyCompanions(int) {}
