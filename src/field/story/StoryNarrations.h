#pragma once
// The story texts of the rescue and reveal scenes, shown on the field: each
// is composed from the story files with the scenario's names, its name
// markers filled, and shown as narration or as a member's line.

#include <string>

// The texts: the twelve story-quest passages and the princesses' dialogue.
enum class StoryText : int {
  Quest1, Quest2, Quest3, Quest4, Quest5, Quest6, Quest7, Quest8, Quest9, Quest10, Quest11, Quest12,
  RevealElderPrincess, RevealYoungerPrincess, AskElderPrincess, ElderPrincessAnswers, SistersReunite,
  AskYoungerPrincess, YoungerPrincessAnswers, ElderSisterGreets, SistersEmbrace, PrincessNamesHerself,
  SisterNamesHerself, PrincessesSearched, PrincessesSoulsHard, PrincessCalledYou, ShadowFromDarkness,
  FightTogether,
  Count
};

inline constexpr int NoStorySlot = 0xffff;

// The composed text with its name markers filled ("" for a text outside the
// list). flag: the caller's flag of the passages that take one (3, 7, 8).
std::string ComposeStoryText(StoryText text, int flag);
// Shows the text: as narration (waiting until it is closed), or, with a
// party slot, as that member's field message without waiting.
void ShowStoryText(StoryText text, int flag, int slot);
