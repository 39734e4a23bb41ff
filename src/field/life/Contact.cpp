// Touching a map unit: what it turns out to be, whether it surprises the
// party, and the battle or meeting that follows.

#include <vector>

#include "world/groups/EncounterGroups.h"
#include "world/groups/GroupFillers.h"
#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "field/life/MapPlace.h"
#include "field/life/MapUnits.h"
#include "field/life/StepResult.h"
#include "field/life/WanderingLists.h"
#include "field/nav/Navigation.h"
#include "event/story/SageQuestServices.h"
#include "event/story/StoryEvents.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/maps/WorldTiles.h"
#include "world/records/CharaRecord.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {

constexpr int kFirstWanderer = 7;
constexpr int kLastWanderer = IsDeluxe ? 33 : 31;
// Ids 24 to 31 are matched by the template list of the place's background, not by a home terrain.
constexpr int kLaterFirst = 24;
constexpr int kLaterLast = 31;
constexpr int kAnyWorldTerrain = 9;
constexpr int kFlagNotTalking = 1;
constexpr int kRecentDaysBase = 3;
constexpr int kRecentDaysSpread = 5;

}  // namespace

// Dungeon and town are settled first, since the map cell matters only outside them. Listed cell
// types come next, and the block's kind decides just for the types left over.
WanderingPlaceKind WanderingPlace() {
  if (LocationKind == LocationDungeon) return {7, 7};
  if (LocationKind == LocationTown) return {9, 0};
  const MapCell c = PartyCell();
  if (!g_World.OnMap(c.x, c.y)) return {0, 0};
  const int t = WorldCellType(c.x, c.y);
  if (t == 31 || t == 35) return {6, 2};
  if (t == 33 || t == 53 || t == 63) return {1, 1};
  if (t == 36) return {5, 4};
  if (t == 34 || t == 54 || t == 64) return {0, 0};
  // Other ground goes by the terrain kind of the block under it (a block's
  // class no longer tells its terrain once the regions are named).
  const RegionBlock* b = BlockUnder(c.x, c.y);
  switch (b != nullptr ? b->kind : 0) {
    case 2: return {2, 6};
    case 3: return {3, 3};
    case 4: return {4, 5};
    default: return {0, 0};
  }
}

namespace {
// A character must have a record, be outside the party, not be on a quest and be in none of the
// three excluded states before its place is compared at all.
bool Matches(int id, const WanderingPlaceKind& place) {
  const CharaRecord* r = GetCharaRecord(id);
  if (r == nullptr) return false;
  if (FindPartySlot(id) != NoPartySlot || IsAwayOnQuest(id)) return false;
  if (r->state == CharaAway || r->state == CharaEmpty || r->state == CharaGone) return false;
  if (id >= kLaterFirst && id <= kLaterLast) {
    const int number = UnitTemplateNumber(r->unit);
    for (std::uint16_t t : WanderingTemplatesOf(place.background))
      if (t == number) return true;
    return false;
  }
  const int home = r->siteKind2;
  if (home == place.terrain) return true;
  // Home value 9 fits each world map terrain except 0.
  return home == kAnyWorldTerrain && LocationKind == LocationWorldMap && place.terrain != 0;
}

// A scripted event group (kind 3) has had its event once the event bit of
// its first member's template is set: it is ignored on contact.
bool ScriptedGroupDone(const EncounterGroup& g) {
  const Combatant* first = nullptr;
  GetGroupMember(&g, 0, &first);
  return first != nullptr && TestEventBit(static_cast<std::uint16_t>(UnitTemplateNumber(*first))) != 0;
}

// The touched unit becomes character id: its own unit alone, raised to a
// level near the hero's.
void BecomeCharacter(EncounterGroup* g, int id) {
  UnitRecord* unit = GetCharaUnit(id);
  // Without a unit the group stays the monster group it was, and the contact goes on as a plain
  // encounter.
  if (unit == nullptr) return;
  const int level = RandomLevelNearLeader();
  // The level is only ever raised: a unit of level 20 keeps it when the roll gives 15. This comes
  // before the group's level is read below.
  if (UnitLevel(*unit) < level) SetUnitLevel(1, unit, level, 1);
  ClearGroupMembers(g);
  AddGroupMember(g, unit);
  g->mapUnitKind = UnitIdCharacter;
  g->leaderChara = id;
  g->level = UnitLevel(*unit);
}

// The current group is set first, then surprise is tested. SurpriseTest refuses whatever is not a
// plain monster group, so talking units and characters reach the meeting.
int Dispatch(int index, int touched) {
  g_EncounterGroups.current = index;
  EncounterGroup* g = EncounterGroupAt(index);
  if (g == nullptr) return StepNothing;
  if (SurpriseTest(*g)) return FightMapUnit(1, index, touched, 0, 0, 0);
  if (g->mapUnitKind == UnitIdTalking || g->mapUnitKind == UnitIdCharacter) return MeetMapUnit(index);
  return FightMapUnit(0, index, touched, 0, 0, 0);
}
}  // namespace

int EncounterWard() { return g_PartyRecord.encounterWard; }

int PickWanderingCharacter() {
  const WanderingPlaceKind place = WanderingPlace();
  std::vector<int> matches;
  for (int id = kFirstWanderer; id <= kLastWanderer; ++id)
    if (Matches(id, place)) matches.push_back(id);
  if (matches.empty()) return -1;
  // One match is drawn with equal chances. If it then fails the day test, no other match is tried.
  const int id = matches[static_cast<std::size_t>(Random() % static_cast<int>(matches.size()))];
  const CharaRecord* r = GetCharaRecord(id);
  const std::uint32_t days = (g_GameHeader.clock - r->timeStamp) / UnitsPerDay;
  // The days needed are rolled from 3 to 7. A stamp 2 days old fails each time, 5 days pass on
  // three of the five rolls, and 7 days or more always pass.
  if (static_cast<int>(days) < Random() % kRecentDaysSpread + kRecentDaysBase) return -1;
  return id;
}

// The tests before the roll each rule surprise out, so a random number is drawn only when surprise
// is possible.
int SurpriseTest(const EncounterGroup& group) {
  if (EncounterWard() > 0) return 0;
  if (g_GameHeader.partOfDay <= 1 && CountPartyWithEffect2() > 0) return 0;
  if (group.mapUnitKind != UnitIdMonster || group.family == UnitKindNeverSurprises) return 0;
  if (LocationKind == LocationTown) return 0;
  if (LocationKind == LocationWorldMap) {
    const MapCell c = PartyCell();
    if (!IsTileIn1To16(c.x, c.y) && !IsTileIn33To48(c.x, c.y) && !IsTile124(c.x, c.y)) return 0;
  }
  const int d = PlaceLevel();
  const UnitRecord* hero = GetCharaUnit(0);
  const int heroLevel = hero != nullptr ? UnitLevel(*hero) : 0;
  // The low limit applies once the hero is above twice the place's level: at place level 5, level
  // 10 still uses the high limit and level 11 the low one. Both are parts of 1000.
  const int limit = heroLevel > 2 * d ? SurpriseLow : SurpriseHigh;
  return Random() % 1000 < limit ? 1 : 0;
}

// Returns 0 when the contact is to be ignored and 1 when it goes ahead. On the way it may turn the
// group into a talking unit or a character, so it has to run before Dispatch reads the group's
// kind.
int ResolveContact(int index) {
  EncounterGroup* g = EncounterGroupAt(index);
  if (g == nullptr) return 0;
  if (g->family == UnitKindScripted && ScriptedGroupDone(*g)) return 0;
  if (g->mapUnitKind == UnitIdGuardian48) return 1;
  // The deluxe edition also lets the second guardian and every unit of the
  // second world pass, and its special quests may take the unit over.
  if (IsDeluxe && (g->mapUnitKind == UnitIdGuardian49 || WorkingWorldIndex() != 0)) return 1;
  if (g->mapUnitKind != UnitIdMonster) return 1;
  if constexpr (IsDeluxe) {
    const int quest = QuestContact(g);
    if (quest == 1) return 0;
    if (quest == 2) return 1;
  }
  Combatant* first = nullptr;
  GetGroupMember(g, 0, &first);
  if (first == nullptr) return 1;
  const int kind = UnitTemplateNumber(*first);
  if (IsTalkingRoamingKind(kind) && !TestUnitFlags(first, kFlagNotTalking)) {
    // The kind was read into a number beforehand, because clearing the group removes the member it
    // came from.
    ClearGroupMembers(g);
    MakeSingleMonsterGroup(g, kind);
    g->mapUnitKind = UnitIdTalking;
    return 1;
  }
  // Only groups that did not become a talking unit get this roll. If no character is picked, the
  // monsters stay as they are.
  if (Random() % 100 < WanderingCharaChance + PartyEffect1Sum()) {
    const int id = PickWanderingCharacter();
    if (id >= 0) BecomeCharacter(g, id);
  }
  return 1;
}

// Tests the party's cell without moving the units, and passes 0 as the touched value where
// MoveUnitsAndContact passes 1.
int ContactCheck() {
  if (IsEncounterFreeFloor()) return StepNothing;
  int index = -1;
  const MapCell c = PartyCell();
  if (!MapUnitAtCell(c.x, c.y, &index)) return StepNothing;
  if (!ResolveContact(index)) return StepNothing;
  return Dispatch(index, 0);
}

int MoveUnitsAndContact() {
  if (IsEncounterFreeFloor()) return StepNothing;
  MoveMapUnits();
  int result = StepNothing;
  int index = -1;
  const MapCell c = PartyCell();
  if (MapUnitAtCell(c.x, c.y, &index) && ResolveContact(index)) result = Dispatch(index, 1);
  // Spawning comes after the contact, so a new unit cannot be met in the same step, and it is left
  // out when the game is about to end.
  if (!GameOverPending) SpawnMapUnit(nullptr);
  return result;
}
