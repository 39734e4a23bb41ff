#pragma once
// What the town frame (town/frame) and the field use of the facilities that
// are not built yet. Each facility's task body is a stand-in that ends at
// once; the open-state questions answer from g_TownHookAnswers.

#include <cstdint>

// Whether the current town's general store (kind 4 or 8) is open: 1 open.
int StoreOpenState(int kind);

// The facilities' task bodies (argument: the FacilityBlock).
void InnTask(std::uintptr_t block);
void GeneralStoreTask(std::uintptr_t block);
void ClosedStoreTask(std::uintptr_t block);
void MagicHouseTask(std::uintptr_t block);
void TempleTask(std::uintptr_t block);

struct TownHookAnswers {
  int storeState = 1;
  int standInsRun = 0;   // stand-in facility bodies that ran
  int lastStandIn = 0;   // the CurrentFacilityCode the last one saw
};
extern TownHookAnswers g_TownHookAnswers;
