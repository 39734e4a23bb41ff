/*
 * Releases a scenario's keys, items, letters and sites, then has the event layer empty its saved
 * parts.
 */
#include "world/state/ScenarioHeap.h"

#include "event/save/EventSlotImage.h"
#include "world/items/ItemContainers.h"
#include "world/keys/KeyTable.h"
#include "world/letters/Letters.h"
#include "world/records/ScenarioHeader.h"

void FreeScenarioHeap() {
  FreeKeyTable();
  FreeItems();
  ResetLetters();
  FreeScenarioSites();
  ClearEventSaveParts();
}
