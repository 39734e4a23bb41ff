// The new-game steps of parts not built yet: each does nothing and draws
// nothing until its part replaces it.

#include "hooks/WorldHooks.h"
#include "world/tables/CharaTable.h"
#include "world/state/ScenarioFlags.h"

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
void ResetEventSlotsStep(int) {}
void SetupSpecialQuestsStep(int) {}
void ResetMapNotesStep(int) {}
void SetupSummoningUnitStep(int) {}
void ChooseReturnTownStep(int) {}
void DeleteCheckpointSaveStep(int) {}
