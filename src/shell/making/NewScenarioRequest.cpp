// The main context's side of the new-scenario hand-off.

#include "shell/making/NewScenarioRequest.h"

#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/save/ScenarioSlots.h"
#include "world/gen/NewGame.h"
#include "world/state/ScenarioFlags.h"

NewScenarioRequestWords NewScenarioRequest{};

void PlacePartyAtScenarioStart() {
  CurrentScene = ScenePlay;
  LocationKind = LocationWorldMap;
  ClearPartyPositionWords();
  g_SceneBlock.worldX = g_GameHeader.startPosition[0];
  g_SceneBlock.worldY = g_GameHeader.startPosition[1];
  g_SceneBlock.worldFacing = g_GameHeader.startPosition[2];
}

void ServeNewScenarioRequest() {
  if (NewScenarioRequest.request == 0) return;
  // The header holds the code WriteScenarioSlot put there.
  RollScenarioDice();
  // The difficulty is the chosen slot's; a run without a slot (orv-run
  // --new-game) has set the scenario's own.
  int difficulty = IsSummarySlot(ChosenSlot) ? g_ScenarioSlots[ChosenSlot].difficulty : 0;
  if (difficulty < 1 || difficulty > 3) difficulty = ScenarioDifficulty();
  NewScenarioRequest.result = StartNewGame(difficulty);
  PlacePartyAtScenarioStart();
  NewScenarioRequest.request = 0;
  NewScenarioRequest.acknowledge = 1;
}
