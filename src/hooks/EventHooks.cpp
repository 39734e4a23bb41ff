// Stand-ins for the quests and the story: nothing runs, nobody is kept.

#include "hooks/EventHooks.h"
#include "world/gen/NewGameSteps.h"

void StartEventSlotTasks() {}
int SpecialQuestReservedChara() { return 0xffff; }
void SpecialQuestTakeBackItem(int) {}
void SpecialQuestCheckWeapon(UnitRecord*) {}

void SetupSpecialQuestsStep(int) {}
void SetupSummoningUnitStep(int) {}
void ChooseReturnTownStep(int) {}

EventHookAnswers g_EventHookAnswers;
int EventWaitsForOption(int town) { return town >= 0 && town == g_EventHookAnswers.optionTown ? 1 : 0; }
int IsAwayOnQuest(int id) { return id >= 0 && id == g_EventHookAnswers.awayChara ? 1 : 0; }
int QuestAllowsContact(int id) { return IsAwayOnQuest(id) && g_EventHookAnswers.awayContact ? 1 : 0; }
int IsCharaHeldByEvent(int id) { return id >= 0 && id == g_EventHookAnswers.heldChara ? 1 : 0; }
