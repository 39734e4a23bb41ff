/*
 * Runs each event slot from its own endless task: wait for an event, begin it when requested,
 * refresh its markers while no command can run, then carry out the posted command. Commands run
 * page scripts, move between pages or end the event, after which the slot is reset for the next
 * one. Tasks and callers meet in the slot's State, EventCommand and CommandHold; a command waits
 * while CommandHold is 1.
 */
#include "event/slots/EventSlotTask.h"

#include <climits>
#include <cstdint>

#include "engine/common/TaskScheduler.h"
#include "event/runtime/EventMarkers.h"
#include "event/runtime/RoleQueries.h"
#include "event/runtime/ScenePages.h"
#include "event/script/EventScript.h"
#include "event/script/ScriptValues.h"
#include "event/slots/EventDraw.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "field/main/FieldAutoSave.h"
#include "world/records/GameHeader.h"
#include "event/letters/AwayLetters.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"
#include "world/records/CharaRecord.h"
#include "world/records/TownRecord.h"

namespace {

constexpr std::uint8_t CharaStateBackFromQuest = 5;

// Page 1 is Pages[0]; null stands for an empty slot or a page out of range.
const EventPageHead* PageHead(int slot, int page) {
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || page < 1 || page > EventPageCount) return nullptr;
  return &record->Pages[page - 1].Head;
}

// Scene kind 18 means the scene stays as it was, so such a page follows straight on from the last.
bool IsImmediatePage(const EventPageHead& head) {
  return head.PlaceKind == PlaceAsBefore && head.SceneKind == 18 && head.ConditionKind == 0;
}

// Matches the companion by unit serial, not by the stored number. One already in the party is left
// alone; one without a record is rebuilt from the unit saved in the slot, so this must run before
// the slot is reset.
void GiveBackLeftCompanion(EventSlot& s) {
  if (s.LeftCompanion == -1) return;
  int id = -1;
  for (int c = 0; c < EditionCharaCount(); ++c) {
    const UnitRecord* unit = GetCharaUnit(c);
    if (unit != nullptr && unit->serial == s.LeftCompanionUnit.serial) {
      id = c;
      break;
    }
  }
  if (id >= 0 && FindPartySlot(id) != NoPartySlot) return;
  if (id < 0) {
    id = FindFreeCharaSlot();
    if (id == NoChara) return;  // no record left: the companion stays gone
    DeleteChara(id);
    AddCharaFromUnit(id, &s.LeftCompanionUnit);
  }
  if (CharaRecord* record = GetCharaRecord(id)) record->state = CharaStateBackFromQuest;
  StampCharaAndHome(id);
}

constexpr int FocusRoleBit = 6;

bool HasBit(int bits, int n) { return (bits >> n & 1) != 0; }

// What the page left behind: its deadline and the characters its role names.
void SettleLeftPage(EventSlot& s, const EventPageHead& left) {
  if (left.DeadlineSwitch == 0) {
    const long long mark = g_GameHeader.nextPartMarks[3];
    // With the mark at 1000 and 240 units a day, 3 days give 1720. With 0 days, a clock at 900
    // gives 2000 - 900 = 1100, as far past the mark as the clock is before it. Working in 64 bits
    // lets the clamp below catch values too big for the field.
    const long long deadline = left.DeadlineDays != 0
                                   ? mark + static_cast<long long>(left.DeadlineDays) * g_GameHeader.unitsPerDay
                                   : 2 * mark - static_cast<long long>(g_GameHeader.clock);
    s.Deadline = static_cast<std::int32_t>(deadline < 0 ? 0 : deadline > INT32_MAX ? INT32_MAX : deadline);
  } else {
    s.Deadline = 0;
  }
  // All three are emptied, so no names from an earlier page survive in a list this page leaves
  // unfilled.
  for (std::size_t i = 0; i < sizeof(s.EventListA) / sizeof(s.EventListA[0]); ++i) s.EventListA[i] = -1;
  for (std::size_t i = 0; i < sizeof(s.EventListB) / sizeof(s.EventListB[0]); ++i) s.EventListB[i] = -1;
  for (std::size_t i = 0; i < sizeof(s.EventListC) / sizeof(s.EventListC[0]); ++i) s.EventListC[i] = -1;
  // Party slot n answers to bit n + 1: role bits 10 (bits 1 and 3) take slots 0 and 2. Entries are
  // packed without gaps.
  auto fill = [&](std::int32_t* list, int size, int firstSlot) {
    int n = 0;
    for (int slot = firstSlot; slot < PartySlotCount && n < size; ++slot) {
      const int id = PartyMember(slot);
      if (HasBit(left.RoleBits, slot + 1) && id != NoPartySlot) list[n++] = id;
    }
    if (HasBit(left.RoleBits, FocusRoleBit) && s.FocusChara != -1 && n < size) list[n++] = s.FocusChara;
  };
  switch (left.RoleKind) {
    case RoleCharasHeld: fill(s.EventListC, EventListCCount, 1); break;
    case RoleListA: fill(s.EventListA, EventListACount, 0); break;
    case RoleListB: fill(s.EventListB, EventListBCount, 0); break;
    case RoleNone: s.RoleReserved = 0; break;
    default: break;
  }
}

}  // namespace

// An unknown page changes nothing. The left page's head and level are read before the slot is
// overwritten, as a relative level and the settling need them. Page 1 leaves the previous-page
// words alone.
void SetCurrentPage(int slot, int page) {
  EventSlot& s = SlotAt(slot);
  const EventPageHead* head = PageHead(slot, page);
  if (head == nullptr) return;
  const int leftPage = s.Page;
  const EventPageHead* left = PageHead(slot, leftPage);
  const int leftLevel = s.PageLevel;
  if (page > 1) {
    s.PrevPage = s.Page;
    s.PrevPageLevel = s.PageLevel;
    s.PrevPagePlaceKind = s.PagePlaceKind;
    s.PrevPageScene = s.PageScene;
  }
  s.Page = page;
  const int code = head->LevelCode;
  // Low codes are levels, drawn codes use the level drawn for this page, and the rest shift the
  // old level around 23: code 25 in the last branch turns level 7 into 9.
  if (code >= 1 && code <= PlaceLevelMax)
    s.PageLevel = code;
  else if (IsDrawnLevelCode(code))
    s.PageLevel = s.PageLevelDrawn[page - 1];
  else
    s.PageLevel = leftLevel + (code - 23);
  if (head->PlaceKind != PlaceAsBefore) s.PagePlaceKind = head->PlaceKind;
  if (head->SceneKind != 18) s.PageScene = head->SceneKind;
  // Comes after the place is settled, so a page that inherits the world as its place is adjusted
  // too.
  if (s.PagePlaceKind == PlaceWorld) s.PageLevel = NearestLevel(s.PageLevel);
  if (page > 1) s.PrevPageHasSecond = left != nullptr && left->HasSecondScript ? 1 : 0;
  if (page > 1 && s.PrevPageHasSecond != 0) s.PrevMarkerUnit = s.MarkerUnit;
  SetUpMarkerUnit(slot);
  if (page > 1 && left != nullptr) {
    KeepLeftPageUnits(slot, leftPage, *left);
    SettleLeftPage(s, *left);
  }
}

void BeginEvent(int slot) {
  EventSlot& s = SlotAt(slot);
  SetCurrentPage(slot, 1);
  s.State = SlotUnderWay;
  MarkNewQuestForLetters(slot);
}

int RunEventCommand(int slot, int* lost) {
  EventSlot& s = SlotAt(slot);
  *lost = 0;
  const int command = s.EventCommand;
  int ended = 0;
  switch (command) {
    case EventCommandFinish:
      TakeBackLentItems(slot);
      ended = 1;
      break;
    case EventCommandDeadline:
      // Runs before the page changes. Page 4 then goes back to 3, while page 1 has none before it
      // and ends the event.
      BuildFirstScriptGroup(slot);
      if (s.Page <= 1)
        ended = 1;
      else
        SetCurrentPage(slot, s.Page - 1);
      break;
    case EventCommandSecondScript: {
      const int r = RunEventPageScript(slot, ScriptWhichSecond, 0);
      ended = r == 0 || r == -1;
      *lost = r == -1;
      break;
    }
    case EventCommandFirstScript: {
      int r = RunEventPageScript(slot, ScriptWhichFirst, 0);
      // Immediate pages run at once, a frame apart; 16 in one command end it.
      for (int chained = 0;; ++chained) {
        const EventRecord* record = g_EventSlotRecords[slot];
        const int pages = record != nullptr ? record->Head.PageCount : 0;
        // The result names the next page: with five pages, 3 moves on, while 0, -1 and 6 end the
        // event, and only -1 as lost.
        if (r == 0 || r == -1 || r < 1 || r > pages || r > EventPageCount) {
          ended = 1;
          *lost = r == -1;
          break;
        }
        SetCurrentPage(slot, r);
        const EventPageHead* head = PageHead(slot, r);
        if (head == nullptr || !IsImmediatePage(*head)) break;
        // Immediate pages that lead to one another could otherwise loop without end.
        if (chained + 1 >= EventPageCount) {
          ended = 1;
          break;
        }
        WaitFrames(1);
        r = RunEventPageScript(slot, ScriptWhichFirst, EventSceneLeftUp());
      }
      EndLeftOverEventScene();
      break;
    }
    default:
      break;
  }
  s.EventCommand = EventCommandNone;
  s.CommandHold = 0;
  s.MemberSlot = -1;
  HideEventMarkers(slot);
  return ended;
}

// Followers and companion are read from the slot, so they come before the reset; PendingDraws is
// read after it and has to survive it.
void EndEvent(int slot, bool lost) {
  EventSlot& s = SlotAt(slot);
  HideEventMarkers(slot);
  for (EventFollower& f : s.EventFollowerSlot)
    if (f.FollowerId != -1) RemoveFollower(f.FollowerId);
  GiveBackLeftCompanion(s);
  ResetEventSlot(slot);
  s.EventCommand = EventCommandNone;
  s.CommandHold = 0;
  s.MemberSlot = -1;
  if (lost) return;
  if (s.PendingDraws > 0) {
    PickEventForSlot(slot, false);
    --s.PendingDraws;
  }
  FieldAutoSave();
}

void EventSlotTask(std::uintptr_t argument) {
  const int slot = static_cast<int>(argument);
  for (;;) {
    EventSlot& s = SlotAt(slot);
    while (s.EventIndex == -1 || s.State == SlotWaiting) WaitFrames(1);
    if (s.State == SlotBeginRequested) BeginEvent(slot);
    bool reset = false;
    while (s.EventCommand == EventCommandNone || s.CommandHold == 1) {
      if (s.State == SlotUnderWay) {
        RefreshEventMarkers(slot);
        WaitFrames(1);
      } else {
        // Not under way any more, so the outer loop looks at the slot afresh.
        reset = true;
        break;
      }
    }
    if (reset) continue;
    int lost = 0;
    if (RunEventCommand(slot, &lost)) EndEvent(slot, lost != 0);
  }
}

void StartEventSlotTasks() {
  for (int slot = EventSlotCount - 1; slot >= 0; --slot) {
    EventSlot& s = SlotAt(slot);
    s.EventCommand = EventCommandNone;
    s.CommandHold = 0;
    s.AwaitedLetter = 0;
    s.MemberSlot = -1;
    StartTask(EventSlotTask, static_cast<std::uintptr_t>(slot));
  }
}

int EventCommandsIdle() {
  int idle = 1;
  for (EventSlot& s : g_EventSlots.Slots) {
    s.CommandHold = 0;
    // No early exit: the remaining slots still need their holds released.
    if (s.EventCommand != EventCommandNone) idle = 0;
  }
  return idle;
}

int RunEventStepHook() {
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    EventSlot& s = SlotAt(slot);
    if (s.EventIndex == -1 || s.MovingTownEvent != 1) continue;
    if (g_ScenarioHeader.towns.size() <= static_cast<std::size_t>(SpecialTownSlot)) continue;
    const TownRecord& town = g_ScenarioHeader.towns[SpecialTownSlot];
    // With the town off the map, or in another world, the block keeps its last value.
    if (WorkingWorldIndex() == 0 && g_World.OnMap(town.x, town.y)) s.MovingTownBlock = BlockIndexAt(town.x, town.y);
  }
  RefillEventsAtLevel();
  return RollEventStarts();
}
