// Stand-ins for the town facilities: each ends at once.

#include "hooks/TownHooks.h"

TownHookAnswers g_TownHookAnswers;

void StartFacility(FacilityBlock* block) {
  ++g_TownHookAnswers.facilitiesStarted;
  g_TownHookAnswers.lastFacility = block->code;
  block->running = 0;
}
int StoreOpenState(int) { return g_TownHookAnswers.storeState; }
int TavernOpenState() { return g_TownHookAnswers.tavernState; }
