/*
 * Keeps the quest figures on the field in step with the state of their event slot.
 * RefreshEventMarkers looks at the slot's current page and, where it applies, the previous one;
 * RefreshPage then either sets the page's marker in list A or removes it. The figure drawn is the
 * unit stored in the slot, so SetUpMarkerUnit has to prepare it before a refresh shows the current
 * page.
 */
#include "event/runtime/EventMarkers.h"

#include <cstring>

#include "world/state/SceneWords.h"
#include "event/runtime/EventTriggers.h"
#include "event/script/PageChain.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "field/view/FieldView.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Unit.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"

namespace {

constexpr int MarkerFacing = 3;  // facing south, as the field's figures stand


// Whether the page's person follows the party already (a stored unit that
// an earlier page made a follower).
bool FollowsParty(const EventSlot& s, const EventUnitEntry& entry) {
  // Only an entry that points back to an earlier page can be a follower already; its A and B name
  // that page and the entry on it.
  if (entry.Kind != EntryEarlier) return false;
  for (const EventFollower& f : s.EventFollowerSlot)
    if (f.FollowerId != -1 && f.Page == entry.A && f.Entry == entry.B) return true;
  return false;
}

bool PartyInMarkerPlace(const EventSlot& s, int page, int level, int placeKind) {
  const EventPageMarker& m = s.PageMarker[page - 1];
  if (WorkingWorldIndex() != 0 || m.Id == -1 || m.LocationKind != LocationKind) return false;
  if (LocationKind == LocationWorldMap) return placeKind == PlaceWorld;
  if (LocationKind == LocationDungeon) {
    ResolvedPage r;
    // The slot number is worked out from the address of `s`, so callers must pass the element of
    // g_EventSlots itself, never a copy.
    ResolvePage(static_cast<int>(&s - g_EventSlots.Slots), page, &r);
    // The scene counts floors from 0 and the marker from 1: dungeonFloor 2 matches Floor 3.
    return g_SceneBlock.dungeonIndex == r.Dungeon && g_SceneBlock.dungeonFloor + 1 == m.Floor;
  }
  if (LocationKind == LocationTown) {
    const int t = CurrentTownIndex();
    if (placeKind < PlaceTown || placeKind > PlaceMovingTown6 || t < 0 ||
        static_cast<std::size_t>(t) >= g_ScenarioHeader.towns.size())
      return false;
    // Town levels are stored one below page levels, so a town with level 4 belongs to a page of
    // level 5.
    return g_ScenarioHeader.towns[static_cast<std::size_t>(t)].level + 1 == level;
  }
  return false;
}

void RefreshPage(int slot, int page, int level, int placeKind, int scene, const UnitRecord& unit) {
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || page < 1 || page > EventPageCount) return;
  const EventSlot& s = SlotAt(slot);
  const EventPageHead& head = record->Pages[page - 1].Head;
  const EventPageMarker& m = s.PageMarker[page - 1];
  if (m.Id == -1) return;
  int member = -1;
  // Everything is judged afresh on each call, so a marker disappears at the next refresh once the
  // party leaves the place or the condition stops holding. `member` is only there because
  // PageConditionHolds needs somewhere to write.
  const bool shown = scene == SceneMarker && !EndsEntries(head.Entries[0].Kind) && !FollowsParty(s, head.Entries[0]) &&
                     PartyInMarkerPlace(s, page, level, placeKind) &&
                     PageConditionHolds(head.ConditionKind, head.ConditionValue, &member);
  if (shown)
    SetMarker(MarkerListA, m.Id, m.X, m.Y, &unit, MarkerFacing, 1);
  else
    RemoveMarker(MarkerListA, m.Id);
}

}  // namespace

void RefreshEventMarkers(int slot) {
  const EventSlot& s = SlotAt(slot);
  if (s.EventIndex == -1 || s.State != SlotUnderWay) return;
  RefreshPage(slot, s.Page, s.PageLevel, s.PagePlaceKind, s.PageScene, s.MarkerUnit);
  // When both pages are the same, a second pass would overwrite the marker just set with the
  // previous page's data.
  if (s.PrevPageHasSecond != 0 && s.PrevPage != s.Page)
    RefreshPage(slot, s.PrevPage, s.PrevPageLevel, s.PrevPagePlaceKind, s.PrevPageScene, s.PrevMarkerUnit);
}

// Goes by marker id alone, whatever the slot's state, so markers of pages already passed are
// removed too.
void HideEventMarkers(int slot) {
  const EventSlot& s = SlotAt(slot);
  for (const EventPageMarker& m : s.PageMarker)
    if (m.Id != -1) RemoveMarker(MarkerListA, m.Id);
}

void SetUpMarkerUnit(int slot) {
  EventSlot& s = SlotAt(slot);
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || s.Page < 1 || s.Page > EventPageCount || s.PageScene != SceneMarker) return;
  const EventUnitEntry& entry = record->Pages[s.Page - 1].Head.Entries[0];
  if (entry.Kind == EntryEarlier) {
    // With no matching stored unit, the marker unit stays as it was.
    for (const EventStoredUnit& stored : s.EventUnitStore)
      if (stored.Page == entry.A && stored.Entry == entry.B) s.MarkerUnit = stored.Unit;
    return;
  }
  if (entry.Kind == EntryEnd || entry.Kind == EntryEndAlt || entry.Kind == EntryLeftCompanion) return;
  // Wiped first so that nothing of an earlier page's figure carries over.
  std::memset(&s.MarkerUnit, 0, sizeof s.MarkerUnit);
  // An entry that is not of kind EntryTemplate gets template 352, at the entry's own level.
  CreateUnit(entry.Kind == EntryTemplate ? entry.A : 352, 0, &s.MarkerUnit, entry.Level, 0);
}
