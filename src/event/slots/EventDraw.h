#pragma once
// Drawing quests into the slots: the order candidates are tried in, the start
// conditions of a quest, the new game's first draws, the start chance and
// the refill when the leader reaches a refill level.

#include <vector>

// Event ranges of the slots: slot 0 draws from [0, 193), slot 1 from
// [193, 264), slot 2 from [264, 300).
inline constexpr int SlotRangeFirst[3] = {0, 193, 264};
inline constexpr int SlotRangeEnd[3] = {193, 264, 300};
inline constexpr int RequestedEventCount = 16;
inline constexpr int RefillLevels[3] = {6, 11, 16};

enum EventStartCondition : int {
  StartAlways = 0,
  StartLevelAtLeast = 1,
  StartLevelAtMost = 2,
  StartGoldAtLeast = 3,
  StartGoldAtMost = 4,
  StartRelationAtLeast = 5,
  StartRelationAtMost = 6,
  StartHoldsWeapon = 7,
  StartHoldsItem = 8,
  StartPartySize = 9,
  StartDaysElapsed = 10,
  StartMemberTemplate = 11,
};
inline constexpr int EventStartConditionCount = 12;

// Level codes (page level short + 1) a new game's first page may have.
bool IsStartModeLevelCode(int levelCode);

// Candidate event numbers in drawing order: requested events not yet used,
// then (unseenFirst) the unseen events of [first, end), then the rest, each
// group in random order.
std::vector<int> DrawEventOrder(bool unseenFirst, int first, int end);
int EventStartConditionMet(int kind, int value);
// Whether an event with pages in the special town (place kinds 5 and 6, town
// 8) may be drawn: 1 when it has none. The deluxe edition asks every such
// page to fit the town's type; the standard edition lets every event pass
// while the scenario has no special town, and else the first such page
// decides.
int EventFitsSpecialTown(int event);
// The event slot `slot` draws next, -1 when none passes. Marks a requested
// event used.
int DrawEventForSlot(int slot, bool startMode);
// The standard edition draws slot 0's quests by up to 300 random picks
// (PickEvent) and the other slots' by a cyclic walk of their range from a
// random start (PickEventInRange, falling back to PickEvent).
inline constexpr int StandardPickDraws = 300;
int PickEvent(bool startMode);
int PickEventInRange(bool startMode, int range);
// Draws and sets up the slot's next event; 1 when one was drawn.
int PickEventForSlot(int slot, bool startMode);
// The new game's table: everything cleared, three first draws in start mode,
// slot 0 to draw once more.
void ResetEventSlots();
// The leader's refill levels: 6, 11 and 16 draw again (once per level).
void RefillEventsAtLevel();
// Gives each waiting slot its chance to begin; 1 when one began.
int RollEventStarts();
// The level of party slot 0, 0 without a leader.
int LeaderLevel();
