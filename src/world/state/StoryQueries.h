#pragma once
// What the model and the toolkit ask of the story and of the running events.
// The layers above answer: the special quests (event/story) and the event
// runtime (event/runtime, event/save) define these functions, so the model
// never includes them.

struct UnitRecord;

// --- the running special quest ---------------------------------------------------------------
// The character the running special quest keeps for itself, or 0xffff.
int SpecialQuestReservedChara();
// 1 while character id is away on the special quest; QuestAllowsContact then
// says whether the quest's state lets letters reach it (the odd stages).
int IsAwayOnQuest(int id);
int QuestAllowsContact(int id);
// Lets the special quest take a quest item back from a character sent away.
void SpecialQuestTakeBackItem(int id);
// Lets the special quest check its quest weapon after weapons were swapped
// (swapped 1) or the swap was undone (0).
void SpecialQuestCheckWeapon(UnitRecord* unit, int swapped);

// --- the running events ----------------------------------------------------------------------
// 1 when an active quest has `chara` in list B (its items are the quest's).
int IsValueHeldByEvent(int chara);
// 1 while an active quest awaits option o (a town, for prices).
int EventWaitsForOption(int option);
// Empties the event layer's parts of a saved game: the event-slot table and
// the special quests' state (the scenario is freed).
void ClearEventSaveParts();
