#pragma once
// What the step checks and the map units call of the quests, the story and
// the camp before those are built. Each stand-in does nothing, or answers
// "nothing happened"; the answers let tests walk the paths through them.

#include <cstdint>

#include "camp/tidy/InventoryTidy.h"

struct EncounterGroup;

// The special and fairy quests' look at a touched unit: 0 nothing, 1 the
// contact is consumed (no battle), 2 the group was refilled (its id set).
int QuestContact(EncounterGroup* group);
// The return from the other world: ReturnFromOtherWorld (UseEffectHooks.h).
// Built in event/story (TripScenes.h): the sage's offer on the return cell.
void OtherWorldReturnCheck();
void QuestReturnCheck();
// Away companions' mail: CheckAwayMail (town/letters/AwayLetters.h).
// The summoning prologue scene; sets the header's prologue flag (built in
// event/story, TripScenes.h).
void RunSummoningPrologue();
int SummoningPrologueShown();
// A story-quest scene waiting at this cell runs first (chests).
void RunQuestRequest();
// The story quests' look at a town found next to the party.
void StoryQuestTownHook(int town);
// The scene before the guarded chest's battle.
void RunGuardedChestScene();
// The tidy prompt over a full bag: the camp's tidying (the question, then the
// tidy screen). The caller sets the phase to 1 and waits until it is 0; a
// prompt that cannot start reads as declined.
void StartTidyPrompt(TidyBlock* block);

struct FieldLifeHookAnswers {
  // 1: the tidy prompt is scripted (tidyDiscards) instead of the camp's.
  int tidyScripted = 0;
  // What the scripted tidy prompt does: 0 declines, 1 throws away the newest item.
  int tidyDiscards = 0;
  // Counts.
  int tidyPrompts = 0;
};
extern FieldLifeHookAnswers g_FieldLifeHookAnswers;
