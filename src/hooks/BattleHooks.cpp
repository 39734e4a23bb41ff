// Stand-ins for the battle side: no map notes.

#include "hooks/BattleHooks.h"
#include "world/gen/NewGameSteps.h"

void ClearMapNotes() {}
void ResetMapNotesStep(int) {}
