/*
 * Turns a StoryText value into finished text and puts it on the field. A table indexed by the enum
 * picks the composer, which writes into a buffer allocated for that one call; the result is copied
 * into a string, the buffer is freed, and the name markers are expanded in the string. The text
 * then goes out as narration or as a party slot's message, and an empty text shows nothing.
 */
#include "field/story/StoryNarrations.h"

#include <cstring>

#include "field/messages/FieldMessages.h"
#include "ui/SpeechStyle.h"
#include "world/story/StoryComposers.h"
#include "world/story/StoryFiles.h"

namespace {

using Composer = int (*)(char*, std::size_t);
using FlagComposer = int (*)(int, char*, std::size_t);

// Each row sets exactly one of the two pointers. ComposeStoryText tests plain and otherwise calls
// flagged untested, so a row with neither would call through null.
struct Entry {
  Composer plain;
  FlagComposer flagged;
};

// In the order of StoryText.
const Entry kEntries[] = {
    {ComposeQuestText1, nullptr},  {ComposeQuestText2, nullptr},   {nullptr, ComposeQuestText3},
    {ComposeQuestText4, nullptr},  {ComposeQuestText5, nullptr},   {ComposeQuestText6, nullptr},
    {nullptr, ComposeQuestText7},  {nullptr, ComposeQuestText8},   {ComposeQuestText9, nullptr},
    {ComposeQuestText10, nullptr}, {ComposeQuestText11, nullptr},  {ComposeQuestText12, nullptr},
    {RevealElderPrincess, nullptr}, {RevealYoungerPrincess, nullptr}, {AskElderPrincess, nullptr},
    {ElderPrincessAnswers, nullptr}, {SistersReunite, nullptr},    {AskYoungerPrincess, nullptr},
    {YoungerPrincessAnswers, nullptr}, {ElderSisterGreets, nullptr}, {SistersEmbrace, nullptr},
    {PrincessNamesHerself, nullptr}, {SisterNamesHerself, nullptr}, {PrincessesSearched, nullptr},
    {PrincessesSoulsHard, nullptr}, {PrincessCalledYou, nullptr},  {ShadowFromDarkness, nullptr},
    {FightTogether, nullptr},
};
// Catches a missing or extra row only; two swapped rows still compile and show the wrong text.
static_assert(sizeof kEntries / sizeof kEntries[0] == static_cast<std::size_t>(StoryText::Count));

}  // namespace

std::string ComposeStoryText(StoryText text, int flag) {
  const int n = static_cast<int>(text);
  if (n < 0 || n >= static_cast<int>(StoryText::Count)) return std::string();
  char* block = nullptr;
  if (!AllocTextBuffer(&block)) return std::string();
  const Entry& e = kEntries[n];
  if (e.plain != nullptr) e.plain(block, StoryTextBufferSize);
  else e.flagged(flag, block, StoryTextBufferSize);
  // strnlen keeps the copy inside the buffer even if no terminator was written.
  std::string composed(block, strnlen(block, StoryTextBufferSize));
  FreeAndNull(&block);
  ExpandNameMarkers(composed);
  return composed;
}

void ShowStoryText(StoryText text, int flag, int slot) {
  const std::string composed = ComposeStoryText(text, flag);
  if (composed.empty()) return;
  if (slot == NoStorySlot || slot < 0) ShowNarration(composed.c_str());
  else ShowFieldMessage(composed.c_str(), slot, 0);
}
