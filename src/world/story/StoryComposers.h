#pragma once
// The story texts of the story-quest scenes, the audience hall and the
// fixed story events. Each entry makes the fragment buffer, loads its
// story-text file, composes into the caller's text buffer (never past
// `size` bytes) and frees the buffer again; each answers the bytes written.
// The scene fills the remaining markers (★, ● ...) before showing the text.

#include <cstddef>

#include "world/story/StoryFiles.h"

// "Orv1036b": the story-quest texts.
int ComposeQuestText1(char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText2(char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText3(int flag, char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText4(char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText5(char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText6(char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText7(int flag, char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText8(int flag, char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText9(char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText10(char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText11(char* text, std::size_t size = StoryTextBufferSize);
int ComposeQuestText12(char* text, std::size_t size = StoryTextBufferSize);

// "Orv1035b": the audience hall and the story events.
int ComposeAudienceText1(char* text, std::size_t size = StoryTextBufferSize);  // composers 13-17
int ComposeAudienceText2(char* text, std::size_t size = StoryTextBufferSize);  // composer 18
int ComposeAudienceText3(char* text, std::size_t size = StoryTextBufferSize);  // composers 20, 21
int ComposeEventText1(char* text, std::size_t size = StoryTextBufferSize);     // composer 19
int ComposeEventText2(char* text, std::size_t size = StoryTextBufferSize);     // composer 22
int ComposeEventText3(char* text, std::size_t size = StoryTextBufferSize);     // composer 23
int ComposeEventText4(char* text, std::size_t size = StoryTextBufferSize);     // composer 24

// The fairy queen's words, by what she has said before (story flags 40-43,
// which she sets); no story file.
int ComposeFairyQueen(char* text, std::size_t size = StoryTextBufferSize);

// The princesses' dialogue texts, with their name markers replaced
// (◆ ◇ ■ ▼ ▽); ★ and ● are left for the scene.
int RevealElderPrincess(char* text, std::size_t size = StoryTextBufferSize);
int RevealYoungerPrincess(char* text, std::size_t size = StoryTextBufferSize);
int AskElderPrincess(char* text, std::size_t size = StoryTextBufferSize);
int ElderPrincessAnswers(char* text, std::size_t size = StoryTextBufferSize);
int SistersReunite(char* text, std::size_t size = StoryTextBufferSize);
int AskYoungerPrincess(char* text, std::size_t size = StoryTextBufferSize);
int YoungerPrincessAnswers(char* text, std::size_t size = StoryTextBufferSize);
int ElderSisterGreets(char* text, std::size_t size = StoryTextBufferSize);
int SistersEmbrace(char* text, std::size_t size = StoryTextBufferSize);
int PrincessNamesHerself(char* text, std::size_t size = StoryTextBufferSize);
int SisterNamesHerself(char* text, std::size_t size = StoryTextBufferSize);
int PrincessesSearched(char* text, std::size_t size = StoryTextBufferSize);
int PrincessesSoulsHard(char* text, std::size_t size = StoryTextBufferSize);
int PrincessCalledYou(char* text, std::size_t size = StoryTextBufferSize);
int ShadowFromDarkness(char* text, std::size_t size = StoryTextBufferSize);
int FightTogether(char* text, std::size_t size = StoryTextBufferSize);
