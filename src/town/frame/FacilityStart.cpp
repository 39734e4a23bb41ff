/*
 * Turns a facility code into a running task and reports its end through the block's running flag.
 * StartFacility picks a starter by code; the starter first asks whether a quest closes the place,
 * and otherwise launches the task with its completion. Along the way the code of the facility
 * whose screen is up is kept for the cover code to ask about. On each path that starts no task,
 * running is cleared at once, because the building entry waits on it.
 */
#include "town/frame/FacilityStart.h"

#include "engine/common/TaskScheduler.h"
#include "event/runtime/RoleQueries.h"
#include "field/main/FieldAutoSave.h"
#include "event/screens/Notices.h"
#include "event/screens/ProfilePanel.h"
#include "town/inn/InnTask.h"
#include "town/magichouse/MagicHouseTask.h"
#include "town/store/StoreTask.h"
#include "town/temple/TempleTask.h"
#include "town/frame/FacilityCover.h"
#include "town/frame/FacilityWindows.h"
#include "town/tavern/TavernRules.h"
#include "town/tavern/TavernTask.h"
#include "ui/room/RoomFigures.h"
#include "town/hall/AudienceHallTask.h"

std::int32_t CurrentFacilityCode = 0;
FacilityStartSeam g_FacilitySeam;

namespace {

// The code of the facility whose own screen is up (0 none): set when its task
// starts, cleared by its completion. A closed store or tavern shows no screen.
std::int32_t g_screenFacility = 0;

FacilityBlock* BlockOf(std::uintptr_t a) { return reinterpret_cast<FacilityBlock*>(a); }

// The notice runs in its own task; its completion clears the caller's flag
// and nothing else (no save: nothing happened).
struct ClosedNotice {
  // The caller's block, whose running flag stays set until the notice's completion clears it.
  FacilityBlock* block;
  NoticeBlock notice;
};
// Static because the notice's task goes on using it after ClosedByQuest has returned.
ClosedNotice g_closedNotice{};

void ClosedNoticeTask(std::uintptr_t a) {
  auto* n = reinterpret_cast<ClosedNotice*>(a);
  n->notice = {ClosedDoorNoticeText, 1};
  ShowNotice(&n->notice);
  while (n->notice.running != 0) WaitFrames(1);
}

void ClosedNoticeCompletion(std::uintptr_t a) {
  auto* n = reinterpret_cast<ClosedNotice*>(a);
  // The block is forgotten after the flag is cleared, so a repeated completion writes nothing into
  // a block the caller may have dropped.
  if (n->block != nullptr) n->block->running = 0;
  n->block = nullptr;
}

// Stores the code; 1 when a quest page closes the facility and the notice
// was started in its place.
int ClosedByQuest(FacilityBlock* block, int facilityNumber) {
  // Copied before the block's code can be overwritten: for a closed store 4301,
  // CurrentFacilityCode stays 4301 while block->code becomes 3.
  CurrentFacilityCode = block->code;
  if (FacilityClosed(facilityNumber) == 0) return 0;
  block->code = FacilityCodeClosedNotice;
  ++g_FacilitySeam.closedNotices;
  g_closedNotice.block = block;
  const auto a = reinterpret_cast<std::uintptr_t>(&g_closedNotice);
  // When no task starts, the completion is called by hand, since nothing else would clear the
  // caller's running flag.
  if (StartTask(ClosedNoticeTask, a, ClosedNoticeCompletion, a) == 0) ClosedNoticeCompletion(a);
  return 1;
}

// The screen code is set before StartTask, so it already stands when the body first runs, and is
// taken back if the start fails. A failed start skips the completion, so nothing is saved.
// `screen` is false for a closed tavern or store, which leaves the code 0.
void Launch(FacilityBlock* block, TaskBody body, TaskCompletion completion, bool screen = true) {
  const auto a = reinterpret_cast<std::uintptr_t>(block);
  // No task slot: the facility cannot open; the building entry must not wait
  // for ever.
  g_screenFacility = screen ? block->code : 0;
  if (StartTask(body, a, completion, a) == 0) {
    g_screenFacility = 0;
    block->running = 0;
  }
}

// Maps 4301 to kind 8 and any other code to kind 4.
int StoreKindOf(int code) { return code == FacilityStore8 ? 8 : 4; }

}  // namespace

// The running flag must come last: the building entry may go on as soon as it reads 0, and by then
// the save and the take-down have to be finished. The screen code goes first, so
// FacilityScreenOpen already answers 0 during both.
void FacilityCompletion(std::uintptr_t a) {
  g_screenFacility = 0;
  FieldAutoSave();
  TakeDownFacilityScreen();
  BlockOf(a)->running = 0;
}

// Repeats FacilityCompletion's steps instead of calling it, because the profile panel has to be
// hidden before running is cleared. A new step in one belongs in the other too.
void TavernCompletion(std::uintptr_t a) {
  g_screenFacility = 0;
  FieldAutoSave();
  HideProfilePanel();
  TakeDownFacilityScreen();
  BlockOf(a)->running = 0;
}

void RoomCompletion(std::uintptr_t a) { FacilityCompletion(a); }

void StartTavern(FacilityBlock* block) {
  if (ClosedByQuest(block, FacilityNumberTavern)) return;
  // One answer decides both the task and whether a screen counts as up, so the two cannot
  // disagree.
  const bool open = TavernOpenState() == 1;
  Launch(block, open ? TavernTask : ClosedTavernTask, TavernCompletion, open);
}

void StartAudienceHall(FacilityBlock* block) {
  if (ClosedByQuest(block, FacilityNumberAudienceHall)) return;
  Launch(block, AudienceHallTask, RoomCompletion);
}

void StartInn(FacilityBlock* block) {
  if (ClosedByQuest(block, FacilityNumberInn)) return;
  Launch(block, InnTask, FacilityCompletion);
}

void StartGeneralStore(FacilityBlock* block) {
  if (ClosedByQuest(block, FacilityNumberStore)) return;
  // The block still holds the store's own code here, since ClosedByQuest changes it only when it
  // returns 1.
  const bool open = StoreOpenState(StoreKindOf(block->code)) == 1;
  Launch(block, open ? GeneralStoreTask : ClosedStoreTask, FacilityCompletion, open);
}

void StartMagicHouse(FacilityBlock* block) {
  if (ClosedByQuest(block, FacilityNumberMagicHouse)) return;
  Launch(block, MagicHouseTask, FacilityCompletion);
}

void StartTemple(FacilityBlock* block) {
  if (ClosedByQuest(block, FacilityNumberTemple)) return;
  Launch(block, TempleTask, RoomCompletion);
}

void StartFacility(FacilityBlock* block) {
  if (block == nullptr) return;
  // The scripted branch comes before the quest check, so closedNotices does not count and
  // CurrentFacilityCode is left as it was.
  if (g_FacilitySeam.scripted != 0) {
    ++g_FacilitySeam.started;
    g_FacilitySeam.lastCode = block->code;
    block->running = 0;
    return;
  }
  switch (block->code) {
    case FacilityTavern: StartTavern(block); return;
    case FacilityAudienceHallFirst:
    case FacilityAudienceHallSecond:
    case FacilityAudienceHallThird:
    case FacilityAudienceHallMonthTown: StartAudienceHall(block); return;
    case FacilityInn1:
    case FacilityInn2: StartInn(block); return;
    case FacilityStore4:
    case FacilityStore8: StartGeneralStore(block); return;
    case FacilityMagicHouse: StartMagicHouse(block); return;
    case FacilityTemple: StartTemple(block); return;
    default: block->running = 0; return;
  }
}

int FacilityScreenCode() { return g_screenFacility; }

// The tavern has no case of its own: 4600 reaches the default along with 0 and unknown codes.
// StartFacility differs here, as it starts nothing for an unknown code.
RoomKind RoomOfFacility(int code) {
  switch (code) {
    case FacilityAudienceHallFirst:
    case FacilityAudienceHallSecond:
    case FacilityAudienceHallThird:
    case FacilityAudienceHallMonthTown: return RoomKind::AudienceHall;
    case FacilityInn1:
    case FacilityInn2: return RoomKind::Inn;
    case FacilityStore4:
    case FacilityStore8: return RoomKind::Store;
    case FacilityMagicHouse: return RoomKind::MagicHouse;
    case FacilityTemple: return RoomKind::Temple;
    default: return RoomKind::Tavern;
  }
}
