#include "world/state/ScenarioHeap.h"

#include "hooks/SavePartHooks.h"
#include "world/items/ItemContainers.h"
#include "world/records/ScenarioHeader.h"

void FreeScenarioHeap() {
  FreeItems();
  FreeScenarioSites();
  ClearSavePartStandIns();
}
