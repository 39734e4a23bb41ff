#pragma once
// Services of the subsystems that are not built yet. Each stands in as a hook
// that does nothing and succeeds, so the program starts, runs its frame loop
// and shuts down in the right order. As a subsystem lands, its functions move
// out of here into their own layer and the stub in Services.cpp goes away.

#include <cstdint>

#include "engine/display/Display.h"
#include "engine/ime/ImeInput.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/SoundSystem.h"
#include "platform/Platform.h"

// --- Display, sound, input and IME (engine) -------------------------------------

// --- Toolkit ----------------------------------------------------------------------
#include "ui/MouseCursor.h"

// --- World model ------------------------------------------------------------------
#include "shell/GameHeader.h"
#include "world/tables/GameTables.h"
#include "world/state/Party.h"

// --- Field, towns and events ------------------------------------------------------
void StartEventSlotTasks();
void SetHudPanelModeA(int mode);
void SetHudPanelModeB(int mode);
void StartHudPanelTasks();
void StartFieldScene();

// --- Title, scenarios, saves and records ------------------------------------------
void StartPersistentData();
void StopPersistentData();
// The request word raised by a menu task and the acknowledgement the main
// context gives when the scenario has been made.
struct NewScenarioRequestWords {
  std::int32_t request;
  std::int32_t acknowledge;
};
extern NewScenarioRequestWords NewScenarioRequest;
void ServeNewScenarioRequest();
void StartOpeningScene(std::int32_t* running);
void StartMainMenu(std::int32_t* running);
void StartEndingScene(std::int32_t* running);
void StartGameOverScene();
