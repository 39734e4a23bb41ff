/*
 * Chooses which quest events fill the event slots and decides when a waiting one begins.
 * PickEventForSlot draws an event, puts it in the deck, ties it to the slot and sets it up;
 * EventPasses filters each candidate, refusing those already in the deck. The standard edition
 * draws at random within number ranges, while the other branch builds a shuffled order with
 * requested events in front. ResetEventSlots and RefillEventsAtLevel call for new events, and
 * RollEventStarts turns waiting slots into begin requests.
 */
#include "event/slots/EventDraw.h"

#include "event/script/ScriptValues.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "world/state/SeenBits.h"
#include "world/records/ScenarioSlot.h"
#include "town/temple/TempleRules.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"

namespace {

constexpr int HintCountSure = 3;
constexpr int StartChanceScale = 1000;

// Takes the entries of `from` in random order (without replacement).
void AppendShuffled(std::vector<int>& out, std::vector<int> from) {
  while (!from.empty()) {
    // Each pass removes the chosen element, so no element is taken twice, and the loop test keeps
    // the modulo away from zero.
    const std::size_t at = static_cast<std::size_t>(Random()) % from.size();
    out.push_back(from[at]);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

[[maybe_unused]] bool UnseenFirstSwitch() {
  const int slot = g_GameHeader.slotNumber;
  return IsSummarySlot(slot) && (g_ScenarioSlots[slot].optionBits & ScenarioOptionUnseenEventsFirst) != 0;
}


int RequestedEventAt(int i) {
#if defined(ORV_EDITION_DELUXE)
  return g_GameHeader.priorityEvents[i].done == 0 ? g_GameHeader.priorityEvents[i].eventNumber : -1;
#else
  (void)i;
  return -1;  // the standard edition's header has no requested events
#endif
}

[[maybe_unused]] void MarkRequestedUsed([[maybe_unused]] int event) {
#if defined(ORV_EDITION_DELUXE)
  for (PriorityEventPair& p : g_GameHeader.priorityEvents) {
    // Only the first open pair is closed, so an event requested twice stays requested once more.
    // An event nobody requested matches nothing and changes nothing.
    if (p.done == 0 && p.eventNumber == event) {
      p.done = 1;
      return;
    }
  }
#endif
}

}  // namespace

bool IsStartModeLevelCode(int levelCode) { return (levelCode >= 1 && levelCode <= 3) || levelCode == 11; }

int LeaderLevel() {
  const UnitRecord* leader = GetPartyUnit(0);
  return leader != nullptr ? UnitLevel(*leader) : 0;
}

std::vector<int> DrawEventOrder(bool unseenFirst, int first, int end) {
  std::vector<int> order;
  // Requested events go first even when they lie outside first..end. One inside the range appears
  // again later in the order, which changes nothing for DrawEventForSlot, as it stops at the first
  // event that passes.
  for (int i = 0; i < RequestedEventCount; ++i) {
    const int event = RequestedEventAt(i);
    if (event >= 0 && event < EventCount) order.push_back(event);
  }
  std::vector<int> unseen, rest;
  for (int e = first; e < end; ++e) (unseenFirst && IsEventSeen(e) == 0 ? unseen : rest).push_back(e);
  AppendShuffled(order, std::move(unseen));
  AppendShuffled(order, std::move(rest));
  return order;
}

int EventStartConditionMet(int kind, int value) {
  switch (kind) {
    case StartAlways:
      return 1;
    case StartLevelAtLeast:
      return LeaderLevel() >= value;
    case StartLevelAtMost:
      return LeaderLevel() <= value;
    case StartGoldAtLeast:
      return g_PartyRecord.gold >= value;
    case StartGoldAtMost:
      return g_PartyRecord.gold <= value;
    case StartRelationAtLeast:
    case StartRelationAtMost:
      // One member is enough, and the leader in slot 0 is not looked at, so a leader alone meets
      // neither relation condition.
      for (int slot = 1; slot < PartySlotCount; ++slot) {
        const UnitRecord* unit = GetPartyUnit(slot);
        if (unit == nullptr) continue;
        const int relation = unit->relation[0];
        if (kind == StartRelationAtLeast ? relation >= value : relation <= value) return 1;
      }
      return 0;
    case StartHoldsWeapon:
      return PartyHoldsTableItem(true, value);
    case StartHoldsItem:
      return PartyHoldsTableItem(false, value);
    case StartPartySize:
      return PartyCount() == value;
    case StartDaysElapsed:
      // Whole days only: a clock of 1000 at 300 units per day gives 3, so a value of 3 is met and
      // 4 is not. The first test keeps the division away from zero.
      return g_GameHeader.unitsPerDay > 0 &&
             static_cast<long long>(g_GameHeader.clock / static_cast<std::uint32_t>(g_GameHeader.unitsPerDay)) >= value;
    case StartMemberTemplate:
      for (int slot = 0; slot < PartySlotCount; ++slot) {
        const UnitRecord* unit = GetPartyUnit(slot);
        if (unit != nullptr && UnitTemplateNumber(*unit) == value) return 1;
      }
      return 0;
    default:
      return 0;
  }
}

namespace {
// The type of the town second to last, -1 when the scenario has no such town.
int MovingTownType() {
  // The -1 for a short town list is a type that FitsPlaceKind accepts for neither place kind.
  if (g_ScenarioHeader.towns.size() <= static_cast<std::size_t>(SpecialTownSlot)) return -1;
  return g_ScenarioHeader.towns[SpecialTownSlot].type;
}
// Place kind 5 wants the fairy town (type 5), kind 6 a town that moves
// (types 3, 4 and 6).
bool FitsPlaceKind(int placeKind, int townType) {
  return placeKind == PlaceMovingTown5 ? townType == 5 : townType == 3 || townType == 4 || townType == 6;
}
bool IsMovingTownPlace(int placeKind) { return placeKind == PlaceMovingTown5 || placeKind == PlaceMovingTown6; }
}  // namespace

int EventFitsSpecialTown(int event) {
  const EventRecord* record = GetEvent(event);
  if (record == nullptr) return 0;
  const int pages = record->Head.PageCount < EventPageCount ? record->Head.PageCount : EventPageCount;
  const int type = MovingTownType();
#if defined(ORV_EDITION_STANDARD)
  // Without a special town every event fits; with one, the first page that
  // names it decides.
  if (HasSpecialTown() == 0) return 1;
  for (int p = 0; p < pages; ++p) {
    const int kind = record->Pages[p].Head.PlaceKind;
    if (IsMovingTownPlace(kind)) return FitsPlaceKind(kind, type) ? 1 : 0;
  }
  return 1;
#else
  // Every page that names the special town must fit its type, so that an
  // event with such pages is refused where there is none.
  for (int p = 0; p < pages; ++p) {
    const int kind = record->Pages[p].Head.PlaceKind;
    if (IsMovingTownPlace(kind) && !FitsPlaceKind(kind, type)) return 0;
  }
  return 1;
#endif
}

namespace {
bool EventPasses(int event, bool startMode) {
  if (IsInDeck(event)) return false;
  const EventRecord* record = GetEvent(event);
  // The page count must be checked before the start-mode test reads page 1.
  if (record == nullptr || record->Head.PageCount == 0) return false;
  if (startMode && !IsStartModeLevelCode(record->Pages[0].Head.LevelCode)) return false;
  if (!EventStartConditionMet(record->Head.StartConditionKind, record->Head.StartConditionValue)) return false;
  return EventFitsSpecialTown(event) != 0;
}
}  // namespace

#if defined(ORV_EDITION_STANDARD)
int PickEvent(bool startMode) {
  const int size = SlotRangeEnd[0] - SlotRangeFirst[0];
  // The number of draws is bounded, so -1 means that no draw hit a fitting event, not that none
  // exists.
  for (int draw = 0; draw < StandardPickDraws; ++draw) {
    const int event = SlotRangeFirst[0] + Random() % size;
    if (EventPasses(event, startMode)) return event;
  }
  return -1;
}

int PickEventInRange(bool startMode, int range) {
  const int first = SlotRangeFirst[range];
  const int size = SlotRangeEnd[range] - first;
  // A random starting point and one full round try each event of the range once: with size 10 and
  // offset 7 the order is 7, 8, 9, then 0 to 6.
  const int offset = Random() % size;
  for (int i = 0; i < size; ++i) {
    const int event = first + (offset + i) % size;
    if (EventPasses(event, startMode)) return event;
  }
  return PickEvent(startMode);
}
#endif

int DrawEventForSlot(int slot, bool startMode) {
  if (slot < 0 || slot >= EventSlotCount) return -1;
#if defined(ORV_EDITION_STANDARD)
  if (startMode || slot == 0) return PickEvent(startMode);
  return PickEventInRange(startMode, slot);
#else
  const bool unseenFirst = UnseenFirstSwitch();
  auto drawFrom = [&](int first, int end) {
    for (int event : DrawEventOrder(unseenFirst, first, end)) {
      if (!EventPasses(event, startMode)) continue;
      MarkRequestedUsed(event);
      return event;
    }
    return -1;
  };
  if (startMode || slot == 0) return drawFrom(SlotRangeFirst[0], SlotRangeEnd[0]);
  const int event = drawFrom(SlotRangeFirst[slot], SlotRangeEnd[slot]);
  return event >= 0 ? event : drawFrom(SlotRangeFirst[0], SlotRangeEnd[0]);
#endif
}

int PickEventForSlot(int slot, bool startMode) {
  if (slot < 0 || slot >= EventSlotCount) return 0;
  const int event = DrawEventForSlot(slot, startMode);
  if (event < 0) return 0;
  // A failed draw has returned above with the slot untouched. EventIndex and the slot's record are
  // set before SetUpEvent, which gets just the slot number and so depends on what is stored for
  // it.
  AppendToDeck(event);
  SlotAt(slot).EventIndex = event;
  g_EventSlotRecords[slot] = GetEvent(event);
  SetUpEvent(slot);
  return 1;
}

void ResetEventSlots() {
  ClearEventSlotTable();
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    SlotAt(slot).PendingDraws = 0;
    PickEventForSlot(slot, true);
  }
  SlotAt(0).PendingDraws = 1;
}

void RefillEventsAtLevel() {
  const int level = LeaderLevel();
  if (level == g_EventSlots.Deck.Level) return;
  // The new level is stored before the refill test, so each change of level is handled once;
  // calling again at the same level does nothing.
  g_EventSlots.Deck.Level = static_cast<std::uint8_t>(level);
  if (level != RefillLevels[0] && level != RefillLevels[1] && level != RefillLevels[2]) return;
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    EventSlot& s = SlotAt(slot);
    // An empty slot draws at once. A filled one is owed a draw instead, and if its event is
    // waiting or still on page 1 it is told to finish; an event further on keeps its state.
    if (s.EventIndex == -1) {
      PickEventForSlot(slot, false);
      continue;
    }
    ++s.PendingDraws;
    if (s.State == SlotWaiting || (s.State == SlotUnderWay && s.Page == 1)) {
      s.State = SlotUnderWay;
      s.EventCommand = EventCommandFinish;
    }
  }
  // Slot 0 gets one draw more than the loop gave it, so a filled slot 0 gains two.
  ++SlotAt(0).PendingDraws;
}

int RollEventStarts() {
  if (TestScenarioFlag(0) != 1) return 0;
  int began = 0;
  for (int slot = EventSlotCount - 1; slot >= 0; --slot) {
    EventSlot& s = SlotAt(slot);
    const EventRecord* record = g_EventSlotRecords[slot];
    if (s.EventIndex == -1 || s.State != SlotWaiting || record == nullptr) continue;
    bool begin = s.HintCount >= HintCountSure;
    if (!begin) {
      const double base = record->Head.StartChance;
      // With a StartChance of 100, no hints give 100 in 1000, one gives 1100 / 3 + 100, cut to
      // 466, and two give 833. From three hints on the event begins without a draw.
      const int chance = static_cast<int>(s.HintCount * (base + StartChanceScale) / 3.0 + base);
      begin = Random() % StartChanceScale < chance;
    }
    if (begin) {
      s.State = SlotBeginRequested;
      began = 1;
    }
  }
  return began;
}
