#pragma once
// What the program uses of the title, scenarios, saves and records (shell/)
// before they are built. Each stands in so the program starts, runs its
// frame loop and shuts down in the right order, until the shell takes the
// name over.

#include <cstdint>

// The request word raised by a menu task and the acknowledgement the main
// context gives when the scenario has been made (shell/making).
struct NewScenarioRequestWords {
  std::int32_t request;
  std::int32_t acknowledge;
  std::int32_t result;  // what StartNewGame answered: 0 when the slot's prologue could not be stored
};
extern NewScenarioRequestWords NewScenarioRequest;
void ServeNewScenarioRequest();

void StartOpeningScene(std::int32_t* running);
// The main menu (shell/title).
void StartMainMenu(std::int32_t* running);

// The new-game introduction (shell/intro): 1 when started (*done is
// cleared at its end), 0 when there is nothing to wait for.
int StartNewGameIntro(std::int32_t* done);
