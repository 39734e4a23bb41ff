#include "world/state/ScenarioHeap.h"

#include "world/items/ItemContainers.h"
#include "world/records/ScenarioHeader.h"

void FreeScenarioHeap() {
  FreeItems();
  FreeScenarioSites();
}
