// The camp's tidy and dismissal screens as the tests link them: the camp's
// own screens, or the scripted answers.

#include "support/fakes/ScriptScreensFake.h"

#include "world/items/ItemContainers.h"
#include "world/state/Party.h"

// Counts the calls to the tidy screen, tidy prompt and dismissal, then answers from the script or
// passes them on to the camp. The prompt has its own switch, tidyScripted; the rest follow
// scripted. Scripted answers are complete when the start returns.
ScriptServiceAnswers g_ScriptServiceAnswers;
FieldLifeHookAnswers g_FieldLifeHookAnswers;

namespace {

// Stops at one below capacity, leaving room for one more item; a bag already that low loses
// nothing.
void ScriptedTidyScreen() {
  // The player throws away the newest belongings until the party may go on.
  while (g_ItemContainers.partyItems.Count() > PartyItemCapacity - 1)
    RemovePartyItem(g_ItemContainers.partyItems.serials.back());
}

void ScriptedDismissal(DismissBlock* block) {
  block->Running = 0;
  block->Result = 0;
  // With dismissCancels 2, two calls end with Result 0 and the third acts on dismissSlot.
  if (g_ScriptServiceAnswers.dismissCancels > 0) {
    --g_ScriptServiceAnswers.dismissCancels;
    return;
  }
  const int slot = g_ScriptServiceAnswers.dismissSlot;
  // Slot 0 is refused like -1: both give NoPartySlot and leave Result 0.
  const int id = slot >= 1 && slot < PartySlotCount ? PartyMember(slot) : NoPartySlot;
  if (id == NoPartySlot) return;
  PartyRemove(slot);
  CompactPartySlots();
  block->Result = 1;
  // Both words were taken before the removal, so they tell where the member stood before
  // compaction.
  block->Words[0] = id;
  block->Words[1] = slot;
}

void ScriptedTidyPrompt(TidyBlock* block) {
  if (g_FieldLifeHookAnswers.tidyDiscards) {
    auto& items = g_ItemContainers.partyItems.serials;
    if (!items.empty()) items.pop_back();
    // Counts as accepted even when the bag was empty.
    block->declined = 0;
  } else {
    block->declined = 1;
  }
  block->phase = 0;
}

}  // namespace

int AskTidyBelongings() {
  if (g_ScriptServiceAnswers.scripted) return g_ScriptServiceAnswers.tidyAccepted;
  return camp::AskTidyBelongings();
}

void RunTidyScreen() {
  ++g_ScriptServiceAnswers.tidyScreens;
  if (g_ScriptServiceAnswers.scripted) {
    ScriptedTidyScreen();
    return;
  }
  camp::RunTidyScreen();
}

void StartTidyPrompt(TidyBlock* block) {
  ++g_FieldLifeHookAnswers.tidyPrompts;
  // A null block goes to the camp even when scripted, since the script writes through it.
  if (block != nullptr && g_FieldLifeHookAnswers.tidyScripted) {
    ScriptedTidyPrompt(block);
    return;
  }
  camp::StartTidyPrompt(block);
}

void StartDismissCompanion(DismissBlock* block) {
  ++g_ScriptServiceAnswers.dismissScreens;
  if (block != nullptr && g_ScriptServiceAnswers.scripted) {
    ScriptedDismissal(block);
    return;
  }
  camp::StartScriptDismissal(block);
}
