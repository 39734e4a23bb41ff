#pragma once
// What the program uses of the title, scenarios, saves and records (shell/)
// before they are built. Each stands in so the program starts, runs its
// frame loop and shuts down in the right order, until the shell takes the
// name over.

#include <cstdint>

// The request word raised by a menu task and the acknowledgement the main
// context gives when the scenario has been made.
struct NewScenarioRequestWords {
  std::int32_t request;
  std::int32_t acknowledge;
  std::int32_t result;  // what StartNewGame answered: 0 when the slot's prologue could not be stored
};
extern NewScenarioRequestWords NewScenarioRequest;
void ServeNewScenarioRequest();

// The running scenario's slot (GameHeader slot number) until the save slots
// exist: the hero's name (Shift-JIS, at most 18 bytes) and the option bits
// (4 doubles experience and gold, 8 gives the exploration scrolls). The
// scenario tool and the tests set them; the difficulty stands in
// ScenarioDifficulty.
inline constexpr std::int32_t SlotOptionDoubleRewards = 4;
inline constexpr std::int32_t SlotOptionExplorationScrolls = 8;
const char* ScenarioSlotHeroName();
std::int32_t ScenarioSlotOptions();
// A null name keeps the stand-in's own hero name.
void SetScenarioSlotStandIn(const char* heroName, std::int32_t options);
void StartOpeningScene(std::int32_t* running);
void StartMainMenu(std::int32_t* running);
void StartEndingScene(std::int32_t* running);
void StartGameOverScene();
