/*
 * Answers what the running quests demand by scanning the slot table on each call; nothing is
 * cached here. Two sources are used: the character lists in the slot itself, and the role kind and
 * bits in the head of the page that ran last, found through g_EventSlotRecords. Inactive slots are
 * skipped for both. The finishers walk the same lists but write to the slot, posting a finish
 * command.
 */
#include "event/runtime/RoleQueries.h"

#include <cstdint>

#include "world/state/SceneWords.h"
#include "event/slots/EventSlot.h"
#include "world/records/ScenarioHeader.h"
#include "world/tables/EventTable.h"

namespace {

enum class RoleList { A, B, C };

// The list is scanned to its full size with no end marker, so an entry behind an unused one is
// still found.
bool ListHolds(const EventSlot& s, RoleList which, int chara) {
  const std::int32_t* list = which == RoleList::A ? s.EventListA : which == RoleList::B ? s.EventListB : s.EventListC;
  const int size = which == RoleList::A ? EventListACount : which == RoleList::B ? EventListBCount : EventListCCount;
  for (int i = 0; i < size; ++i)
    if (list[i] == chara) return true;
  return false;
}

int AnyHolds(RoleList which, int chara) {
  // Refused here so that a negative number cannot match a negative list entry.
  if (chara < 0) return 0;
  for (int slot = 0; slot < EventSlotCount; ++slot)
    if (IsEventSlotActive(slot) && ListHolds(SlotAt(slot), which, chara)) return 1;
  return 0;
}

void FinishHolding(RoleList which, int chara) {
  if (chara < 0) return;
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    if (!IsEventSlotActive(slot)) continue;
    EventSlot& s = SlotAt(slot);
    if (!ListHolds(s, which, chara)) continue;
    // Replaces whatever command the slot held; the loop then goes on, since several quests may
    // list the same character.
    s.EventCommand = EventCommandFinish;
    s.CommandHold = 0;
  }
}

// The role kind and bits of the page that ran last; false for a slot
// still on its first page.
bool LastPageRole(int slot, int* kind, int* bits) {
  if (!IsEventSlotActive(slot)) return false;
  const EventSlot& s = SlotAt(slot);
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || s.PrevPage < 1 || s.PrevPage > EventPageCount) return false;
  const EventPageHead& head = record->Pages[s.PrevPage - 1].Head;
  *kind = head.RoleKind;
  *bits = head.RoleBits;
  return true;
}

// A negative bit asks for the kind alone. Town 2 is asked for as bit 3, which a mask of 8 answers;
// bits from 16 up never match.
bool AnyRole(int wanted, int bit) {
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    int kind = 0, bits = 0;
    if (!LastPageRole(slot, &kind, &bits) || kind != wanted) continue;
    if (bit < 0 || (bit < 16 && (bits >> bit & 1) != 0)) return true;
  }
  return false;
}

// Facility indexes of the town map's building kinds.
constexpr struct {
  int building;
  int facility;
} FacilityOfBuilding[] = {{1, 0}, {2, 0}, {4, 1}, {8, 1}, {32, 2}, {16, 3}, {64, 4}, {128, 5}};

}  // namespace

int TownEntryClosed(int town) { return town >= 0 && AnyRole(RoleTownsClosed, town + 1) ? 1 : 0; }
int TownExitClosed(int) { return AnyRole(RoleTownExitClosed, -1) ? 1 : 0; }
int EventWaitsForOption(int option) { return option >= 0 && AnyRole(RoleOptionsWaiting, option + 1) ? 1 : 0; }
int IsCharaHeldByEvent(int chara) { return AnyHolds(RoleList::C, chara); }

int FacilityClosed(int facility) {
  const int town = CurrentTownIndex();
  if (facility < 0 || town < 0 || static_cast<std::size_t>(town) >= g_ScenarioHeader.towns.size()) return 0;
  // The header's level is raised by one to compare with PrevPageLevel: header level 0 matches a
  // page level of 1.
  const int level = g_ScenarioHeader.towns[static_cast<std::size_t>(town)].level + 1;
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    int kind = 0, bits = 0;
    if (!LastPageRole(slot, &kind, &bits) || kind != RoleFacilitiesClosed) continue;
    if ((bits >> (facility + 1) & 1) != 0 && SlotAt(slot).PrevPageLevel == level) return 1;
  }
  return 0;
}

// Kinds 1 and 2 both lead to facility 0, 4 and 8 to facility 1; a kind missing from the table
// counts as open.
int FacilityClosedByEvent(int buildingKind) {
  for (const auto& f : FacilityOfBuilding)
    if (f.building == buildingKind) return FacilityClosed(f.facility);
  return 0;
}

int IsCharaInEventListA(int chara) { return AnyHolds(RoleList::A, chara); }
int IsValueHeldByEvent(int chara) { return AnyHolds(RoleList::B, chara); }
void FinishEventsHoldingChara(int chara) { FinishHolding(RoleList::C, chara); }
void FinishEventsListingA(int chara) { FinishHolding(RoleList::A, chara); }
void FinishEventsListingB(int chara) { FinishHolding(RoleList::B, chara); }
