/*
 * Turns what the party does (steps, arrivals, menus, actions, items used, letters read) into
 * commands for the event slots. Most posters go through PostEventTrigger, which walks the slots
 * from the highest down and stops at the first that gives up or takes the trigger; a read letter
 * goes only to the slot waiting for it. PageTakes judges place, condition and scene, and
 * OfferToSlot writes the command into the slot. A result of 1 tells the poster to wait. A slot
 * that still has a command is passed over, so the command must be cleared before it can react
 * again.
 */
#include "event/runtime/EventTriggers.h"

#include "engine/common/WorkingState.h"

#include "world/state/SceneWords.h"
#include "event/common/script/ScriptParser.h"
#include "event/script/PageChain.h"
#include "event/script/ScriptValues.h"
#include "event/slots/EventDraw.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/SpeechAbility.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenePosition.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"

namespace {

constexpr int SceneChanceSomewhere = 10;
constexpr int SceneChanceNearby = 5;

// Party slot of whoever is using an item, set only while PostItemTrigger runs; -1 otherwise.
int g_itemUser = -1;

// Reading a letter the event waits for: met by a letter page wherever the
// party is (the letter reaches it anywhere).
constexpr int TriggerLetterRead = -1;

// Two steps of danger make one level: danger 0 and 1 give level 1, danger 5 gives 5 / 2 + 1 = 3. A
// block outside the table gives -1.
int BlockLevelAt(int block) {
  const WorldRecord& world = g_World;
  if (block < 0 || static_cast<std::size_t>(block) >= world.blocks.size()) return -1;
  return world.blocks[static_cast<std::size_t>(block)].danger / 2 + 1;
}

int PartyBlock() {
  int x = 0, y = 0;
  PartyWorldCell(&x, &y);
  return g_World.OnMap(x, y) ? BlockIndexAt(x, y) : -1;
}

// Takes the first match in table order; a page level of 1 finds a town whose stored level is 0.
const TownRecord* TownRecordOfLevel(int level) {
  for (const TownRecord& town : g_ScenarioHeader.towns)
    if (town.level + 1 == level) return &town;
  return nullptr;
}

bool OnMarker(const EventPageMarker& m) {
  if (m.Id == -1 || m.LocationKind != LocationKind) return false;
  const MapPosition at = PartyMapPosition();
  if (at.x != m.X || at.y != m.Y) return false;
  // The floor counts only in a dungeon; elsewhere the cell alone decides.
  return LocationKind != LocationDungeon || g_SceneBlock.dungeonFloor + 1 == m.Floor;
}

bool TriggerMeetsScene(int kind, int value, int scene, const EventPageMarker& marker) {
  switch (kind) {
    case TriggerStep:
      // One step in ten meets a page set somewhere, one in five a page set nearby. PageTakes calls
      // this last, so a step that fails on place or condition draws no random number.
      if (scene == SceneSomewhere) return Random() % SceneChanceSomewhere == 0;
      if (scene == SceneNearby) return Random() % SceneChanceNearby == 0;
      return scene == SceneMarker && OnMarker(marker);
    case TriggerArrive: return scene == SceneOnArrival;
    case TriggerFacilityMenu: return scene >= 5 && scene <= 10 && scene == value;
    // Entering a building can meet only scenes 5 and 7; the other facilities are met through their
    // menu.
    case TriggerEnterBuilding: return (scene == 5 || scene == 7) && scene == value;
    case TriggerAction: return scene >= 11 && scene <= 17 && scene == value;
    // PageTakes has already matched the item, so there is nothing left to test.
    case TriggerItemUse: return true;
    default: return false;
  }
}

// The four values that place a page, gathered so that PageTakes can judge the slot's current and
// previous page with the same code.
struct PageWords {
  int page;
  int level;
  int placeKind;
  int scene;
};

// Whether page `w` of the slot takes the trigger; *member takes the slot a
// condition named.
bool PageTakes(int slot, const PageWords& w, int kind, int value, int* member) {
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || w.page < 1 || w.page > EventPageCount) return false;
  const EventPageHead& head = record->Pages[w.page - 1].Head;
  ResolvedPage r;
  ResolvePage(slot, w.page, &r);
  const EventSlot& s = SlotAt(slot);
  // A moving town's block comes from the slot; for the other place kinds the resolved page gives
  // it.
  const int block = w.placeKind == PlaceMovingTown5 || w.placeKind == PlaceMovingTown6 ? s.MovingTownBlock : r.Block;
  if (kind == TriggerLetterRead) {
    // Leaves out the place test, so a letter page is met wherever the letter is read; its
    // condition still has to hold.
    return w.scene == ActionBirdLetters && PageConditionHolds(head.ConditionKind, head.ConditionValue, member);
  }
  if (!PagePlaceMatches(w.level, w.placeKind, w.scene, r.Dungeon, block)) return false;
  if (kind == TriggerItemUse) {
    // PageConditionHolds answers 0 for CondItemUsed, so the item is compared here and the member
    // is its user.
    if (head.ConditionKind != CondItemUsed || head.ConditionValue != value) return false;
    *member = g_itemUser;
  } else if (kind == TriggerEnterBuilding) {
    // Entering a building meets only pages that depend on the time of day. A page with another
    // condition has to wait for the facility's menu.
    if (head.ConditionKind != CondTimeOfDay || !PageConditionHolds(head.ConditionKind, head.ConditionValue, member))
      return false;
  } else if (!PageConditionHolds(head.ConditionKind, head.ConditionValue, member)) {
    return false;
  }
  return TriggerMeetsScene(kind, value, w.scene, s.PageMarker[w.page - 1]);
}

// -1 stands for no character, which can't be missing.
bool PartyMissing(int chara) { return chara != -1 && FindPartySlot(chara) == NoPartySlot; }

}  // namespace

// Two ways to match. For most scenes the party must be in the place itself and the level must
// agree. For SceneNearby it must be on the world map, in the same block as the place. Both need
// working world 0.
int PagePlaceMatches(int level, int placeKind, int scene, int dungeon, int block) {
  if (WorkingWorldIndex() != 0) return 0;
  if (LocationKind == LocationWorldMap && placeKind == PlaceWorld && scene != SceneNearby)
    return BlockLevelAt(PartyBlock()) == level ? 1 : 0;
  if (LocationKind == LocationDungeon && placeKind == PlaceDungeon && scene != SceneNearby) {
    const int d = g_SceneBlock.dungeonIndex;
    if (d != dungeon || d < 0 || static_cast<std::size_t>(d) >= g_ScenarioHeader.dungeons.size()) return 0;
    return g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)].level + 1 == level ? 1 : 0;
  }
  if (LocationKind == LocationTown && placeKind >= PlaceTown && placeKind <= PlaceMovingTown6 && scene != SceneNearby) {
    const int t = CurrentTownIndex();
    if (t < 0 || static_cast<std::size_t>(t) >= g_ScenarioHeader.towns.size()) return 0;
    return g_ScenarioHeader.towns[static_cast<std::size_t>(t)].level + 1 == level ? 1 : 0;
  }
  if (scene != SceneNearby || LocationKind != LocationWorldMap) return 0;
  // The caller's block stands for kinds other than dungeon, town and castle; those three are
  // looked up from their map position below.
  int placeBlock = block;
  if (placeKind == PlaceDungeon) {
    if (dungeon < 0 || static_cast<std::size_t>(dungeon) >= g_ScenarioHeader.dungeons.size()) return 0;
    const DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(dungeon)];
    placeBlock = g_World.OnMap(d.x, d.y) ? BlockIndexAt(d.x, d.y) : -1;
  } else if (placeKind == PlaceTown || placeKind == PlaceCastle) {
    const TownRecord* town = TownRecordOfLevel(level);
    placeBlock = town != nullptr && g_World.OnMap(town->x, town->y) ? BlockIndexAt(town->x, town->y) : -1;
  }
  // Both blocks are -1 when unknown, so without the first test a place that can't be found would
  // match a party off the map.
  return placeBlock >= 0 && placeBlock == PartyBlock() ? 1 : 0;
}

// *memberSlot is written only when a condition that looks for a member finds one; otherwise it
// keeps the caller's value. The first fitting member in slot order wins.
int PageConditionHolds(int kind, int v, int* memberSlot) {
  auto member = [&](auto test) {
    // Starts at slot 1, so slot 0 never meets a relation or member-holds condition.
    // CondMemberTemplate has its own loop because it counts slot 0 as well.
    for (int slot = 1; slot < PartySlotCount; ++slot) {
      const UnitRecord* u = GetPartySlotUnit(slot);
      if (u != nullptr && test(slot, *u)) {
        *memberSlot = slot;
        return 1;
      }
    }
    return 0;
  };
  const GameHeader& h = g_GameHeader;
  switch (kind) {
    case CondAlways: return 1;
    case CondLevelAtLeast: return LeaderLevel() >= v;
    case CondLevelAtMost: return LeaderLevel() <= v;
    case CondGoldAtLeast: return g_PartyRecord.gold >= v;
    case CondGoldAtMost: return g_PartyRecord.gold <= v;
    case CondRelationAtLeast:
    case CondRelationAtMost:
      return member([&](int, const UnitRecord& u) {
        // Members whose template can't speak are passed over, however their relation stands.
        if (TplByte(u, tpl::Speech) != SpeechAble) return false;
        return kind == CondRelationAtLeast ? u.relation[0] >= v : u.relation[0] <= v;
      });
    case CondPartyHoldsWeapon: return PartyHoldsTableItem(true, v);
    case CondMemberHoldsWeapon: return member([&](int slot, const UnitRecord&) { return MemberHoldsTableItem(slot, true, v); });
    case CondPartyHoldsItem: return PartyHoldsTableItem(false, v);
    case CondMemberHoldsItem: return member([&](int slot, const UnitRecord&) { return MemberHoldsTableItem(slot, false, v); });
    case CondItemUsed: return 0;  // only the item trigger meets it
    case CondPartySize: return PartyCount() == v;
    case CondMemberTemplate:
      for (int slot = 0; slot < PartySlotCount; ++slot) {
        const UnitRecord* u = GetPartySlotUnit(slot);
        if (u != nullptr && UnitTemplateNumber(*u) == v) {
          *memberSlot = slot;
          return 1;
        }
      }
      return 0;
    case CondDaysElapsed:
      // Whole days only: with 100 units a day, a clock of 250 gives 2. The first test prevents a
      // division by zero.
      return h.unitsPerDay > 0 && static_cast<long long>(h.clock / static_cast<std::uint32_t>(h.unitsPerDay)) >= v;
    case CondTimeOfDay:
      switch (v) {
        // The page's values run one ahead of partOfDay and wrap round: 0 means part 3, while 1, 2
        // and 3 mean parts 0, 1 and 2.
        case 0: return h.partOfDay == 3;
        case 1: return h.partOfDay == 0;
        case 2: return h.partOfDay == 1;
        case 3: return h.partOfDay == 2;
        // Values 4 and 5 name moments of the clock, not parts of the day.
        case 4: return h.clock == 3;
        // An exact comparison, so it holds only while the clock stands at that very mark.
        case 5: return h.clock == static_cast<std::uint32_t>(h.nextPartMarks[2]);
        default: return 0;
      }
    default: return 0;
  }
}

namespace {

// The command a slot under way takes for the trigger (none when no page
// meets it): 1 when the poster must wait, 0 when it goes on.
int OfferToSlot(int slot, int kind, int value, bool* taken) {
  *taken = false;
  EventSlot& s = SlotAt(slot);
  const EventRecord* record = g_EventSlotRecords[slot];
  int member = -1;
  int command = EventCommandNone;
  int scriptPage = 0;
  // The previous page's second script is asked first, so it wins when both pages would take the
  // trigger.
  if (s.PrevPageHasSecond != 0 &&
      PageTakes(slot, {s.PrevPage, s.PrevPageLevel, s.PrevPagePlaceKind, s.PrevPageScene}, kind, value, &member)) {
    command = EventCommandSecondScript;
    scriptPage = s.PrevPage;
  } else if (PageTakes(slot, {s.Page, s.PageLevel, s.PagePlaceKind, s.PageScene}, kind, value, &member)) {
    command = EventCommandFirstScript;
    scriptPage = s.Page;
  }
  if (command == EventCommandNone) return 0;
  *taken = true;
  s.EventCommand = command;
  s.MemberSlot = member;
  const bool endOnly = ScriptIsEndOnly(record->Pages[scriptPage - 1].FirstScript) != 0;
  // A script that only ends gives the poster nothing to wait for, so it returns 0 although the
  // trigger was taken. Using an item makes the poster wait in every case.
  if (endOnly && kind != TriggerItemUse) {
    s.CommandHold = 0;
    return 0;
  }
  s.CommandHold = 1;
  return 1;
}

}  // namespace

// Gives 1 when the poster must wait for a script. A 0 can mean that no slot reacted, that one is
// giving up, or that an end-only script was taken.
int PostEventTrigger(int kind, int value) {
  for (int slot = EventSlotCount - 1; slot >= 0; --slot) {
    if (!IsEventSlotActive(slot)) continue;
    EventSlot& s = SlotAt(slot);
    if (s.State != SlotUnderWay || s.EventCommand != EventCommandNone) continue;
    const EventRecord* record = g_EventSlotRecords[slot];
    if (record == nullptr) continue;

    // Give-up test: a character the quest needs has left, or its time is up.
    bool missing = PartyMissing(s.FocusChara);
    for (std::int32_t c : s.InvolvedCharas) missing = missing || PartyMissing(c);
    // A deadline of 0 means no time limit. A clock equal to the deadline is already too late.
    if (missing || (s.Deadline != 0 && g_GameHeader.clock >= static_cast<std::uint32_t>(s.Deadline))) {
      // A missing character takes precedence over a deadline that has also passed.
      s.EventCommand = missing ? EventCommandFinish : EventCommandDeadline;
      s.CommandHold = 0;
      // The trigger is spent on giving up; slots below this one don't see it.
      return 0;
    }

    bool taken = false;
    const int wait = OfferToSlot(slot, kind, value, &taken);
    if (taken) return wait;
  }
  return 0;
}

void TieLetterToEvent(int slot, std::int32_t serial) {
  if (slot < 0 || slot >= EventSlotCount || serial < 0 || !IsEventSlotActive(slot)) return;
  // Stored one higher so that 0 can mean no letter is awaited: serial 0 is kept as 1.
  SlotAt(slot).AwaitedLetter = serial + 1;
}

// Makes no give-up test, unlike PostEventTrigger: it finds the slot that awaits this serial and
// offers the trigger to that one alone.
int PostLetterReadTrigger(std::int32_t serial) {
  if (serial < 0) return 0;
  for (int slot = EventSlotCount - 1; slot >= 0; --slot) {
    if (!IsEventSlotActive(slot)) continue;
    EventSlot& s = SlotAt(slot);
    if (s.AwaitedLetter != serial + 1) continue;
    // A busy slot keeps its awaited letter, so reading it again later can still work.
    if (s.State != SlotUnderWay || s.EventCommand != EventCommandNone || g_EventSlotRecords[slot] == nullptr) return 0;
    bool taken = false;
    const int wait = OfferToSlot(slot, TriggerLetterRead, 0, &taken);
    // The letter has done its work once a page took it; until then it may
    // be read again.
    if (taken) s.AwaitedLetter = 0;
    return wait;
  }
  return 0;
}

int PostItemTrigger(int item, int partySlot) {
  // Set before posting, because PageTakes hands it on as the command's member.
  g_itemUser = partySlot;
  // The user is the item's only while its trigger is posted, however that ends.
  ScopeExit forgetUser([] { g_itemUser = -1; });
  return PostEventTrigger(TriggerItemUse, item);
}

int PostStepTrigger() { return PostEventTrigger(TriggerStep, 0); }
int PostArrivalTrigger() { return PostEventTrigger(TriggerArrive, 0); }
// Menu and entry posters pass the facility's place code, which TriggerMeetsScene compares with the
// page's scene.
int PostStoreMenuTrigger() { return PostEventTrigger(TriggerFacilityMenu, PlaceCodeOfStore); }
int PostInnMenuTrigger() { return PostEventTrigger(TriggerFacilityMenu, PlaceCodeOfInn); }
int PostTavernMenuTrigger() { return PostEventTrigger(TriggerFacilityMenu, PlaceCodeOfTavern); }
int PostMagicHouseMenuTrigger() { return PostEventTrigger(TriggerFacilityMenu, PlaceCodeOfMagicHouse); }
int PostTempleMenuTrigger() { return PostEventTrigger(TriggerFacilityMenu, PlaceCodeOfTemple); }
int PostAudienceHallMenuTrigger() { return PostEventTrigger(TriggerFacilityMenu, PlaceCodeOfAudienceHall); }
int PostStoreEntryTrigger() { return PostEventTrigger(TriggerEnterBuilding, PlaceCodeOfStore); }
int PostTavernEntryTrigger() { return PostEventTrigger(TriggerEnterBuilding, PlaceCodeOfTavern); }
// Only values 11 to 17 can meet a page; with another value the give-up test in PostEventTrigger
// still runs.
int PostActionTrigger(int value) { return PostEventTrigger(TriggerAction, value); }
