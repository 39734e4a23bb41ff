/*
 * Holds the live quest slots and the deck of drawn quests, and keeps them in a state the rest can
 * rely on. The table contains no pointers, so the event records are bound in an array beside it
 * and must be bound again whenever the table's event numbers are replaced as a whole. Empty
 * entries are mostly marked with -1, because 0 is a valid event number or index.
 */
#include "event/slots/EventSlot.h"

#include <array>
#include <cstring>

#include "ui/common/IdList.h"
#include "world/tables/EventTable.h"

EventSlotTable g_EventSlots;
const EventRecord* g_EventSlotRecords[EventSlotCount];

// Does not check the range: the caller must pass 0 to 2.
EventSlot& SlotAt(int slot) { return g_EventSlots.Slots[slot]; }

bool IsEventSlotActive(int slot) {
  if (slot < 0 || slot >= EventSlotCount) return false;
  const EventSlot& s = g_EventSlots.Slots[slot];
  // Any state but SlotWaiting passes, so a slot whose begin is only requested already counts.
  return s.EventIndex != -1 && s.State != SlotWaiting;
}

namespace {
void ClearUnit(UnitRecord& unit) { std::memset(&unit, 0, sizeof unit); }
}  // namespace

// Zeroes the slot first and then marks the fields whose empty value is not 0. A new field that
// needs -1 has to be added here.
void ResetEventSlot(int slot) {
  if (slot < 0 || slot >= EventSlotCount) return;
  EventSlot& s = g_EventSlots.Slots[slot];
  // Saved across the memset and put back below, so draws still owed to the slot outlive the quest.
  const std::int32_t pendingDraws = s.PendingDraws;
  std::memset(&s, 0, sizeof s);
  s.EventIndex = -1;
  s.State = SlotWaiting;
  s.Page = s.PageLevel = s.PagePlaceKind = s.PageScene = -1;
  s.PrevPage = s.PrevPageLevel = s.PrevPagePlaceKind = s.PrevPageScene = -1;
  for (int p = 0; p < EventPages; ++p) {
    s.PageLevelDrawn[p] = -1;
    s.PageMarker[p] = {-1, -1, -1, -1, -1};
    s.PageDungeon[p] = -1;
    s.PageRegionBlock[p] = -1;
  }
  s.MovingTownBlock = -1;
  s.PendingDraws = pendingDraws;
  s.LeftCompanion = -1;
  for (EventStoredUnit& e : s.EventUnitStore) {
    e.Page = e.Entry = -1;
    ClearUnit(e.Unit);
    e.Kind = -1;
  }
  s.FocusChara = -1;
  for (std::size_t i = 0; i < sizeof(s.InvolvedCharas) / sizeof(s.InvolvedCharas[0]); ++i) s.InvolvedCharas[i] = -1;
  for (EventFollower& f : s.EventFollowerSlot) f.FollowerId = f.Page = f.Entry = -1;
  for (std::size_t i = 0; i < sizeof(s.EventListA) / sizeof(s.EventListA[0]); ++i) s.EventListA[i] = -1;
  for (std::size_t i = 0; i < sizeof(s.EventListB) / sizeof(s.EventListB[0]); ++i) s.EventListB[i] = -1;
  for (std::size_t i = 0; i < sizeof(s.EventListC) / sizeof(s.EventListC[0]); ++i) s.EventListC[i] = -1;
  // Every entry gets the end mark, so the list reads as empty from its first one.
  for (EventLentItem& item : s.EventItemList) item = {0, EventItemListEnd};
  s.MemberSlot = -1;
  g_EventSlotRecords[slot] = nullptr;
}

void ClearEventSlotTable() {
  // Must come before the resets: ResetEventSlot keeps PendingDraws, so only this clears it.
  std::memset(&g_EventSlots, 0, sizeof g_EventSlots);
  for (int slot = 0; slot < EventSlotCount; ++slot) ResetEventSlot(slot);
  for (std::size_t i = 0; i < sizeof(g_EventSlots.Deck.Drawn) / sizeof(g_EventSlots.Deck.Drawn[0]); ++i) g_EventSlots.Deck.Drawn[i] = -1;
  g_EventSlots.Deck.Level = 0;
}

// Needed once the table's bytes have been replaced, as by a loaded game; an empty slot gets null.
void RebindEventSlotEvents() {
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    const std::int32_t event = g_EventSlots.Slots[slot].EventIndex;
    g_EventSlotRecords[slot] = event >= 0 ? GetEvent(event) : nullptr;
  }
}

// The deck is an id list. It sits in a packed record, so its ints are not
// aligned: the list routines work on an aligned copy.
namespace {
using DeckIds = std::array<int, EventDeckSize>;
// The copies in both directions use this size, so a mismatch would run past one of the arrays.
static_assert(sizeof(DeckIds) == sizeof(g_EventSlots.Deck.Drawn));

DeckIds DeckCopy() {
  DeckIds ids;
  std::memcpy(ids.data(), g_EventSlots.Deck.Drawn, sizeof ids);
  return ids;
}
}  // namespace

void AppendToDeck(int event) {
  DeckIds ids = DeckCopy();
  AppendToIdList(ids.data(), event, EventDeckSize);
  // The append changed only the copy; without this the table would keep the old deck.
  std::memcpy(g_EventSlots.Deck.Drawn, ids.data(), sizeof ids);
}

bool IsInDeck(int event) {
  const DeckIds ids = DeckCopy();
  return IdListHas(ids.data(), event, EventDeckSize) != 0;
}

UnitRecord* FindEventFollowerUnit(int eventNumber, int page, int entry) {
  // Empty slots hold -1 and would otherwise match a negative number.
  if (eventNumber < 0) return nullptr;
  for (EventSlot& s : g_EventSlots.Slots) {
    if (s.EventIndex != eventNumber) continue;
    // The pointer leads into the live table, so resetting the slot wipes the unit behind it.
    for (EventFollower& f : s.EventFollowerSlot)
      if (f.FollowerId != -1 && f.Page == page && f.Entry == entry) return &f.Unit;
  }
  return nullptr;
}
