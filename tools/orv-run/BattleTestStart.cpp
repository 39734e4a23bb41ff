// orv-run's battle test start (--battle): once the requested new game is
// made, the party is put at the world start, a town gate or dungeon 0's
// stairs, companions and items are added, and a test caller runs the field's
// fight or meeting protocol, prints the request's outputs and ends the
// program. Only orv-run-test-<edition> holds it; the programs do not.

#include "BattleTestStart.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "world/groups/EncounterGroups.h"
#include "battle/input/CommandInput.h"
#include "world/groups/EncounterRules.h"
#include "world/groups/GroupFillers.h"
#include "battle/request/BattleRequest.h"
#include "battle/request/BattleTask.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "event/screens/ScriptScreens.h"
#include "world/state/OptionValues.h"
#include "world/state/SceneWords.h"
#include "ui/hud/FieldHud.h"
#include "field/input/FieldInput.h"
#include "field/life/AmbushWatch.h"
#include "field/life/MapUnits.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "platform/Platform.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/records/UnitSlots.h"
#include "world/state/Party.h"
#include "world/state/ScenePosition.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"

#include "../common/StoryLineReader.h"

namespace {
// What orv-run passed on: the battle (ORV_HEADLESS_BATTLE) with the party
// (ORV_HEADLESS_PARTY) and the items (ORV_HEADLESS_ITEMS), each as orv-run
// was given it; false without a request or on another backend.
bool BattleRequested(std::string& battle, std::string& party, std::string& items) {
  if (plat::ActiveBackend() != plat::BackendKind::Headless) return false;
  const char* text = std::getenv("ORV_HEADLESS_BATTLE");
  if (text == nullptr || *text == '\0') return false;
  battle = text;
  const char* p = std::getenv("ORV_HEADLESS_PARTY");
  party = p != nullptr ? p : "";
  const char* i = std::getenv("ORV_HEADLESS_ITEMS");
  items = i != nullptr ? i : "";
  return true;
}

// The item rows the first companion carries (--carry); empty when none.
std::string CarriedRows() {
  const char* text = std::getenv("ORV_HEADLESS_CARRY");
  return text != nullptr ? text : "";
}

// The frame before which the start waits, so that the player can first act
// in the field (--battle-frame); 0 when not given.
int StartFrame() {
  const char* text = std::getenv("ORV_HEADLESS_BATTLE_FRAME");
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long frame = std::strtol(text, &end, 10);
  return *end == '\0' && frame > 0 && frame <= 1000000 ? static_cast<int>(frame) : 0;
}

// True when the run was given an input script: a player takes part.
bool Scripted() {
  const char* path = std::getenv("ORV_HEADLESS_SCRIPT");
  return path != nullptr && *path != '\0';
}

constexpr int FramesBeforeTest = 2;
constexpr int CompanionMode = 1;
constexpr int ItemKindRow = 5;
constexpr int ItemStateHeld = 16;
constexpr int ScrollRow = 1;           // item.dat byte +39 of a scroll
constexpr int CarriedSlots[2][2] = {{FirstMagicSlot + SpellSlots, 23}, {FirstItemSlot, 39}};

struct TestStart {
  bool meet = false;
  int kind = 0;
  std::string place = "world";
  int templateNumber = -1;
  int chara = -1;   // a character met ("cN"), else -1
  int liking = -1;  // its liking of every other character ("cN:V"), else -1
  std::vector<int> party;
  std::vector<int> items;
  std::vector<int> carried;
};
TestStart g_Test;

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= text.size() && !text.empty()) {
    const std::size_t end = text.find(',', pos);
    parts.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return parts;
}

std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  for (const std::string& s : Split(text)) out.push_back(std::atoi(s.c_str()));
  return out;
}

// The first companion (the hero when none joined) carries the rows of
// --carry as a bought scroll or item would be carried: a scroll in the first
// free scroll slot, another row in the first free item slot; a row that fits
// nowhere is left out.
void Carry() {
  const int carrier = PartyCount() > 1 ? 1 : 0;
  UnitRecord* unit = GetPartySlotUnit(carrier);
  if (unit == nullptr) return;
  for (int row : g_Test.carried) {
    const ItemRecord* record = nullptr;
    if (!GetItem(&record, row) || record == nullptr) continue;
    const bool scroll = record->ScrollFlag == ScrollRow;
    const auto [first, last] = CarriedSlots[scroll ? 0 : 1];
    for (int slot = first; slot <= last; ++slot) {
      if (GetMemberSlot(carrier, slot) != NoItem) continue;
      SetMemberSlot(carrier, slot, NewInstanceOf(scroll ? ItemKindScroll : ItemKindItem, row));
      break;
    }
  }
}

void PutParty() {
  if (g_Test.place == "town") {
    EnterTown(0);
    LocationKind = LocationTown;
  } else if (g_Test.place == "dungeon") {
    EnterDungeon(0);
    LocationKind = LocationDungeon;
  } else {
    LocationKind = LocationWorldMap;
  }
  for (int templateNumber : g_Test.party) {
    if (PartyCount() >= PartySlotCount) break;
    const int id = FindFreeCharaSlot();
    if (id == NoChara) break;
    DeleteChara(id);
    UnitRecord* unit = GetCharaUnit(id);
    if (unit == nullptr) continue;
    CreateUnit(templateNumber, CompanionMode, unit, 0, 0);
    PartyAdd(PartyCount(), id);
  }
  for (int row : g_Test.items) AddPartyItem(CreateItemInstance(ItemKindRow, row, ItemStateHeld, 0));
  Carry();
}

int MakeGroup() {
  const MapPosition at = PartyMapPosition();
  const int index = CreateEncounterGroup({MapUnitRandomEncounter, at.x, at.y});
  EncounterGroup* group = nullptr;
  if (index < 0 || !GetEncounterGroup(index, &group)) return -1;
  group->encounterClass = EncounterClass();
  group->level = EncounterLevel();
  group->side = GroupSideOfParty(at.x, at.y);
  if (g_Test.chara >= 0) {
    // Met as a wandering character is: its own unit alone.
    const CharaRecord* record = GetCharaRecord(g_Test.chara);
    UnitRecord* unit = GetCharaUnit(g_Test.chara);
    const bool free = record != nullptr && unit != nullptr && FindPartySlot(g_Test.chara) == NoPartySlot &&
                      record->state != CharaEmpty && record->state != CharaGone && record->state != CharaCleared;
    if (!free) {
      RemoveEncounterGroup(index);
      return -1;
    }
    if (g_Test.liking >= 0)
      for (int id = 0; id < CharaCount; ++id)
        if (id != g_Test.chara) unit->relation[id] = static_cast<std::uint8_t>(g_Test.liking);
    ClearGroupMembers(group);
    AddGroupMember(group, unit);
    group->mapUnitKind = UnitIdCharacter;
    group->leaderChara = g_Test.chara;
    group->level = UnitLevel(*unit);
  } else if (g_Test.templateNumber >= 0) {
    MakeSingleMonsterGroup(group, g_Test.templateNumber);
  } else {
    StartRandomEncounter(group);
  }
  g_EncounterGroups.current = index;
  return index;
}

void PrintRequest(const BattleRequest& r) {
  std::printf("battle test: outcome %d, leader turns %d, escape side %d, members", r.outcome, r.leaderTurns,
              r.escapeSide);
  for (int m : r.memberResults) std::printf(" %d", m);
  std::printf(", group");
  for (int g : r.groupResults) std::printf(" %d", g);
  std::printf(", exp %d, gold %d, special %d, bonus %d\n", r.expSum, r.goldSum, r.specialFlag, r.bonusFlag);
  std::fflush(stdout);
}

// Without a script nobody reads the story scene that opens a battle of
// kind 10 or 16: each of its lines is answered as a reader answers it.
void StoryReaderTask(std::uintptr_t) {
  bool pressed = false;
  for (;;) {
    PostStoryLineAnswer(pressed);
    WaitFrames(1);
  }
}

void TestCaller(std::uintptr_t) {
  WaitFrames(FramesBeforeTest);
  // The player may first act in the field (the camp, its settings, the keys).
  const int startFrame = StartFrame();
  while (plat::PresentedFrames() < startFrame) WaitFrames(1);
  PutParty();
  const int group = MakeGroup();
  // As the field does around a battle: its steps and input held, the
  // group's panels on top, the field view hidden under the battle field.
  FieldHeld = 1;
  SetHudModeA2();
  HideFieldView();
  if (group < 0) {
    std::printf("battle test: no group\n");
  } else if (g_Test.meet) {
    MeetingBlock block{};
    EncounterGroup* g = nullptr;
    GetEncounterGroup(group, &g);
    block.leaderChara = g->leaderChara;
    block.firstMember = &g->members[0];
    block.fightRequest.kind = BattleKindMeetingFight;
    ResetBattleState();
    CurrentScene = SceneBattleField;
    const int result = RunMeeting(block);
    // What the met character now thinks of each member (-1: no character met).
    const UnitRecord* met = g_Test.chara >= 0 ? GetCharaUnit(g_Test.chara) : nullptr;
    std::printf("battle test: meeting result %d, members %d, liking", result, PartyCount());
    for (int slot = 0; slot < PartyCount(); ++slot) {
      const int id = PartyMember(slot);
      std::printf(" %d", met != nullptr && id >= 0 && id < CharaCount ? met->relation[id] : -1);
    }
    std::printf("\n");
    if (result == MeetFight) PrintRequest(block.fightRequest);
  } else {
    BattleRequest request{};
    request.kind = static_cast<std::uint8_t>(g_Test.kind);
    // An ambush starts as the field starts one: one member keeps watch.
    request.awakeSlot = g_Test.kind == BattleKindAmbush ? AmbushAwakeSlot() : NoAwakeSlot;
    ResetBattleState();
    CurrentScene = SceneBattleField;
    FightBattle(request);
    PrintRequest(request);
  }
  ShowFieldView();
  SetHudModeA1();
  FieldHeld = 0;
  RemoveEncounterGroup(group);
  NextScene = SceneQuit;
}
}  // namespace

int StartHeadlessBattleTest() {
  std::string battle, party, items;
  if (!BattleRequested(battle, party, items)) return 0;
  const std::vector<std::string> parts = Split(battle);
  if (parts.size() < 2) return 0;
  g_Test.meet = parts[0] == "meet";
  g_Test.kind = g_Test.meet ? BattleKindMeetingFight : std::atoi(parts[0].c_str());
  g_Test.place = parts[1];
  const std::string who = parts.size() > 2 ? parts[2] : std::string();
  g_Test.chara = !who.empty() && who[0] == 'c' ? std::atoi(who.c_str() + 1) : -1;
  const std::size_t colon = who.find(':');
  g_Test.liking = g_Test.chara >= 0 && colon != std::string::npos ? std::atoi(who.c_str() + colon + 1) : -1;
  g_Test.templateNumber = !who.empty() && who[0] != 'c' ? std::atoi(who.c_str()) : -1;
  g_Test.party = Numbers(party);
  g_Test.items = Numbers(items);
  g_Test.carried = Numbers(CarriedRows());
  // Without an input script nobody gives orders: the units act on their own.
  SetCommandInputAutopilot(Scripted() ? 0 : 1);
  if (!Scripted() && !g_Test.meet && (g_Test.kind == BattleKindStory48 || g_Test.kind == BattleKindStory49) &&
      !StartTask(StoryReaderTask, 0, NoCompletion, 0))
    return 0;
  return StartTask(TestCaller, 0, NoCompletion, 0);
}
