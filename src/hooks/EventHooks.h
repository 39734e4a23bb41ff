#pragma once
// What other layers use of the quests and the story (event/) before they
// are built. Each stands in as a hook until the event layer takes the name
// over; the event layer's new-game steps stand in EventHooks.cpp.

struct UnitRecord;

void StartEventSlotTasks();
// The character the running special quest keeps for itself, or 0xffff.
int SpecialQuestReservedChara();
// Lets the special quest take a quest item back from a character sent away.
void SpecialQuestTakeBackItem(int id);
// Lets the special quest check its quest weapon after weapons were swapped.
void SpecialQuestCheckWeapon(UnitRecord* unit);

// 1 while an active quest waits for the option of town `town` (prices of that
// town's shops are doubled meanwhile).
int EventWaitsForOption(int town);
// 1 while character id is away on the special quest; QuestAllowsContact then
// says whether the quest's state lets letters reach it.
int IsAwayOnQuest(int id);
int QuestAllowsContact(int id);

// What the stand-ins above answer until the event layer lands (tests set it):
// the town whose option a quest waits for (-1 none), the character away on
// the special quest (-1 none) and whether its quest allows contact.
struct EventHookAnswers {
  int optionTown = -1;
  int awayChara = -1;
  int awayContact = 0;
  int heldChara = -1;  // held by an active quest
};
extern EventHookAnswers g_EventHookAnswers;

// 1 while an active quest holds character id for itself (it cannot be
// chosen for an item or an action).
int IsCharaHeldByEvent(int id);
