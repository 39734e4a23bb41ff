/*
 * Gives back scenario heap data by passing the call to ResetLetters.
 */
#include "world/gen/ScenarioHeap.h"

#include "world/letters/Letters.h"

void FreeScenarioHeapHook() {
  ResetLetters();
}
