// Stand-ins for the roster, items, keys and letters: "nothing there".

#include "hooks/WorldHooks.h"
#include "world/gen/NewGameSteps.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

void LetterArrivalsHook(std::uint32_t) {}
void LetterDeliveriesHook(std::uint32_t) {}
WorldHookAnswers g_WorldHookAnswers;
int IsLetterInTransitFrom(int id) { return id >= 0 && id == g_WorldHookAnswers.letterSender ? 1 : 0; }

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
