// Stand-ins for the roster, items, keys and letters: "nothing there".

#include "hooks/WorldHooks.h"
#include "world/gen/NewGameSteps.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"


void ResetKeyTableStep(int) {}
// Until the roster is built the step only makes the empty character table
// and the two bitsets that the roster owns, so the later steps have them.
void SetupRosterStep(int difficulty) {
  AllocCharaTable();
  AllocEventBits();
  AllocMetBits(difficulty);
}
void PlaceKeysStep(int) {}
void DistributeItemsStep(int) {}
