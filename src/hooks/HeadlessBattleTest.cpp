/*
 * Sets up one battle or meeting from the platform's test options, prints how it ended and asks for
 * the quit scene. The start function parses the options into g_Test and hands the rest to a task,
 * which waits for its start frame, places the party, makes the enemy group and runs the fight. The
 * party must be placed first, because the group takes its position and side from where the party
 * stands. The field is held and hidden around the fight and restored afterwards.
 */
#include "hooks/HeadlessBattleTest.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/groups/EncounterGroups.h"
#include "battle/input/CommandInput.h"
#include "battle/groups/EncounterRules.h"
#include "battle/groups/GroupFillers.h"
#include "battle/request/BattleRequest.h"
#include "battle/request/BattleTask.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "engine/program/SceneWords.h"
#include "field/hud/FieldHud.h"
#include "field/input/FieldInput.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "platform/Platform.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Party.h"
#include "world/state/ScenePosition.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int FramesBeforeTest = 2;
constexpr int CompanionMode = 1;
constexpr int ItemKindRow = 5;
constexpr int ItemStateHeld = 16;

// Filled before the task starts and only read by it afterwards; a templateNumber of -1 asks for a
// random group instead of one chosen monster.
struct TestStart {
  bool meet = false;
  int kind = 0;
  std::string place = "world";
  int templateNumber = -1;
  std::vector<int> party;
  std::vector<int> items;
};
TestStart g_Test;

// Cuts the text at commas. Empty text gives no parts, but empty fields count: "1,,3" gives three
// parts, and "1," gives two, the last one empty.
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

// atoi turns a field that is not a number into 0, so "4,,7" reads as 4, 0, 7.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  for (const std::string& s : Split(text)) out.push_back(std::atoi(s.c_str()));
  return out;
}

void PutParty() {
  if (g_Test.place == "town") {
    EnterTown(0);
    LocationKind = LocationTown;
  } else if (g_Test.place == "dungeon") {
    EnterDungeon(0);
    LocationKind = LocationDungeon;
  } else {
    // Any other word, a misspelt one included, ends up on the world map.
    LocationKind = LocationWorldMap;
  }
  for (int templateNumber : g_Test.party) {
    // A full party or a full character table ends the loop, and the remaining templates are
    // dropped.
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
}

// Returns the new group's index, or -1 when it cannot be made or looked up.
int MakeGroup() {
  const MapPosition at = PartyMapPosition();
  const int index = CreateEncounterGroup({MapUnitRandomEncounter, at.x, at.y});
  EncounterGroup* group = nullptr;
  if (index < 0 || !GetEncounterGroup(index, &group)) return -1;
  group->encounterClass = EncounterClass();
  group->level = EncounterLevel();
  group->side = GroupSideOfParty(at.x, at.y);
  // Template 0 is a valid choice, so only a negative number means a random encounter.
  if (g_Test.templateNumber >= 0) MakeSingleMonsterGroup(group, g_Test.templateNumber);
  else StartRandomEncounter(group);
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
  // Flushed so that the line reaches a pipe or file even if the program ends abruptly afterwards.
  std::fflush(stdout);
}

void TestCaller(std::uintptr_t) {
  WaitFrames(FramesBeforeTest);
  // The player may first act in the field (the camp, its settings, the keys).
  const int startFrame = plat::HeadlessBattleFrame();
  while (plat::PresentedFrames() < startFrame) WaitFrames(1);
  PutParty();
  const int group = MakeGroup();
  // As the field does around a battle: its steps and input held, the
  // group's panels on top, the field view hidden under the battle field.
  FieldHeld = 1;
  SetHudModeA2();
  HideFieldView();
  // All three branches fall through to the restoring steps and the quit request, so a run without
  // a group still ends.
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
    std::printf("battle test: meeting result %d\n", result);
    // Other results of the meeting leave no fight to report.
    if (result == MeetFight) PrintRequest(block.fightRequest);
  } else {
    BattleRequest request{};
    // The request holds the kind in one byte, so 257 would arrive as 1.
    request.kind = static_cast<std::uint8_t>(g_Test.kind);
    request.awakeSlot = NoAwakeSlot;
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

// Returns 0 when no test was asked for or the battle text has fewer than two parts. "2,town,7"
// fights kind 2 in a town against template 7; "meet,dungeon" is a meeting with a random group.
int StartHeadlessBattleTest() {
  std::string battle, party, items;
  if (!plat::HeadlessBattleTest(battle, party, items)) return 0;
  const std::vector<std::string> parts = Split(battle);
  if (parts.size() < 2) return 0;
  g_Test.meet = parts[0] == "meet";
  g_Test.kind = g_Test.meet ? BattleKindMeetingFight : std::atoi(parts[0].c_str());
  g_Test.place = parts[1];
  g_Test.templateNumber = parts.size() > 2 ? std::atoi(parts[2].c_str()) : -1;
  g_Test.party = Numbers(party);
  g_Test.items = Numbers(items);
  // Without an input script nobody gives orders: the units act on their own.
  SetCommandInputAutopilot(plat::HeadlessScripted() ? 0 : 1);
  return StartTask(TestCaller, 0, NoCompletion, 0);
}
