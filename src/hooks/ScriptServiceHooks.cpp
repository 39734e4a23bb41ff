// Stand-ins for the map-scene task, the camp's tidy and dismissal screens
// and the facilities' hide and show, as quest scripts use them.

#include "hooks/ScriptServiceHooks.h"

#include "engine/common/TaskScheduler.h"
#include "event/script/SceneRequest.h"
#include "world/items/ItemContainers.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

ScriptServiceAnswers g_ScriptServiceAnswers;

namespace {

SceneRequest* g_sceneRequest = nullptr;
bool g_sceneRunning = false;
// Tells a newer scene task from an older one. After a stop and a start within one frame the
// running flag is true again, but the old task holds 1 while this is 2, so the old task ends.
int g_sceneGeneration = 0;

void SceneTask(std::uintptr_t argument) {
  const int generation = static_cast<int>(argument);
  while (g_sceneRunning && g_sceneGeneration == generation) {
    SceneRequest* r = g_sceneRequest;
    // Requests are polled once a frame; a code outside the four below stays pending.
    if (r != nullptr && r->Status == SceneStatusPending) {
      const int code = r->Code;
      if (code == SceneCodeBattle || code == SceneCodeMemberAway || code == SceneCodeMemberLeaves ||
          code == SceneCodeComeBack) {
        ++g_ScriptServiceAnswers.codesServed[code];
        r->Status = code == SceneCodeBattle ? g_ScriptServiceAnswers.battleStatus : SceneStatusDone;
      }
    }
    WaitFrames(1);
  }
}

}  // namespace

void StartSceneTask(SceneRequest* request) {
  ++g_ScriptServiceAnswers.scenesStarted;
  g_sceneRequest = request;
  g_sceneRunning = true;
  // Raised before the task starts, so the new task carries the current number and an earlier one
  // drops out at its next check.
  ++g_sceneGeneration;
  StartTask(SceneTask, static_cast<std::uintptr_t>(g_sceneGeneration));
}

void StopSceneTask() {
  ++g_ScriptServiceAnswers.scenesStopped;
  g_sceneRunning = false;
  g_sceneRequest = nullptr;
}


int AskTidyBelongings() { return g_ScriptServiceAnswers.tidyAccepted; }

void RunTidyScreen() {
  // The player throws away the newest belongings until the party may go on.
  ++g_ScriptServiceAnswers.tidyScreens;
  // Leaves at least one free place: a count equal to the capacity loses one item, one above it
  // loses two.
  while (g_ItemContainers.partyItems.Count() > PartyItemCapacity - 1)
    RemovePartyItem(g_ItemContainers.partyItems.serials.back());
}

void StartDismissCompanion(DismissBlock* block) {
  ++g_ScriptServiceAnswers.dismissScreens;
  // Cleared at once, so a caller waiting for the screen to close does not wait.
  block->Running = 0;
  block->Result = 0;
  // With dismissCancels at 2, the first two calls cancel and the third honours dismissSlot.
  if (g_ScriptServiceAnswers.dismissCancels > 0) {
    --g_ScriptServiceAnswers.dismissCancels;
    return;
  }
  const int slot = g_ScriptServiceAnswers.dismissSlot;
  // Slot 0 cannot be sent away; it and slots out of range count as a cancel. The character is read
  // here because the slot is emptied and the party compacted below.
  const int id = slot >= 1 && slot < PartySlotCount ? PartyMember(slot) : NoPartySlot;
  if (id == NoPartySlot) return;
  PartyRemove(slot);
  CompactPartySlots();
  block->Result = 1;
  block->Words[0] = id;
  block->Words[1] = slot;
}

int FacilityScreenOpen(int) { return g_ScriptServiceAnswers.facilityOpen; }

void HideFacilityScreen(int) { ++g_ScriptServiceAnswers.facilityHides; }
void ShowFacilityScreen(int) { ++g_ScriptServiceAnswers.facilityShows; }
