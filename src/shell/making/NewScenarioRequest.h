#pragma once
// The new-scenario hand-off: a menu task raises the request word, and the
// main context makes the scenario and acknowledges it.

#include <cstdint>

struct NewScenarioRequestWords {
  std::int32_t request;
  std::int32_t acknowledge;
  std::int32_t result;  // what StartNewGame answered: 0 when the slot's prologue could not be stored
};
extern NewScenarioRequestWords NewScenarioRequest;
// Puts the party of a scenario just made on the world map at its start
// position, in play (orv-scenario --save-slot does the same).
void PlacePartyAtScenarioStart();
// Serves a raised request (the scene dispatcher calls it every pass).
void ServeNewScenarioRequest();
