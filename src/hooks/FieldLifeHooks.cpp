// Stand-ins for the quests and the story; the camp's tidying for a full bag.

#include "hooks/FieldLifeHooks.h"

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "shell/GameHeader.h"
#include "world/items/ItemContainers.h"

FieldLifeHookAnswers g_FieldLifeHookAnswers;

void StartTidyPrompt(TidyBlock* block) {
  ++g_FieldLifeHookAnswers.tidyPrompts;
  if (block == nullptr) return;
  if (!g_FieldLifeHookAnswers.tidyScripted) {
    // The screen needs a task to wait in; without one (or a free task) the
    // prompt reads as declined and nothing is started.
    if (!InTask() || InventoryTidy(block) == 0) {
      block->declined = 1;
      block->phase = 0;
    }
    return;
  }
  if (g_FieldLifeHookAnswers.tidyDiscards) {
    auto& items = g_ItemContainers.partyItems.serials;
    if (!items.empty()) items.pop_back();
    block->declined = 0;
  } else {
    block->declined = 1;
  }
  block->phase = 0;
}

