// Chests, the scenario's final target and the other-world goal, and the two
// guardians.

#include "world/groups/EncounterGroups.h"
#include "world/groups/GroupFillers.h"
#include "world/state/SceneWords.h"
#include "field/messages/FieldAnnouncements.h"
#include "field/life/MapPlace.h"
#include "field/life/MapUnits.h"
#include "field/life/StepChecks.h"
#include "field/life/StepResult.h"
#include "field/life/Treasure.h"
#include "field/main/FieldAutoSave.h"
#include "field/main/FieldWait.h"
#include "field/messages/FieldMessages.h"
#include "field/nav/Navigation.h"
#include "event/story/StoryQuests.h"
#include "event/story/StoryEvents.h"
#include "world/records/GameHeader.h"
#include "world/maps/DungeonCells.h"
#include "world/records/CharaRecord.h"
#include "world/records/FloorRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {
constexpr int kMirrorTemplate = 120;
// The state character record 34 must have for SecondWorldGuardianCheck to place its guardian.
constexpr int kGuardian34State = 4;

bool AtExitCorridorStart(int d, int f) {
  // Dungeon and floor are matched first, so that CurrentFloor below is the floor asked about and
  // its exit start can be compared.
  if (g_SceneBlock.dungeonIndex != d || g_SceneBlock.dungeonFloor != f) return false;
  const FloorRecord* floor = CurrentFloor();
  return floor != nullptr && g_SceneBlock.dungeonX == floor->head.exitStartX &&
         g_SceneBlock.dungeonY == floor->head.exitStartY;
}

bool AtFinalTarget() {
  return LocationKind == LocationDungeon && AtExitCorridorStart(g_ScenarioHeader.townCount - 1, 0);
}

bool AtOtherWorldGoal() {
  // A floor of 0 means no goal is set; without this test an unset goal could match floor 0 of a
  // dungeon.
  return LocationKind == LocationDungeon && g_OtherWorldBlock.farDungeonFloor != 0 &&
         AtExitCorridorStart(g_OtherWorldBlock.farDungeon, g_OtherWorldBlock.farDungeonFloor);
}

// Works on the party's present cell, so it has to run before anything moves the party.
void MarkChestOpened() {
  const MapCell c = PartyCell();
  if (LocationKind == LocationDungeon)
    OpenChest(c.x, c.y);
  else if (LocationKind == LocationTown)
    OpenTownChest(c.x, c.y);
}

void TakeAll() {
  TakeAllBlock block;
  StartTakeAllItems(&block);
  // The block lives on this stack frame and the job started above reports through it, so the
  // function must not return until done is set.
  WaitWhile([&] { return block.done == 0; });
}

// The party's doubles, made from the mirror template: each member's values,
// statuses, timed effects, spells and equipment.
int MakeMirrorGroupAtParty() {
  const int i = MakeGroupAtParty(UnitIdMonster);
  EncounterGroup* g = nullptr;
  // A failed group becomes -1, which tells ChestAndTargetCheck to skip the battle.
  if (!GetEncounterGroup(i, &g) || g == nullptr) return -1;
  MakeDoublesGroup(g, kMirrorTemplate);
  return i;
}
}  // namespace

int ChestAndTargetCheck() {
  if (LocationKind != LocationDungeon && LocationKind != LocationTown) return StepNothing;
  int kind = 0, presentation = 0;
  const int chest = TreasureAtCell(&kind, &presentation);
  int result = StepNothing;
  switch (chest) {
    case ChestItems:
      RunQuestRequest();
      TakeAll();
      // The final target returns with its items taken but before the chest is marked opened or the
      // field saved; the other-world goal below does mark its chest.
      if (AtFinalTarget()) return StepFinalTarget;
      if (AtOtherWorldGoal()) {
        MarkChestOpened();
        return StepOtherWorldGoal;
      }
      MarkChestOpened();
      break;
    case ChestGoldKind: {
      RunQuestRequest();
      const std::int32_t gold = ChestGold();
      // An amount of 0 shows no line, yet the chest is still marked opened.
      if (gold != 0) AnnounceGold(gold);
      if (AtFinalTarget()) return StepFinalTarget;
      MarkChestOpened();
      break;
    }
    case ChestMonsters: {
      RunQuestRequest();
      const MapCell c = PartyCell();
      // The chest turns into plain floor before the fight, so it is gone even if the party is
      // pushed back or no group can be made.
      SetDungeonCell(g_SceneBlock.dungeonIndex, g_SceneBlock.dungeonFloor, c.x, c.y, CellFloor);
      AnnounceChestEnemy(PickSpeaker());
      const int i = MakeGroupAtParty(UnitIdMonster);
      EncounterGroup* g = nullptr;
      if (GetEncounterGroup(i, &g) && g != nullptr) {
        MakeGroupOfType298(g);
        result = FightMapUnit(0, i, 0, 1, 1, 0);
      }
      if (result == StepGameOver || GameOverPending) return StepGameOver;
      break;
    }
    case ChestGuarded:
      // The switch makes this a single event: once it is set, stepping here only saves.
      if (g_GameHeader.fieldSwitch133 == 0) {
        RunGuardedChestScene();
        const int i = MakeMirrorGroupAtParty();
        // Starts as won so that, when no group could be made, the test below still opens the chest
        // without a battle.
        std::uint8_t outcome = OutcomeWon;
        if (i >= 0) {
          // Applies to the next battle, so it must come directly before FightMapUnit.
          ForceNextBattleKind(BattleKindDoubles);
          result = FightMapUnit(0, i, 0, 1, 0, 0, &outcome);
        }
        if (result == StepGameOver || GameOverPending) return StepGameOver;
        // A withdrawal or a battle broken off leaves it shut, whether or not
        // the party could be pushed off its cell.
        if (result == StepNothing && outcome != OutcomeFled) {
          MarkChestOpened();
          TakeAll();
          // Set only on this path, so after a withdrawal the scene and the battle come again at
          // the next visit.
          g_GameHeader.fieldSwitch133 = 1;
        }
      }
      break;
    default: return StepNothing;
  }
  FieldAutoSave();
  // Of the battle results only a push is passed on; a win ends as StepNothing.
  return result == StepPushed ? StepPushed : StepNothing;
}

int GuardianContactCheck() {
  if (LocationKind != LocationDungeon) return StepNothing;
  if (g_SceneBlock.dungeonIndex != g_ScenarioHeader.townCount - 1 || g_SceneBlock.dungeonFloor != 0) return StepNothing;
  // The guardian has to be placed before the cell is searched, or MapUnitAtCell could not find it
  // there.
  if (!PlaceGuardian48()) return StepNothing;
  int index = -1;
  const MapCell c = PartyCell();
  if (!MapUnitAtCell(c.x, c.y, &index)) return StepNothing;
  EncounterGroup* g = nullptr;
  // Another kind of unit on this cell is left alone; this check starts a battle with the guardian
  // only.
  if (!GetEncounterGroup(index, &g) || g == nullptr || g->mapUnitKind != UnitIdGuardian48) return StepNothing;
  return FightMapUnit(0, index, 0, 0, 0, 0);
}

int SecondWorldGuardianCheck() {
  if (LocationKind != LocationDungeon || WorkingWorldIndex() == 0) return StepNothing;
  const CharaRecord* r = GetCharaRecord(34);
  if (r == nullptr || r->state != kGuardian34State) return StepNothing;
  // Record 34 itself says where the guardian stands, so dungeon and floor come from it and not
  // from the scenario header as in GuardianContactCheck.
  if (g_SceneBlock.dungeonIndex != r->placeIndex || g_SceneBlock.dungeonFloor != r->floor) return StepNothing;
  if (!PlaceGuardian49()) return StepNothing;
  int index = -1;
  const MapCell c = PartyCell();
  if (!MapUnitAtCell(c.x, c.y, &index)) return StepNothing;
  EncounterGroup* g = nullptr;
  if (!GetEncounterGroup(index, &g) || g == nullptr) return StepNothing;
  // Made the current group before the surprise test and before either a battle or a meeting
  // begins.
  g_EncounterGroups.current = index;
  // A surprise differs from the ordinary battle below only in the first argument, 1 in place of 0,
  // and it takes precedence over talking.
  if (SurpriseTest(*g)) return FightMapUnit(1, index, 0, 0, 0, 0);
  // The kind is not limited to the guardian here: a talking unit or character on the cell is met,
  // and any other kind is fought.
  if (g->mapUnitKind == UnitIdTalking || g->mapUnitKind == UnitIdCharacter) return MeetMapUnit(index);
  return FightMapUnit(0, index, 0, 0, 0, 0);
}
