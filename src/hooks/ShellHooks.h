#pragma once
// What the program uses of the title, scenarios, saves and records (shell/)
// before they are built. Each stands in so the program starts, runs its
// frame loop and shuts down in the right order, until the shell takes the
// name over.

#include <cstdint>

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

// The option bits of the running scenario's slot (bit value 4 doubles the
// experience and gold the party receives, 8 gives the exploration scrolls);
// until the slots exist, what the last SetScenarioSlotOptions stored (0).
inline constexpr int SlotOptionDoubleRewards = 4;
inline constexpr int SlotOptionExplorationScrolls = 8;
int ScenarioSlotOptions();
void SetScenarioSlotOptions(int bits);

// Marks a character as seen in the character book.
void MarkCharacterSeen(int templateNumber, int bookEntry);
