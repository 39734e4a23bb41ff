#pragma once
// What the field uses of the town facilities (town/) before they are built.
// Each facility starter ends at once.

#include <cstdint>

struct FacilityBlock {
  std::int32_t code;     // FacilityCode
  std::int32_t running;
};
void StartFacility(FacilityBlock* block);
// Whether the current town's general store (kind 4 or 8) is open: 1 open.
int StoreOpenState(int kind);
// The tavern's state: 1 open, 0 closed for good, other values closed now.
int TavernOpenState();

struct TownHookAnswers {
  int storeState = 1;
  int tavernState = 1;
  int facilitiesStarted = 0;
  int lastFacility = 0;
};
extern TownHookAnswers g_TownHookAnswers;
