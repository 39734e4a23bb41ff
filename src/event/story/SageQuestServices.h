#pragma once
// What the field, the battle, the camp and the towns ask of the special
// quests (event/story): their markers, their battle services, their quest
// weapons and items, their letters and their occurrences.

#include <cstdint>
#include "world/state/StoryQueries.h"

struct EncounterGroup;
struct UnitRecord;

// --- the running quest ---------------------------------------------------------------------
// The special quest's answer to a letter sent to a companion away on it.
void QuestLetterHook(int id);

// --- quest weapons and items ---------------------------------------------------------------
// The special quest's view of armament slots 0, 2 and 4: an item entered or
// left one of them.
void QuestItemHook(int partySlot, std::int32_t serial);
void QuestItemUnequipHook(int partySlot, std::int32_t serial);
// The special quest's item that a defeated enemy of that type leaves (item
// number, 0 none), and the word that it was handed out.
int QuestItemOfFoe(int foeType);
void QuestItemHandedOut(int number);

// --- the battle ----------------------------------------------------------------------------
void RestoreRevivedMember(int cell, UnitRecord* unit);
int IsQuestMember(int partySlot);
// One more call of spirit creature 20-23 by the battle's summoning.
inline constexpr int FirstSpiritCreature = 20;
inline constexpr int LastSpiritCreature = 23;
void CountSpiritCall(int creature);

// --- the field -----------------------------------------------------------------------------
// The special and fairy quests' look at a touched unit: 0 nothing, 1 the
// contact is consumed (no battle), 2 the group was refilled (its id set).
int QuestContact(EncounterGroup* group);
// The fairies' return point: the scene when the party stands on it.
void QuestReturnCheck();
// The quest markers of the field view; each answers 1 with the cell and the
// figure to show while its marker is shown.
// The quest return point: the recorded return point while the special quest
// wants it shown.
int QuestReturnPointShown(int* x, int* y, const UnitRecord** figure);
// The sage's cell in the first town while his offer may come.
int SpecialQuestTownMarker(int* x, int* y, const UnitRecord** figure);

// Whether occurrence n fires now, and its scene, run while the block's
// running word is not 0.
struct OccurrenceSceneBlock {
  std::int32_t running;
  std::int32_t a;
  UnitRecord* unit;
};
int OccurrenceFires(int n);
void StartOccurrenceScene(int n, OccurrenceSceneBlock* block);
