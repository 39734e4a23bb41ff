#pragma once
// What the camp uses of the field, the events and its own screens that are
// not built yet. Each stand-in answers "not taken", "idle" or "no effect";
// the answers below let tests walk every path through them.

#include <cstdint>
#include <functional>

struct ScreenTaskBlock;

// The night at camp is offered to the quests: PostTrigger105
// (event/runtime/EventTriggers.h).
// Letters of absent companions: CheckAwayMail (town/letters/AwayLetters.h).

// A seam for the camp's tests: with standIns set, the camp's tactics,
// settings and travel-record entries and the map screen it opens after a
// warp start a stand-in task that runs
// onScreen and ends at once, so a test can make a sub-screen leave any
// result behind. 1 when the task started.
enum class CampStandIn { Tactics, Settings, TravelRecord, Map };
int StartStandInScreen(CampStandIn which, ScreenTaskBlock* block);

struct CampServiceAnswers {
  // Counts of the calls.
  int standIns = 0;
  // Runs inside each stand-in screen's task before it ends.
  std::function<void(CampStandIn, ScreenTaskBlock*)> onScreen;
  // A stand-in whose task refuses to start.
  int refuseStart = 0;
};
extern CampServiceAnswers g_CampServiceAnswers;

// The special quest's view of armament slots 0, 2 and 4: an item entered or
// left one of them (no quest is running yet: nothing happens).
void QuestItemHook(int partySlot, std::int32_t serial);
void QuestItemUnequipHook(int partySlot, std::int32_t serial);

// A letter was read: LetterReadHooks (event/runtime/LetterReadHooks.h).
// The members' reactions to a member joining or leaving: world/state/MemberReactions.h.
