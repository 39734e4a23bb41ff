#pragma once
// The occurrences: the scenes of the special quests that a step, a battle or
// a map scene can set off, and the special quest's hooks in the battle code.

#include <cstdint>

struct UnitRecord;

// Occurrence numbers: 0 the offer, 1 the sword's companion, 2 the spirits
// (after map scenes), 3 the reaper (after battles), 4 the dragon crown, 5 the
// fairies' departure (after battles, no scene).
inline constexpr int OccurrenceOffer = 0;
inline constexpr int OccurrenceCompanion = 1;
inline constexpr int OccurrenceSpirits = 2;
inline constexpr int OccurrenceReaper = 3;
inline constexpr int OccurrenceDragon = 4;
inline constexpr int OccurrenceDeparture = 5;
inline constexpr std::uint8_t OccurrenceNone = 255;

extern std::uint8_t OccurrenceChoice;
extern std::int32_t OccurrencePending;
// Nothing pending, chosen or noted (a new game, a load).
void ResetOccurrences();

// After a step: occurrences 0, 1 and 4 in this order; the last that fires
// is the choice.
void PollStepOccurrences();
// After every battle: occurrences 3 and 5.
void PollBattleOccurrences();
// After every map scene: occurrence 2.
void PollSceneOccurrences();
int IsOccurrencePending();
// The field's occurrence hook after a step: occurrences 0, 1 and 4 polled
// when the party moved, then the scene of a pending occurrence (also one
// polled after a map scene).
void RunStepOccurrences(int moved);
// Runs the chosen occurrence's scene to its end (the reaper's with the
// battle's (a, unit) when a unit is given) and clears the pending word.
void StartOccurrence(int a, UnitRecord* unit);

// --- The special quest's hooks for the battle code -----------------------
// The member of the slot came back as the undead reaper (template 245).
int IsRevivedMember(int slot);
// The slot's character is the fairy quest's companion while that quest runs.
int IsFairyCompanion(int slot);
// One more battle in which the scythe's bearer was beaten.
void CountQuestBattle();
// Where the fairies' companion was beaten: kept while the fairy quest is at
// its first stage.
void RecordReturnPoint();
// Asks the special quest for the item a defeated enemy of that type leaves;
// 1 when one was noted (its instance waits for the treasure task).
int NoteQuestBattleItem(int foeType);
// The noted item's instance while it waits for the treasure task, else -1.
std::int32_t WaitingQuestBattleItem();
// The noted item's instance for the treasure task (1), or 0 when none waits;
// the item counts as handed out.
int TakeQuestBattleItem(std::int32_t* serial);
// Forgets a noted item (a new battle result begins).
void ClearQuestBattleItem();

// The quest return point of the fairy quest, as RecordReturnPoint stored it.
struct QuestReturnPoint {
  std::int32_t locationKind;
  std::int32_t place;
  std::int32_t floor;
  std::int32_t x, y;
  std::int32_t mark;
};
QuestReturnPoint ReadQuestReturnPoint();
