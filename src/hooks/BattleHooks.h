#pragma once
// What the battle uses of the story and quest services of the field: the
// story scenes, the trip, the special quests and a joining character, with
// the field's display state after a scene. The layers that build them take
// the names over.

#include <cstdint>

// ReturnFromOtherWorld is declared with the use effects' hooks.
#include "hooks/UseEffectHooks.h"
// The special quests' battle services (revived member, battle counter,
// return point, occurrence polling) are the field's.
#include "field/occurrence/Occurrences.h"

struct UnitRecord;

// --- story and quests of the field -------------------------------------------------------------
// The story scene before the battles of kinds 10 (which 1) and 16 (which 2).
void RunBattleStoryScene(int which);
void AddJoiningCharacter(int id);
// The trip to the other world (built in event/story, TripScenes.cpp).
int OtherWorldTripState();
inline constexpr int OnOtherWorldTrip = 4;
// The running special quest (0 none) and its battle services.
int ActiveSpecialQuest();
void RestoreRevivedMember(int cell, UnitRecord* unit);
int IsQuestMember(int partySlot);
// The field's display state after a scene.
void ResetFieldDisplay();
