#pragma once
// What other layers use of the quests and the story (event/) before they
// are built. Each stands in as a hook until the event layer takes the name
// over; the event layer's new-game steps stand in EventHooks.cpp.

#include <cstdint>

// Built already: the slot tasks, the triggers and the role queries.
#include "event/runtime/EventTriggers.h"
#include "event/runtime/RoleQueries.h"
#include "event/screens/Notices.h"
#include "event/slots/EventSlotTask.h"

struct UnitRecord;

// The special quests' services (built in event/story).
// The character the running special quest keeps for itself, or 0xffff.
int SpecialQuestReservedChara();
// Lets the special quest take a quest item back from a character sent away.
void SpecialQuestTakeBackItem(int id);
// Lets the special quest check its quest weapon after weapons were swapped
// (swapped 1) or the swap was undone (0).
void SpecialQuestCheckWeapon(UnitRecord* unit, int swapped);
// 1 while character id is away on the special quest; QuestAllowsContact then
// says whether the quest's state lets letters reach it.
int IsAwayOnQuest(int id);
int QuestAllowsContact(int id);

// The story scenes below are built in event/story (StoryEvents.h).
// A story scene the field starts and waits for: it runs while state is not 0
// (the scenes set further states on their way, see each).
struct StoryTaskBlock {
  std::int32_t state;
  std::int32_t value;
};

// The castle audience at the gate: state 3 shows the view, 4 hides it, 0
// ends; value 1 when the party is let in.
void StartCastleAudience(StoryTaskBlock* block);
// The riddle statue before dungeon 7 (state 2 or 0, then 0).
void StartRiddleStatue(StoryTaskBlock* block);
// The sealed stone before dungeon 7, and the grail placed on it.
void StartSealedStone(StoryTaskBlock* block);
void StartGrailPlaced(StoryTaskBlock* block);
// The ferry: state 2 when the view goes, 0 when the crossing is done.
void StartFerry(StoryTaskBlock* block);
// The story-watch task; it ends once *stop is not 0.
void StartStoryWatchTask(std::int32_t* stop);

struct EventHookAnswers {
};
extern EventHookAnswers g_EventHookAnswers;

// The letters learn of a new quest: MarkNewQuestForLetters
// (town/letters/AwayLetters.h).

// The quest markers of the field view; each answers 1 with the cell and the
// figure to show while its marker is shown (the stand-ins never show one).
// The other-world return marker: the sage on the return cell while he waits
// in the return town (built in event/story, TripScenes.cpp).
int OtherWorldReturnDue(int* x, int* y, const UnitRecord** figure);
// The quest return point: the recorded return point while the special quest
// wants it shown (built in event/story, SageQuests.cpp).
int QuestReturnPointShown(int* x, int* y, const UnitRecord** figure);
// The special quest's town marker: the sage's cell in the first town while
// his offer may come (built in event/story).
int SpecialQuestTownMarker(int* x, int* y, const UnitRecord** figure);
