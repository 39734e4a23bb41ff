#include "world/state/ScenarioHeap.h"

#include "world/items/ItemContainers.h"
#include "world/keys/KeyTable.h"
#include "world/records/ScenarioHeader.h"

void FreeScenarioHeap() {
  FreeKeyTable();
  FreeItems();
  FreeScenarioSites();
}
