#pragma once
// What the battle uses of its presentation and of the services around it
// that are not built yet: sprites, poses, effects and sound cues, party
// remarks and advice, the magic of units acting on their own, and the story
// and quest services of the field. Each stand-in does the least that keeps a
// battle correct and takes no frames, so a whole battle runs headless with
// every unit acting on its own. The layers that build them take the names
// over.

#include <cstdint>

// ReturnFromOtherWorld is declared with the use effects' hooks.
#include "hooks/UseEffectHooks.h"
// The special quests' battle services (revived member, battle counter,
// return point, occurrence polling) are the field's.
#include "field/occurrence/Occurrences.h"
#include "field/life/CompanionJoin.h"

struct UnitRecord;

// --- the field's pictures and effects ------------------------------------------------------
void StopEffectAnimations();
void RestoreEffectSprites();
void HideEffectSprites();
// Shows a damage or recovery number on unit k; the number's task drops the
// unit's order one time in five (rand % 100 < 20) when it is done.
void ShowBattleNumber(int k, int value);

// --- remarks and advice --------------------------------------------------------------------
// A member standing in front of the leader remarks on it.
inline constexpr int RemarkKindStandsInFront = 8;
void PartyRemark(int kind, int speaker, int about);

// --- story and quests of the field -------------------------------------------------------------
// The story scene before the battles of kinds 10 (which 1) and 16 (which 2).
void RunBattleStoryScene(int which);
// A met character joins: AddJoiningCharacter (field/life/CompanionJoin.h).
// The trip to the other world (built in event/story, TripScenes.cpp).
int OtherWorldTripState();
inline constexpr int OnOtherWorldTrip = 4;
// The running special quest (0 none) and its battle services.
int ActiveSpecialQuest();
void RestoreRevivedMember(int cell, UnitRecord* unit);
int IsQuestMember(int partySlot);
// The field's display state after a scene.
void ResetFieldDisplay();
