/*
 * Turns the slot table into a byte image and back. Both directions rely on TableUnitOffsets, which
 * tells the unit image routines where the units lie, so a change to the slot's layout or array
 * sizes changes the image too. Reading decodes into a separate table, copies it slot by slot into
 * g_EventSlots, checks each slot after the copy and resets those that fail. Event records are
 * bound again last, because the references are not carried in the image.
 */
#include "event/save/EventSlotImage.h"

#include <cstring>
#include <memory>
#include <vector>

#include "edition/Edition.h"
#include "event/slots/EventSlot.h"
#include "event/story/SageQuestState.h"
#include "world/records/UnitImage.h"
#include "world/tables/EventTable.h"

namespace {

bool WithinRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }
// -1 stands for an unset value and passes whatever the range is.
bool NoneOr(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v == -1 || WithinRange(v, lo, hi); }

// Whether a slot read from a file holds values the game can work with.
bool SlotIsSound(const EventSlot& s) {
  if (!NoneOr(s.EventIndex, 0, EventCount - 1)) return false;
  if (s.State > SlotUnderWay) return false;
  if (!NoneOr(s.Page, 1, EventPages) || !NoneOr(s.PrevPage, 1, EventPages)) return false;
  if (!WithinRange(s.EventCommand, EventCommandNone, EventCommandFirstScript)) return false;
  if (!WithinRange(s.HintCount, 0, 3) || s.PendingDraws < 0) return false;
  if (!NoneOr(s.FocusChara, 0, CharaCount - 1) || !NoneOr(s.LeftCompanion, 0, CharaCount - 1)) return false;
  if (!NoneOr(s.MemberSlot, 0, 4)) return false;
  for (const EventPageMarker& m : s.PageMarker) {
    if (m.Id == -1) continue;
    // A marker id is the event index times EventMarkerIdPerEvent plus the page, so what remains
    // must be a page number: for event 0, page 3 has id 3.
    if (s.EventIndex < 0 || !WithinRange(m.Id - s.EventIndex * EventMarkerIdPerEvent, 1, EventPages)) return false;
    if (m.LocationKind != 6000 && m.LocationKind != 7000 && m.LocationKind != 8000) return false;
  }
  for (const EventStoredUnit& e : s.EventUnitStore) {
    // A place is free when both numbers are -1; a half-set one fails the range test below.
    if (e.Page == -1 && e.Entry == -1) continue;
    if (!WithinRange(e.Page, 1, EventPages) || !WithinRange(e.Entry, 0, EventEntryCount)) return false;
  }
  for (const EventFollower& f : s.EventFollowerSlot) {
    if (f.FollowerId == -1) continue;
    if (f.FollowerId < 0 || !WithinRange(f.Page, 1, EventPages) || !WithinRange(f.Entry, 0, EventEntryCount)) return false;
  }
  // Entries holding the end mark are skipped, so their WeaponTable may hold anything.
  for (const EventLentItem& item : s.EventItemList)
    if (item.Number != EventItemListEnd && item.WeaponTable > 1) return false;
  return true;
}

// Where the units of the table lie: 53 in each slot.
const std::vector<std::size_t>& TableUnitOffsets() {
  // Built on the first call and reused. A unit field added to EventSlot has to be listed here too;
  // the image size depends on this count.
  static const std::vector<std::size_t> offsets = [] {
    std::vector<std::size_t> list;
    for (int slot = 0; slot < EventSlotCount; ++slot) {
      const std::size_t at = offsetof(EventSlotTable, Slots) + static_cast<std::size_t>(slot) * sizeof(EventSlot);
      list.push_back(at + offsetof(EventSlot, LeftCompanionUnit));
      for (int i = 0; i < EventUnitStoreCount; ++i)
        list.push_back(at + offsetof(EventSlot, EventUnitStore) + i * sizeof(EventStoredUnit) +
                       offsetof(EventStoredUnit, Unit));
      for (int i = 0; i < EventEntryCount; ++i)
        list.push_back(at + offsetof(EventSlot, SavedGroup) + i * sizeof(EventSceneMember) +
                       offsetof(EventSceneMember, Unit));
      list.push_back(at + offsetof(EventSlot, MarkerUnit));
      list.push_back(at + offsetof(EventSlot, PrevMarkerUnit));
      for (int i = 0; i < EventFollowerSlotCount; ++i)
        list.push_back(at + offsetof(EventSlot, EventFollowerSlot) + i * sizeof(EventFollower) +
                       offsetof(EventFollower, Unit));
    }
    return list;
  }();
  return offsets;
}

}  // namespace

std::size_t EventSlotImageSize() { return UnitsRecordImageSize(sizeof(EventSlotTable), TableUnitOffsets().size()); }

void WriteEventSlotImage(std::vector<std::uint8_t>& out) {
  EventSlotTable copy;
  std::memcpy(&copy, &g_EventSlots, sizeof copy);
  // Zeroed in the copy, so the live slots keep their references.
  for (EventSlot& s : copy.Slots) s.EventRef = 0;
  const std::size_t at = out.size();
  out.resize(at + EventSlotImageSize());
  WriteUnitsImage(&copy, sizeof copy, TableUnitOffsets(), out.data() + at);
}

int ReadEventSlotImage(const std::uint8_t* image, std::size_t size, int* emptied) {
  // Tested before anything is written, so a refused image leaves the current table as it was.
  if (image == nullptr || size != EventSlotImageSize()) return 0;
  const auto table = std::make_unique<EventSlotTable>();
  ReadUnitsImage(image, sizeof *table, TableUnitOffsets(), table.get());
  int bad = 0;
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    EventSlot& s = g_EventSlots.Slots[slot];
    std::memcpy(&s, &table->Slots[slot], sizeof s);
    s.EventRef = 0;
    // Forces an end on the names from the image, whatever bytes they came with.
    for (auto& page : s.EntryNames)
      for (auto& name : page) name[EntryNameSize - 1] = '\0';
    if (!SlotIsSound(s)) {
      // A negative count is cleared before the reset runs on the slot.
      if (s.PendingDraws < 0) s.PendingDraws = 0;
      ResetEventSlot(slot);
      ++bad;
    }
  }
  // The deck lies outside the slots and is copied by itself; a bad entry in it becomes -1 and does
  // not add to the emptied count.
  std::memcpy(&g_EventSlots.Deck, &table->Deck, sizeof g_EventSlots.Deck);
  for (std::size_t i = 0; i < sizeof(g_EventSlots.Deck.Drawn) / sizeof(g_EventSlots.Deck.Drawn[0]); ++i)
    if (!NoneOr(g_EventSlots.Deck.Drawn[i], 0, EventCount - 1)) g_EventSlots.Deck.Drawn[i] = -1;
  // The loop above zeroed the references, so the binding has to follow it.
  RebindEventSlotEvents();
  if (emptied != nullptr) *emptied = bad;
  return 1;
}

void ClearEventSaveParts() {
  ClearEventSlotTable();
  std::memset(&g_SpecialQuestState, 0, sizeof g_SpecialQuestState);
}
