// Stand-ins for the quests and the story: nothing runs, nobody is kept.

#include "hooks/EventHooks.h"
#include "world/gen/NewGameSteps.h"

void StartEventSlotTasks() {}
int SpecialQuestReservedChara() { return 0xffff; }
void SpecialQuestTakeBackItem(int) {}
void SpecialQuestCheckWeapon(UnitRecord*) {}

void ResetEventSlotsStep(int) {}
void SetupSpecialQuestsStep(int) {}
void SetupSummoningUnitStep(int) {}
void ChooseReturnTownStep(int) {}
