// Stand-ins for the roster, items, keys and letters: "nothing there".

#include "hooks/WorldHooks.h"
#include "world/gen/NewGameSteps.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

void ResetKeyTableStep(int) {}
void PlaceKeysStep(int) {}
void DistributeItemsStep(int) {}
