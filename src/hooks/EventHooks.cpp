// Stand-ins for the quests and the story: nothing runs, nobody is kept.

#include "hooks/EventHooks.h"
#include "world/gen/NewGameSteps.h"


void SetupSummoningUnitStep(int) {}
void ChooseReturnTownStep(int) {}

EventHookAnswers g_EventHookAnswers;


int OtherWorldReturnDue(int*, int*, const UnitRecord**) { return 0; }
int QuestReturnPointShown(int*, int*, const UnitRecord**) { return 0; }
