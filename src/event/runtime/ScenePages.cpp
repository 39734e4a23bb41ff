/*
 * Fills g_SceneGroup with the units a page's script plays with and hands it to RunEventScript. A
 * first script gets units made from the page's entries or taken from the slot's store; a second
 * script gets the slot's SavedGroup back. KeepLeftPageUnits closes the circle: it reads the group
 * as it stands when the page is left and writes SavedGroup and the store. It must therefore run
 * before either builder clears the group for another page or slot.
 */
#include "event/runtime/ScenePages.h"

#include <cstring>

#include "event/common/script/ScriptParser.h"
#include "event/script/EventScript.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "world/state/SeenBits.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/EventTable.h"

// One group serves all slots, so its contents belong to whichever script it was last built for.
EventSceneMember g_SceneGroup[EventEntryCount];

namespace {

constexpr int TownspersonTemplate = 352;
constexpr int FalconTemplate = 151;
constexpr int LevelModeLow = 4;  // level bytes 1-4 make a monster-like unit, above a character


void ClearGroup() { std::memset(g_SceneGroup, 0, sizeof(EventSceneMember) * EventEntryCount); }

// A page's person goes by the entry's name wherever a unit's name is shown
// (message speakers, the profile panel, $nm once he joins); the template
// copy keeps its own name.
void NameUnit(UnitRecord& unit, const char* name) {
  if (name[0] == '\0') return;
  char* field = unit.name;
  std::memset(field, 0, NameSize);
  std::size_t n = 0;
  while (n + 1 < static_cast<std::size_t>(NameSize) && n < static_cast<std::size_t>(EntryNameSize) && name[n] != '\0') ++n;
  // The field was zeroed and n stays below NameSize, so a name that is too long is cut and still
  // ends in a zero byte.
  std::memcpy(field, name, n);
}

EventStoredUnit* StoredUnit(EventSlot& s, int page, int entry) {
  for (EventStoredUnit& stored : s.EventUnitStore)
    if (stored.Page == page && stored.Entry == entry) return &stored;
  return nullptr;
}

void MakeEntryUnit(const EventUnitEntry& entry, UnitRecord& unit) {
  std::memset(&unit, 0, sizeof unit);
  int templ = entry.A;
  if (entry.Kind >= EntryShopkeeper && entry.Kind < EntryFalcon) templ = TownspersonTemplate;
  if (entry.Kind == EntryFalcon) templ = FalconTemplate;
  // Level 0 gives mode 0, levels 1 to 4 give mode 2 and higher ones mode 1: level 3 makes mode 2,
  // level 12 mode 1.
  const int mode = entry.Level == 0 ? 0 : entry.Level <= LevelModeLow ? 2 : 1;
  CreateUnit(templ, mode, &unit, entry.Level, 0);
  // For these kinds A holds a portrait and not a template number, so it is set on the unit once
  // that is made.
  if (entry.Kind >= EntryShopkeeper && entry.Kind < EntryFalcon) SetTplU16(unit, tpl::Portrait, entry.A);
}

}  // namespace

void BuildFirstScriptGroup(int slot) {
  EventSlot& s = SlotAt(slot);
  for (EventFollower& f : s.EventFollowerSlot) {
    if (f.FollowerId == -1) continue;
    RemoveFollower(f.FollowerId);
    f.FollowerId = f.Page = f.Entry = -1;
  }
  // Cleared before the page is checked: a missing record or a bad page number leaves an empty
  // group, not the previous one.
  ClearGroup();
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || s.Page < 1 || s.Page > EventPageCount) return;
  const EventPage& page = record->Pages[s.Page - 1];
  const bool comesBack = ScriptStartsWithCb(page.FirstScript) != 0;
  for (int i = 0; i < EventEntryCount; ++i) {
    const EventUnitEntry& entry = page.Head.Entries[i];
    if (EndsEntries(entry.Kind) || entry.Kind > EntryLeftCompanion) break;
    EventSceneMember& m = g_SceneGroup[i];
    m.Mode = entry.Level;
    m.Kind = entry.Kind;
    if (entry.Kind == EntryEarlier) {
      const EventStoredUnit* stored = StoredUnit(s, entry.A, entry.B);
      if (stored != nullptr) m.Unit = stored->Unit;
      else m.Kind = 0;  // nothing was kept of it: the member is absent
    } else if (entry.Kind == EntryLeftCompanion) {
      // Unless the script passes ScriptStartsWithCb and a companion was kept, the member has its
      // kind but an all-zero unit.
      if (comesBack && s.LeftCompanion != -1) m.Unit = s.LeftCompanionUnit;
    } else {
      MakeEntryUnit(entry, m.Unit);
      NameUnit(m.Unit, s.EntryNames[s.Page - 1][i]);
      if (entry.Kind < EntryFalcon) MarkCharacterSeen(UnitTemplateNumber(m.Unit), UnitPortrait(m.Unit));
    }
  }
  // An unset or empty member slot leaves the former FocusChara in place.
  if (s.MemberSlot >= 0 && s.MemberSlot < PartySlotCount && PartyMember(s.MemberSlot) != NoPartySlot)
    s.FocusChara = PartyMember(s.MemberSlot);
  if (s.Page == 1) MarkEventSeen(s.EventIndex);
}

void BuildSecondScriptGroup(int slot) {
  EventSlot& s = SlotAt(slot);
  ClearGroup();
  const EventRecord* record = g_EventSlotRecords[slot];
  // With no valid previous page, Mode falls back to 0 and Kind to the saved kind.
  const EventPageHead* prev =
      record != nullptr && s.PrevPage >= 1 && s.PrevPage <= EventPageCount ? &record->Pages[s.PrevPage - 1].Head : nullptr;
  for (int i = 0; i < EventEntryCount; ++i) {
    const EventSceneMember& saved = s.SavedGroup[i];
    if (saved.Kind == 0 || saved.Kind == EntryEndAlt) break;
    g_SceneGroup[i].Unit = saved.Unit;
    g_SceneGroup[i].Mode = prev != nullptr ? prev->Entries[i].Level : 0;
    g_SceneGroup[i].Kind = prev != nullptr ? prev->Entries[i].Kind : saved.Kind;
  }
}

int RunEventPageScript(int slot, int which, int continuing) {
  if (which == ScriptWhichFirst)
    BuildFirstScriptGroup(slot);
  else
    BuildSecondScriptGroup(slot);
  return RunEventScript(g_SceneGroup, slot, which, continuing);
}

void KeepLeftPageUnits(int slot, int leftPage, const EventPageHead& left) {
  EventSlot& s = SlotAt(slot);
  if (left.HasSecondScript != 0) std::memcpy(s.SavedGroup, g_SceneGroup, sizeof s.SavedGroup);
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr) return;
  for (int e = 1; e <= EventEntryCount; ++e) {
    const EventUnitEntry& entry = left.Entries[e - 1];
    if (EndsEntries(entry.Kind)) break;
    const EventSceneMember& m = g_SceneGroup[e - 1];
    if (entry.Kind == EntryEarlier) {
      // This unit came from the store, so its present state is written back for the next page that
      // refers to it.
      if (EventStoredUnit* stored = StoredUnit(s, entry.A, entry.B)) stored->Unit = m.Unit;
      continue;
    }
    bool referred = false;
    // Entries are referred to by a number from 1: the third entry, index 2, is wanted when some
    // page's entry has A equal to leftPage and B equal to 3.
    for (int p = 0; p < EventPageCount && !referred; ++p)
      for (const EventUnitEntry& later : record->Pages[p].Head.Entries)
        if (later.Kind == EntryEarlier && later.A == leftPage && later.B == e) referred = true;
    // A unit already in the store is not replaced when its page is left again.
    if (!referred || StoredUnit(s, leftPage, e) != nullptr) continue;
    // The first place with Page -1 is taken; when none is free the unit is not kept, and a page
    // referring to it finds the member absent.
    for (EventStoredUnit& stored : s.EventUnitStore) {
      if (stored.Page != -1) continue;
      stored.Page = leftPage;
      stored.Entry = e;
      stored.Unit = m.Unit;
      stored.Kind = entry.Kind;
      break;
    }
  }
}
