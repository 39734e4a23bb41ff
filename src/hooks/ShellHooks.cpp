// Stand-ins for the title, scenarios, saves and records.

#include "hooks/ShellHooks.h"

#include "engine/program/SceneWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "platform/Platform.h"
#include "shell/GameHeader.h"
#include "shell/save/ScenarioSlots.h"
#include "world/gen/NewGame.h"
#include "world/state/ScenarioFlags.h"

NewScenarioRequestWords NewScenarioRequest{};

void ServeNewScenarioRequest() {
  if (NewScenarioRequest.request == 0) return;
  // The header holds the code and the slot the scenario menu wrote; the
  // difficulty is that slot's summary's.
  const int slot = g_GameHeader.slotNumber;
  int difficulty = IsSummarySlot(slot) ? g_ScenarioSlots[slot].difficulty : 0;
  if (difficulty < 1 || difficulty > 3) difficulty = ScenarioDifficulty();
  RollScenarioDice();
  NewScenarioRequest.result = StartNewGame(difficulty);
  CurrentScene = ScenePlay;
  LocationKind = LocationWorldMap;
  g_SceneBlock.worldX = g_GameHeader.startPosition[0];
  g_SceneBlock.worldY = g_GameHeader.startPosition[1];
  g_SceneBlock.worldFacing = g_GameHeader.startPosition[2];
  NewScenarioRequest.request = 0;
  NewScenarioRequest.acknowledge = 1;
}

namespace {
void ClearRunningWord(std::uintptr_t running) { *reinterpret_cast<std::int32_t*>(running) = 0; }

// Until the opening movie exists the opening ends at once.
void OpeningStandIn(std::uintptr_t) { NextScene = SceneMainMenu; }

// A headless run may ask for a new game once: the menu writes its code,
// raises the new-scenario request, waits for the acknowledgement and plays.
bool g_newGameServed = false;

bool StartRequestedNewGame() {
  int code[5] = {};
  int difficulty = 0;
  if (g_newGameServed || !plat::HeadlessNewGame(code, difficulty)) return false;
  g_newGameServed = true;
  for (int i = 0; i < 5; ++i) g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(code[i]);
  SetScenarioDifficulty(difficulty);
  NewScenarioRequest.acknowledge = 0;
  NewScenarioRequest.request = 1;
  while (NewScenarioRequest.acknowledge == 0) WaitFrames(1);
  NextScene = ScenePlay;
  return true;
}

// Until the main menu exists it waits for Esc (pressed: let go) and then quits.
void MainMenuStandIn(std::uintptr_t) {
  if (StartRequestedNewGame()) return;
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
