#pragma once
// What the town frame (town/frame) and the field use of the facilities that
// are not built yet. Each facility's task body is a stand-in that ends at
// once; the open-state questions answer from g_TownHookAnswers.

#include <cstdint>

#include "town/store/StoreTask.h"  // the general store (built)

// The facilities' task bodies (argument: the FacilityBlock).
void AudienceHallTask(std::uintptr_t block);
void InnTask(std::uintptr_t block);
void MagicHouseTask(std::uintptr_t block);
void TempleTask(std::uintptr_t block);

// The tavern's information: a rumour is told (stand-in: nothing).
void TellRumour();

struct TownHookAnswers {
  int standInsRun = 0;   // stand-in facility bodies that ran
  int lastStandIn = 0;   // the CurrentFacilityCode the last one saw
  int rumours = 0;
};
extern TownHookAnswers g_TownHookAnswers;
