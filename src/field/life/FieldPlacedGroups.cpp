// The groups the field places itself: the guardians, the alarm group, the
// summoned unit, the camp ambush and the letter bird.

#include "world/groups/EncounterGroups.h"
#include "world/groups/GroupFillers.h"
#include "battle/request/BattleTask.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "event/runtime/EventTriggers.h"
#include "event/screens/LetterView.h"
#include "ui/hud/FieldHud.h"
#include "field/messages/FieldAnnouncements.h"
#include "field/life/MapPlace.h"
#include "field/life/MapUnits.h"
#include "field/life/StepResult.h"
#include "field/life/WanderingLists.h"
#include "field/main/FieldAction.h"
#include "field/main/FieldAutoSave.h"
#include "field/main/FieldWait.h"
#include "field/messages/FieldMessages.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "battle/scenes/MapScenes.h"
#include "world/common/GameRandom.h"
#include "world/letters/Letters.h"
#include "world/maps/DungeonCells.h"
#include "world/records/CharaRecord.h"
#include "world/records/FloorRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {
int g_SummonedWaiting = 0;
int g_AmbushPending = 0;

constexpr int kFlagAmbusher = 1;
constexpr int kBirdTemplate = 151;
constexpr int kSummonedLiking = 150;

int FindGroupWithId(std::int32_t id) {
  for (int i = 0; i < CountEncounterGroups(); ++i)
    if (const EncounterGroup* g = EncounterGroupAt(i); g != nullptr && g->mapUnitKind == id) return i;
  return -1;
}

int FindGroupAtParty() {
  int index = -1;
  const MapCell c = PartyCell();
  return MapUnitAtCell(c.x, c.y, &index) ? index : -1;
}

// Fills a random encounter at the party's cell; -1 (and nothing left) when
// no monster could be picked.
int RandomGroupAtParty() {
  const int i = MakeGroupAtParty(UnitIdMonster);
  EncounterGroup* g = EncounterGroupAt(i);
  if (g == nullptr) return -1;
  if (!StartRandomEncounter(g)) {
    RemoveEncounterGroup(i);
    return -1;
  }
  return i;
}

bool LockedDoorBeside(int x, int y) {
  const MapCell c{x, y};
  for (int dir = 0; dir < 4; ++dir) {
    const MapCell n = Neighbour(c, dir);
    if (DungeonCellAt(n.x, n.y) == CellExitDoor) return true;
  }
  return false;
}

// Starts the bird scene, trying again for a while when every task slot is
// taken (from a task only); true when it runs.
bool StartBirdLetterScene(std::int32_t* running) {
  for (int tries = 0; tries < StartRetryFrames; ++tries) {
    if (StartLetterBirdScene(running)) return true;
    WaitFrames(1);
  }
  return false;
}
}  // namespace

int SummonedUnitWaiting() { return g_SummonedWaiting; }
int AmbushPending() { return g_AmbushPending; }
void SetAmbushPending(int pending) { g_AmbushPending = pending; }

int PlaceGuardian48() {
  if (FindGroupWithId(UnitIdGuardian48) >= 0) return 1;
  const CharaRecord* r = GetCharaRecord(1);
  const FloorRecord* floor = CurrentFloor();
  if (r == nullptr || floor == nullptr || r->state == CharaAway) return 0;
  int x = r->placeValue1;
  int y = r->placeValue2;
  const bool inside = x >= 1 && y >= 1 && x <= floor->head.width - 2 && y <= floor->head.height - 2;
  if (!inside || !LockedDoorBeside(x, y)) {
    if (StairsPosition(ExitUp, g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, x, y) != 1) return 0;
  }
  ClearEncounterGroups();
  const int i = CreateEncounterGroup({UnitIdGuardian48, x, y});
  EncounterGroup* g = EncounterGroupAt(i);
  if (g == nullptr) return 0;
  g->leaderChara = 1;
  MakeGroupOfCharacter1(g);
  g->mapUnitKind = UnitIdGuardian48;
  return 1;
}

int PlaceGuardian49() {
  if (FindGroupWithId(UnitIdGuardian49) >= 0) return 1;
  const CharaRecord* r = GetCharaRecord(34);
  if (r == nullptr || r->state == CharaAway) return 0;
  ClearEncounterGroups();
  const int i = CreateEncounterGroup({UnitIdGuardian49, r->placeValue1, r->placeValue2});
  EncounterGroup* g = EncounterGroupAt(i);
  if (g == nullptr) return 0;
  g->leaderChara = 34;
  MakeGroupOfCharacter34(g);
  g->mapUnitKind = UnitIdGuardian49;
  return 1;
}

int MakeAlarmGroup() {
  for (int attempt = 0; attempt < AlarmGroupTries; ++attempt) {
    const int i = RandomGroupAtParty();
    if (i < 0) return -1;
    const Combatant* first = nullptr;
    GetGroupMember(EncounterGroupAt(i), 0, &first);
    if (first != nullptr && !IsListedMonster(first)) return i;
    RemoveEncounterGroup(i);
  }
  return -1;
}

int SummonMapUnit() {
  const int i = RandomGroupAtParty();
  EncounterGroup* g = EncounterGroupAt(i);
  if (g == nullptr) return 0;
  bool made = false;
  if (Random() % 100 < WanderingCharaChance + PartyEffect1Sum()) {
    const int id = PickWanderingCharacter();
    if (UnitRecord* unit = id >= 0 ? GetCharaUnit(id) : nullptr) {
      ClearGroupMembers(g);
      AddGroupMember(g, unit);
      g->mapUnitKind = UnitIdCharacter;
      g->leaderChara = id;
      made = true;
    }
  }
  Combatant* first = nullptr;
  GetGroupMember(g, 0, &first);
  if (!made && first != nullptr) {
    const int kind = UnitTemplateNumber(*first);
    if (IsTalkingRoamingKind(kind)) {
      ClearGroupMembers(g);
      MakeSingleMonsterGroup(g, kind);
      g->mapUnitKind = UnitIdTalking;
      made = true;
    }
  }
  if (!made) {
    RemoveEncounterGroup(i);
    return 0;
  }
  g_SummonedWaiting = 1;
  return 1;
}

void MeetSummonedUnit() {
  g_SummonedWaiting = 0;
  const int i = FindGroupAtParty();
  EncounterGroup* g = EncounterGroupAt(i);
  if (g == nullptr) return;
  for (int m = 0; m < std::min<int>(g->memberCount, GroupMemberMax); ++m)
    for (int s = 0; s < PartySlotCount; ++s) {
      const int id = PartyMember(s);
      if (id >= 0 && id < EditionCharaCount()) g->members[m].relation[id] = kSummonedLiking;
    }
  MeetMapUnit(i);
}

int CampAmbushRoll() {
  if (Random() % 100 < AmbushRollThreshold) return 0;
  if (LocationKind == LocationTown || IsEncounterFreeFloor()) return 0;
  for (int attempt = 0; attempt < AmbushTries; ++attempt) {
    const int i = RandomGroupAtParty();
    if (i < 0) return 0;
    const Combatant* first = nullptr;
    GetGroupMember(EncounterGroupAt(i), 0, &first);
    if (first != nullptr && TestUnitFlags(first, kFlagAmbusher) && !IsListedMonster(first)) {
      g_AmbushPending = 1;
      return 1;
    }
    RemoveEncounterGroup(i);
  }
  return 0;
}

void FightAmbushGroup() {
  g_AmbushPending = 0;
  const int i = FindGroupAtParty();
  if (i < 0) return;
  FightMapUnit(1, i, 0, 1, 0, 1);
}

void BirdLetterDelivery(int letter) {
  AnnounceMeeting(PickSpeaker());
  // The letter leaves the arrivals for the party's letter box.
  RemoveArrival(letter);
  QueueSentLetter(letter);
  SetHudModeA2();
  HideFieldView();
  ResetBattleState();
  const int i = MakeGroupAtParty(UnitIdTalking);
  if (EncounterGroup* g = EncounterGroupAt(i)) MakeSingleMonsterGroup(g, kBirdTemplate);
  g_EncounterGroups.current = i;
  CurrentScene = SceneBattleField;
  // The bird flies in on the battle field and sets the running word when it
  // has landed; the letter is shown then, and clearing the word lets the
  // scene end: its completion releases the field and sets the word again.
  // Only a task can wait for the scene (and for input); a scene that never
  // started is not waited for.
  std::int32_t running = 0;
  const bool scene = InTask() && StartBirdLetterScene(&running);
  if (scene) WaitWhile([&] { return running == 0; });
  WaitMessageSpeed(BirdLetterLine, InTask() ? 1 : 0);
  // A quest waiting for this letter takes it once it is read; the field
  // waits for the quest's page at its next event step.
  if (InTask()) {
    ShowReceivedLetter(letter);
    if (PostLetterReadTrigger(letter)) EventRunPending = 1;
  }
  if (scene) {
    running = 0;
    WaitWhile([&] { return running == 0; });
  }
  if (i >= 0) RemoveEncounterGroup(i);
  RefreshPartyAfterScene();
  CurrentScene = LocationKind;
  ShowFieldView();
  SetHudModeA1();
  FieldAutoSave();
}
