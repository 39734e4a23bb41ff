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
