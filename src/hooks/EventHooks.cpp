// Stand-ins for the quests and the story: nothing runs, nobody is kept.

#include "hooks/EventHooks.h"
#include "world/gen/NewGameSteps.h"

int SpecialQuestReservedChara() { return 0xffff; }
void SpecialQuestTakeBackItem(int) {}
void SpecialQuestCheckWeapon(UnitRecord*) {}

void SetupSpecialQuestsStep(int) {}
void SetupSummoningUnitStep(int) {}
void ChooseReturnTownStep(int) {}

EventHookAnswers g_EventHookAnswers;
int IsAwayOnQuest(int id) { return id >= 0 && id == g_EventHookAnswers.awayChara ? 1 : 0; }
int QuestAllowsContact(int id) { return IsAwayOnQuest(id) && g_EventHookAnswers.awayContact ? 1 : 0; }

void StartCastleAudience(StoryTaskBlock* block) {
  block->value = g_EventHookAnswers.audienceLetsIn;
  block->state = 0;
}
void StartRiddleStatue(StoryTaskBlock* block) {
  ++g_EventHookAnswers.riddles;
  block->state = 0;
}
void StartSealedStone(StoryTaskBlock* block) {
  ++g_EventHookAnswers.sealedStones;
  block->state = 0;
}
void StartFerry(StoryTaskBlock* block) {
  ++g_EventHookAnswers.ferries;
  block->state = 0;
}
void StartStoryWatchTask(std::int32_t*) {}

int OtherWorldReturnDue(int*, int*, const UnitRecord**) { return 0; }
int QuestReturnPointShown(int*, int*, const UnitRecord**) { return 0; }
int SpecialQuestTownMarker(int*, int*, const UnitRecord**) { return 0; }
