// The field step: time passing, dispatch of commands and what the camp
// leaves behind.

#include <string>

#include "engine/common/TaskScheduler.h"
#include "field/FieldTestScenario.h"
#include "field/life/MapUnits.h"
#include "field/building/BuildingEntry.h"
#include "field/main/FieldMain.h"
#include "field/messages/FieldMessages.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "shell/save/SaveGame.h"
#include "ui/caption/CaptionWindow.h"
#include "support/ToolkitTestKit.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/records/DungeonRecord.h"
#include "world/state/Party.h"

namespace {

class FieldStepTest : public FieldScenario {
 protected:
  // A command's scene (the ferry) may leave its task running.
  void TearDown() override {
    KillAllTasks();
    FieldScenario::TearDown();
  }
  int Step(std::uint8_t code) {
    FieldInputBlock input{0, 1, code, 0};
    std::int32_t busy = 0;
    return FieldStep(&input, &busy);
  }
};

TEST_F(FieldStepTest, UnitsPerPlace) {
  OnWorld(5, 5);
  std::uint32_t before = g_GameHeader.clock;
  Step(CodeEast);
  EXPECT_EQ(g_GameHeader.clock - before, 10u);
  InDungeon(0, 0, 2, 2);
  before = g_GameHeader.clock;
  Step(CodeEast);
  EXPECT_EQ(g_GameHeader.clock - before, 2u);
  InTown(0, 5, 5);
  before = g_GameHeader.clock;
  Step(CodeNorth);
  EXPECT_EQ(g_GameHeader.clock - before, 2u);
  // No move, no time.
  before = g_GameHeader.clock;
  OnWorld(0, 0);
  Step(CodeWest);
  EXPECT_EQ(g_GameHeader.clock, before);
}

TEST_F(FieldStepTest, NightfallInAMonthTownAddsAMonth) {
  for (int type : {0, TownTypeMonthAtNight}) {
    g_ScenarioHeader.towns[0].type = type;
    g_GameHeader.clock = static_cast<std::uint32_t>(g_GameHeader.nextPartMarks[3]) - 1;
    const std::uint32_t start = g_GameHeader.clock;
    InTown(0, 5, 5);
    Step(CodeNorth);
    const std::uint32_t month = static_cast<std::uint32_t>(g_GameHeader.daysPerMonth) * UnitsPerDay;
    EXPECT_EQ(g_GameHeader.clock, start + 2u + (type == TownTypeMonthAtNight ? month : 0u)) << type;
  }
}

TEST_F(FieldStepTest, NightUnitsGoByDayOnly) {
  OnWorld(5, 5);
  g_GameHeader.clock = 100;
  UpdateDate();
  Step(CodeEast);
  EXPECT_EQ(g_FieldLifeCounters.nightRemovals, 1);
  g_GameHeader.clock = 700;
  UpdateDate();
  Step(CodeEast);
  EXPECT_EQ(g_FieldLifeCounters.nightRemovals, 1);
}

TEST_F(FieldStepTest, CommandsWithoutEffectRunThePendingCommand) {
  OnWorld(5, 5);
  g_SceneBlock.worldFacing = 2;
  for (std::uint8_t code : {CodeNoEffect33, CodeNoEffect36}) {
    // The tear's bridge over the water east of the party.
    g_World.At(6, 5) = WorldCell{30, 30, 0, 70};
    PendingCommandCode = CommandEffect275;
    const int moves = g_FieldLifeCounters.afterMoves;
    Step(code);
    EXPECT_EQ(g_FieldLifeCounters.afterMoves, moves);
    EXPECT_EQ(g_World.At(6, 5).shown, LookPath38);
    EXPECT_EQ(PendingCommandCode, NothingPending);
  }
  // An ordinary step runs the after-move sequence.
  Step(CodeEast);
  EXPECT_EQ(g_FieldLifeCounters.afterMoves, 1);
  // A camp ambush is fought by a command step.
  SetAmbushPending(1);
  Step(CodeNoEffect33);
  EXPECT_EQ(AmbushPending(), 0);
}

TEST_F(FieldStepTest, CampResultIsKeptUnlessTheCampQuit) {
  OnWorld(5, 5);
  g_CampHookAnswers.resultCode = CommandFerry;
  Step(CodeCamp);  // the camp's own step carries the command out (the ferry)
  EXPECT_EQ(PendingCommandCode, NothingPending);
  EXPECT_EQ(CurrentScene, LocationWorldMap);
  g_CampHookAnswers.nextScene = SceneMainMenu;
  Step(CodeCamp);
  CurrentScene = SceneMainMenu;
  EXPECT_EQ(FieldLeaveTest(), 1);
  // Game over raised in the camp ends the field at the next test.
  g_CampHookAnswers = {};
  g_CampHookAnswers.scripted = 1;
  g_CampHookAnswers.gameOver = 1;
  OnWorld(5, 5);
  const int moves = g_FieldLifeCounters.afterMoves;
  Step(CodeCamp);
  EXPECT_EQ(g_FieldLifeCounters.afterMoves, moves);
  EXPECT_EQ(FieldLeaveTest(), 1);
  EXPECT_EQ(NextScene, SceneGameOver);
  GameOverPending = 0;
}

TEST_F(FieldStepTest, LocationChangeSetsSceneAndTrigger) {
  // A quest page met on arriving in a town of level 1 takes the arrival.
  quest_role_seam::Page(4, 1, 0, "\\fn");
  OnWorld(7, 8);
  Step(CodeEast);  // onto town 0 at (8, 8)
  Step(CodeAct);
  EXPECT_EQ(LocationKind, LocationTown);
  EXPECT_EQ(CurrentScene, LocationTown);
  EXPECT_EQ(SlotAt(quest_role_seam::Slot).EventCommand, EventCommandFirstScript);
  EXPECT_EQ(g_SceneBlock.townX, TownEntranceX);
  EXPECT_EQ(g_SceneBlock.townY, TownEntranceY);
  EXPECT_EQ(g_ScenarioHeader.towns[0].visited, 1);
  EXPECT_EQ(g_FieldAction.actionClass, ActionNone);
  Step(CodeLeaveTown);
  EXPECT_EQ(LocationKind, LocationWorldMap);
  EXPECT_EQ(g_SceneBlock.worldX, 8);
}

TEST_F(FieldStepTest, BuildingEntryByKind) {
  TownRecord& t = g_ScenarioHeader.towns[0];
  t.cells[6 + 5 * TownMapWidth].type = TownCellDoor;
  t.cells[15 + 9 * TownMapWidth].type = TownCellGate;
  t.templateIndex = 3;
  t.buildings[2] = 13 + 2;  // a store
  // The door at (6, 5) is in slot 2 only when the slot lists say so; place
  // the door on slot 2's first cell instead.
  const int cell = TownSlotCell(2, 0);
  t.cells[static_cast<std::size_t>(cell)].type = TownCellDoor;
  const int dx = cell % TownMapWidth, dy = cell / TownMapWidth;
  InTown(0, dx, dy + 1);
  g_GameHeader.clock = 3 * 200 + 5;  // the store is closed in part 3 of the day
  quest_role_seam::Page(5, 1, 15, "\\ms(0,いらっしゃい)");  // a store page met in part 3 of the day
  g_GameHeader.partOfDay = 3;
  Step(CodeNorth);
  EXPECT_EQ(g_FacilitySeam.started, 0);  // the event took the closed store
  EXPECT_EQ(g_SceneBlock.townY, dy + 1);
  g_GameHeader.clock = 5;  // open by day
  Step(CodeNorth);
  EXPECT_EQ(g_FacilitySeam.lastCode, 4301);  // store of kind 8 without facility bit 4
  // The audience hall ends below the castle gate.
  t.templateIndex = 0;
  t.type = TownTypeMonthAtNight;
  const int hall = TownSlotCell(1, 0);
  t.cells[static_cast<std::size_t>(hall)].type = TownCellDoor;
  InTown(0, hall % TownMapWidth, hall / TownMapWidth + 1);
  Step(CodeNorth);
  EXPECT_EQ(g_FacilitySeam.lastCode, 4203);
  EXPECT_EQ(g_SceneBlock.townX, 15);
  EXPECT_EQ(g_SceneBlock.townY, 10);
}

// Entering a building covers the field with the facility, except a store
// that is not open and a tavern before it opens (state 0): their keeper or
// the knock nobody answers shows over the field.
TEST_F(FieldStepTest, OnlyAFacilityThatReceivesCoversTheField) {
  InTown(0, 5, 5);
  constexpr std::uint32_t kPart = 200;
  const struct {
    int kind;
    std::uint32_t clock;
    bool covers;
  } cases[] = {
      {BuildingStore4, 5, true},                  // open by day
      {BuildingStore8, 2 * kPart + 5, false},     // the keeper sends the party away at night
      {BuildingStore4, 3 * kPart + 5, false},     // nobody answers
      {BuildingTavern, 5, false},                 // nobody answers in the morning
      {BuildingTavern, kPart + 5, true},          // the keeper is still getting ready
      {BuildingInn1, 3 * kPart + 5, true},
      {BuildingAudienceHall, 5, true},
  };
  const std::int32_t state = FieldViewState;
  for (const auto& c : cases) {
    FieldViewState = ViewRunning;
    g_GameHeader.clock = c.clock;
    BuildingEntryBlock entry{1, ActionSpecial, SpecialBuilding, 0, c.kind, 0, 0};
    FacilityBlock facility{0, 0};
    int result = -1;
    EXPECT_EQ(EnterFacility(&entry, &facility, &result), 1) << c.kind << " " << c.clock;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(IsViewHidden(), c.covers ? 1 : 0) << c.kind << " " << c.clock;
  }
  FieldViewState = state;
}

// A hidden passage opens before the party: in a cave the path shows itself
// before the cell changes, elsewhere the wall falls (the cell changes) first.
TEST_F(FieldStepTest, AHiddenPassageOpensAsTheDungeonSays) {
  toolkit::ToolkitDisplay display;
  g_GameHeader.options.messageSpeed = 4;
  InDungeon(0, 0, 3, 3);
  for (const int type : {DungeonTypeSeaCave, DungeonTypeLabyrinth}) {
    SCOPED_TRACE(type);
    g_ScenarioHeader.dungeons[0].type = type;
    SetDungeonCell(0, 0, 4, 3, CellPassageHidden);
    CellEffectBlock block{type, 4, 3, 2, 0};
    StartTask([](std::uintptr_t b) { StartCellEffect(reinterpret_cast<CellEffectBlock*>(b)); },
              reinterpret_cast<std::uintptr_t>(&block));
    RunTasks();  // found, and a frame
    RunTasks();  // the opening is shown
    EXPECT_EQ(CellTypeAt(0, 0, 4, 3), type == DungeonTypeSeaCave ? CellPassageFound : CellPassageOpen);
    for (int i = 0; i < 1000 && block.done == 0; ++i) RunTasks();
    EXPECT_EQ(block.done, 1);
    EXPECT_EQ(CellTypeAt(0, 0, 4, 3), CellPassageOpen);
    KillAllTasks();
  }
}

TEST_F(FieldStepTest, SaveCaptionFollowsTheResult) {
  toolkit::ToolkitDisplay display;
  g_GameHeader.slotNumber = -1;  // no such slot: the save fails
  struct Seen {
    int result = -1;
    std::string caption;
  } seen;
  StartTask(
      [](std::uintptr_t a) {
        auto* s = reinterpret_cast<Seen*>(a);
        s->result = SaveFromField();
      },
      reinterpret_cast<std::uintptr_t>(&seen));
  RunTasks();
  int style = 0;
  seen.caption = GetCaptionText(&style);
  EXPECT_EQ(seen.caption, SaveFailedText);
  KillAllTasks();
  CloseCaptionWindow();
}

TEST_F(FieldStepTest, PickersWithNobodyAble) {
  InitPartyState();
  for (auto pick : {PickSpeaker, PickSpeakerByInsight, PickTalkingSpeaker, PickAwakeSpeaker, PickRandomSpeaker,
                    PickRandomTalker})
    EXPECT_EQ(pick(), NoSpeaker);
  ReleasePartyState();
}

}  // namespace
