// Stand-ins for the town facilities: each body ends at once.

#include "hooks/TownHooks.h"

#include "town/frame/FacilityStart.h"

TownHookAnswers g_TownHookAnswers;

namespace {
void StandIn() {
  SubScreenState = 0;
  ++g_TownHookAnswers.standInsRun;
  g_TownHookAnswers.lastStandIn = CurrentFacilityCode;
}
}  // namespace

void WriteCompanionLetter(int, int) { ++g_TownHookAnswers.companionLetters; }

void TempleTask(std::uintptr_t) { StandIn(); }
