// Stand-ins for the title, scenarios, saves and records.

#include "hooks/ShellHooks.h"

#include <cstring>
#include <string_view>

#include "engine/program/SceneWords.h"
#include "ui/common/Cp932Text.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "shell/GameHeader.h"
#include "world/gen/NewGame.h"
#include "world/state/ScenarioFlags.h"

NewScenarioRequestWords NewScenarioRequest{};

namespace {
const char* const kStandInHeroName = "アレン";
char g_slotHeroName[19] = {};
std::int32_t g_slotOptions = 0;
}  // namespace

const char* ScenarioSlotHeroName() { return g_slotHeroName[0] != '\0' ? g_slotHeroName : kStandInHeroName; }
std::int32_t ScenarioSlotOptions() { return g_slotOptions; }

void SetScenarioSlotStandIn(const char* heroName, std::int32_t options) {
  std::memset(g_slotHeroName, 0, sizeof g_slotHeroName);
  if (heroName != nullptr) {
    // Cut to 18 bytes on a character boundary.
    const std::string_view text(heroName);
    std::size_t n = 0;
    while (n < text.size()) {
      const std::size_t len = Cp932CharLength(text, n);
      if (n + len > sizeof g_slotHeroName - 1) break;
      n += len;
    }
    std::memcpy(g_slotHeroName, text.data(), n);
  }
  g_slotOptions = options;
}

void ServeNewScenarioRequest() {
  if (NewScenarioRequest.request == 0) return;
  // The header holds the code the scenario menu wrote; the difficulty is
  // the running scenario's until the scenario slots exist.
  RollScenarioDice();
  NewScenarioRequest.result = StartNewGame(ScenarioDifficulty());
  CurrentScene = ScenePlay;
  LocationKind = LocationWorldMap;
  NewScenarioRequest.request = 0;
  NewScenarioRequest.acknowledge = 1;
}

namespace {
void ClearRunningWord(std::uintptr_t running) { *reinterpret_cast<std::int32_t*>(running) = 0; }

// Until the opening movie exists the opening ends at once.
void OpeningStandIn(std::uintptr_t) { NextScene = SceneMainMenu; }

// Until the main menu exists it waits for Esc (pressed: let go) and then quits.
void MainMenuStandIn(std::uintptr_t) {
  while (!KeyTriggered(27)) WaitFrames(1);
  NextScene = SceneQuit;
}

void EndingStandIn(std::uintptr_t) { NextScene = SceneMainMenu; }
}  // namespace

void StartOpeningScene(std::int32_t* running) {
  StartTask(OpeningStandIn, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running));
}

void StartMainMenu(std::int32_t* running) {
  StartTask(MainMenuStandIn, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running));
}

void StartEndingScene(std::int32_t* running) {
  StartTask(EndingStandIn, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(running));
}

void StartGameOverScene() { StartTask(EndingStandIn, 0); }
