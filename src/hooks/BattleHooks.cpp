// Stand-ins for the battle side: the map notes are a plain list.

#include "hooks/BattleHooks.h"
#include "world/gen/NewGameSteps.h"

MapNoteList g_MapNotes;

void ClearMapNotes() { g_MapNotes = MapNoteList{}; }
void ResetMapNotesStep(int) { ClearMapNotes(); }
