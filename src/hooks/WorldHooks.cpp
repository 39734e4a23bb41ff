// Stand-ins for the roster, items, keys and letters: "nothing there".

#include "hooks/WorldHooks.h"
#include "world/gen/NewGameSteps.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

void FreeScenarioHeapHook() {}
int FindItemInstance(std::int32_t, std::uint8_t*, std::uint16_t*) { return 0; }
int ItemInstanceExists(int, int) { return 0; }
void ReturnItemToTownStock(std::int32_t) {}
void LetterArrivalsHook(std::uint32_t) {}
void LetterDeliveriesHook(std::uint32_t) {}

void ResetKeyTableStep(int) {}
void ResetItemRegistryStep(int) {}
// Until the roster is built the step only makes the empty character table
// and the two bitsets that the roster owns, so the later steps have them.
void SetupRosterStep(int difficulty) {
  AllocCharaTable();
  AllocEventBits();
  AllocMetBits(difficulty);
}
void PlaceKeysStep(int) {}
void DistributeItemsStep(int) {}
void ComposePrologueStep(int) {}
