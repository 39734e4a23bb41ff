// The camp's tidy and dismissal screens as quest scripts, the tavern and the
// field's pick-ups open them.

#include "camp/dismiss/ScriptScreens.h"

#include "camp/dismiss/DismissTask.h"
#include "engine/common/TaskScheduler.h"

namespace {

// The tidy screen opened by the prompt (one at a time).
TidyBlock g_tidy{};

// A dismissal screen of the camp, and the caller's block it answers. The
// screen writes the slot last, as it ends.
struct DismissBridge {
  DismissBlock* caller = nullptr;
  std::int32_t state = camp::DismissEnded;
  std::int32_t chara = -1;
  std::int32_t slot = camp::DismissSlotUnwritten;
  camp::DismissBlock block{};
};
DismissBridge g_dismiss;

// Waits for the camp's screen, then answers the caller's block.
void DismissBridgeTask(std::uintptr_t) {
  while ((g_dismiss.state != camp::DismissEnded && g_dismiss.state != camp::DismissEndedRefused) ||
         g_dismiss.slot == camp::DismissSlotUnwritten)
    WaitFrames(1);
  DismissBlock* b = g_dismiss.caller;
  g_dismiss.caller = nullptr;
  if (b == nullptr) return;
  const bool left = g_dismiss.state == camp::DismissEnded && g_dismiss.slot >= 0;
  b->Result = left ? 1 : 0;
  if (left) {
    b->Words[0] = g_dismiss.chara;
    b->Words[1] = g_dismiss.slot;
  }
  b->Running = 0;
}

// A bridge killed with the tasks answers nobody (its caller is gone too).
void EndDismissBridge(std::uintptr_t) { g_dismiss.caller = nullptr; }

}  // namespace

int DismissalPagesUp() {
  return g_dismiss.caller != nullptr &&
                 (g_dismiss.state == camp::DismissChoosing || g_dismiss.state == camp::DismissConfirming)
             ? 1
             : 0;
}

namespace camp {

int AskTidyBelongings() {
  // The screen is waited for frame by frame: only inside a task.
  if (!InTask()) return 0;
  g_tidy = TidyBlock{};
  g_tidy.placement = 1;
  g_tidy.phase = TidyPhaseAsking;
  if (InventoryTidy(&g_tidy) == 0) return 0;
  while (g_tidy.phase == TidyPhaseAsking) WaitFrames(1);
  return g_tidy.declined ? 0 : 1;
}

void RunTidyScreen() {
  while (g_tidy.phase != 0 && InTask()) WaitFrames(1);
}

void StartTidyPrompt(TidyBlock* block) {
  if (block == nullptr) return;
  // The screen needs a task to wait in; without one (or a free task) the
  // prompt reads as declined and nothing is started.
  if (!InTask() || InventoryTidy(block) == 0) {
    block->declined = 1;
    block->phase = 0;
  }
}

void StartScriptDismissal(::DismissBlock* block) {
  if (block == nullptr) return;
  block->Running = 1;
  block->Result = 0;
  // One dismissal screen at a time: a second caller is answered "cancelled".
  if (g_dismiss.caller != nullptr) {
    block->Running = 0;
    return;
  }
  g_dismiss = DismissBridge{};
  g_dismiss.caller = block;
  g_dismiss.block.state = &g_dismiss.state;
  g_dismiss.block.chara = &g_dismiss.chara;
  g_dismiss.block.slot = &g_dismiss.slot;
  g_dismiss.block.messageKind = 0;
  g_dismiss.block.retry = 1;
  g_dismiss.block.refusal = nullptr;
  g_dismiss.state = camp::DismissChoosing;
  if (!StartTask(DismissBridgeTask, 0, EndDismissBridge, 0)) {
    g_dismiss.caller = nullptr;
    block->Running = 0;
    return;
  }
  // A screen that cannot start ends at once (state 0, slot -1): cancelled.
  camp::StartDismissCompanion(&g_dismiss.block);
}

}  // namespace camp
