// The map-scene task over a made scenario: requests are posted between
// frames as a quest script posts them, the task serves each and goes idle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "SceneBattleSteer.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "world/groups/EncounterGroups.h"
#include "world/groups/EncounterRules.h"
#include "world/groups/GroupFillers.h"
#include "battle/input/CommandInput.h"
#include "battle/request/BattleTask.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "ui/common/GridTables.h"
#include "support/SampleScenarioFixture.h"
#include "world/state/Party.h"
#include "world/state/PartyExp.h"
#include "world/state/ScenePosition.h"

namespace {

constexpr int FrameLimit = 3000;

class MapScenesTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(5, 2);
    ResetTaskScheduler();
    SetCommandInputAutopilot(1);
    LocationKind = LocationTown;
    for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
    PartyAdd(0, 0);
    PartyAdd(1, 6);
  }
  void TearDown() override {
    KillAllTasks();
    SetCommandInputAutopilot(0);
    ClearEncounterGroups();
    SampleScenarioFixture::TearDown();
  }

  // The scene's group where the party stands, of `members` monsters, each
  // an actor of mode 1 (opposing) or, from `partySideFrom` on, mode 6.
  void MakeGroup(int members, int partySideFrom = 5) {
    ClearEncounterGroups();
    const MapPosition at = PartyMapPosition();
    const int index = CreateEncounterGroup({MapUnitRandomEncounter, at.x, at.y});
    EncounterGroup* group = nullptr;
    ASSERT_TRUE(index >= 0 && GetEncounterGroup(index, &group));
    group->encounterClass = EncounterClass();
    group->level = EncounterLevel();
    group->side = NoGroupSide;
    ASSERT_EQ(StartRandomEncounter(group), 1);
    while (group->memberCount < members) AddGroupMember(group, &group->members[0]);
    group->memberCount = members;
    g_EncounterGroups.current = index;
    std::memset(&request_, 0xff, sizeof request_);
    for (int i = 0; i < members; ++i) request_.Actors[i] = SceneActor{i < partySideFrom ? 1 : 6, i, -1, 1};
  }

  // Starts the task as the quest script does: code -1 posted.
  void StartScene() {
    request_.Code = SceneCodeNone;
    request_.Status = SceneStatusPending;
    request_.UnitIndex = 0;
    request_.Sums[0] = request_.Sums[1] = request_.Sums[2] = 0;
    request_.Reserved = 0;
    ASSERT_EQ(StartSceneTask(&request_), 1);
    ASSERT_TRUE(RunUntil([this] { return request_.Status != SceneStatusPending; }));
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < FrameLimit; ++frame) {
      if (done()) return true;
      RunTasks();
      SteerSceneBattle(battleEnd_, &seen_);
      if (SceneTaskRunning() != 0 && !g_BattleState.defeatedFoes.empty()) {
        // What the last battle counted before its end released the field.
        foes_ = g_BattleState.defeatedFoes;
        leaderTurns_ = g_BattleState.leaderTurnCount;
      }
    }
    return done();
  }
  // Posts a request and runs frames until it was served; its status.
  int Post(int code, int slot = 0) {
    request_.Code = code;
    request_.UnitIndex = slot;
    request_.Status = SceneStatusPending;
    EXPECT_TRUE(RunUntil([this] { return request_.Status != SceneStatusPending; })) << "code " << code;
    // The task goes idle at its next frame.
    RunTasks();
    EXPECT_EQ(g_BattleState.sceneState, SceneStateIdle);
    return request_.Status;
  }
  int GroupSlotOfActor(int i) const { return g_BattleState.presentSlots[FirstGroupSlot + request_.Actors[i].Member]; }

  SceneRequest request_{};
  std::vector<DefeatedFoe> foes_;
  int leaderTurns_ = 0;
  int battleEnd_ = SceneStatusWon;
  SceneSeen seen_;
};

TEST_F(MapScenesTest, CodesWithoutAnActionShowTheActors) {
  MakeGroup(2, 1);
  StartScene();
  for (int code : {0, 2, 5, 15, 17, 40}) {
    seen_ = SceneSeen{};
    EXPECT_EQ(Post(code), SceneStatusDone) << code;
    if (code >= 17) {
      EXPECT_EQ(seen_.states.count(SceneStateOther), 1u) << code;
    }
    for (int i = 0; i < 2; ++i) {
      const BattleUnit* u = Unit(GroupSlotOfActor(i));
      EXPECT_EQ(request_.Actors[i].Cell, u->cell) << code;  // written back
      EXPECT_EQ(u->side, i == 0 ? SideOpposing : SideParty) << code;
      EXPECT_EQ(u->eventMode, i == 0 ? 1 : 6) << code;
    }
  }
  EXPECT_EQ(request_.Reserved, 0);  // no battle: nothing is rebuilt
}

// The animation request is done once its figure has glided from layout
// point 8 down to point 136 at two pixels a frame; the actors are shown
// meanwhile and their cells are not written back.
TEST_F(MapScenesTest, TheAnimationIsDoneWhenItsGlideEnds) {
  MakeGroup(1);
  StartScene();
  request_.Actors[0].Cell = -1;
  const GridPoint from = GetLayoutPointB(8), to = GetLayoutPointB(136);
  const int glide = (std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) + 1) / 2;
  ASSERT_GT(glide, 40);
  request_.Code = SceneCodeAnimation;
  request_.Status = SceneStatusPending;
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] {
    ++frames;
    return request_.Status != SceneStatusPending;
  }));
  EXPECT_EQ(request_.Status, SceneStatusDone);
  EXPECT_GE(frames, glide);
  EXPECT_LE(frames, glide + 3);
  EXPECT_EQ(Unit(GroupSlotOfActor(0))->eventMode, 1);
  EXPECT_EQ(request_.Actors[0].Cell, -1);
}

TEST_F(MapScenesTest, TheBattlesOfOneSceneAddUpTheirSums) {
  MakeGroup(2);
  StartScene();
  std::int64_t exp = 0, turns = 0, gold = 0;
  for (int battle = 0; battle < 2; ++battle) {
    EXPECT_EQ(Post(SceneCodeBattle), SceneStatusWon) << battle;
    EXPECT_EQ(request_.Reserved, 1);  // the next request rebuilds the field
    EXPECT_EQ(foes_.size(), 2u);      // this battle's own foes
    EXPECT_GT(leaderTurns_, 0);
    // Gold draws its share: each foe gives at least its floor, less than
    // the floor and its span.
    std::int64_t goldLeast = 0, goldMost = 0;
    for (const DefeatedFoe& foe : foes_) {
      exp += foe.expClass > 0 ? MonsterExpValue(foe.level, foe.expClass) : 0;
      const std::int64_t a1 = foe.level + 1, mult = foe.goldClass;
      const std::int64_t floor = mult * a1 * a1 * a1 * a1 / 2000;
      const std::int64_t span = mult * (a1 * a1 / 2);
      goldLeast += floor;
      goldMost += floor + (span > 0 ? span - 1 : 0);
    }
    turns += leaderTurns_;
    EXPECT_EQ(request_.Sums[SceneSumExp], exp) << battle;
    EXPECT_EQ(request_.Sums[SceneSumLeaderTurns], turns) << battle;
    EXPECT_GE(request_.Sums[SceneSumGold] - gold, goldLeast) << battle;
    EXPECT_LE(request_.Sums[SceneSumGold] - gold, goldMost) << battle;
    gold = request_.Sums[SceneSumGold];
  }
  EXPECT_GT(exp, 0);
  // The next request rebuilds the field first.
  EXPECT_EQ(Post(17), SceneStatusDone);
  EXPECT_EQ(request_.Reserved, 0);
}

TEST_F(MapScenesTest, ALostOrFledBattleSaysSo) {
  for (const int end : {SceneStatusFled, SceneStatusLost}) {
    GameOverPending = 0;
    MakeGroup(1);
    StartScene();
    battleEnd_ = end;
    EXPECT_EQ(Post(SceneCodeBattle), end);
    EXPECT_EQ(GameOverPending, end == SceneStatusLost ? 1 : 0);
    StopSceneTask();
    ASSERT_TRUE(RunUntil([] { return SceneTaskRunning() == 0; }));
  }
  GameOverPending = 0;
}

TEST_F(MapScenesTest, ATransferTheFullGroupHalfRefusesEndsTheRequest) {
  MakeGroup(GroupMemberMax);
  StartScene();
  EXPECT_EQ(Post(SceneCodeTransfer, 1), SceneStatusDone);
  EXPECT_EQ(Unit(1)->side, SideParty);
  EXPECT_EQ(IsSlotEmpty(1), 0);
  // With room in the group half the member crosses over.
  MakeGroup(1);
  StopSceneTask();
  ASSERT_TRUE(RunUntil([] { return SceneTaskRunning() == 0; }));
  StartScene();
  EXPECT_EQ(Post(SceneCodeTransfer, 1), SceneStatusDone);
  EXPECT_EQ(IsSlotEmpty(1), 1);
}

TEST_F(MapScenesTest, AWalkerWalledInLeavesWhereItStands) {
  MakeGroup(1);
  StartScene();
  // Member 1 stands in the middle, every cell around it walled.
  const int b = 1;
  BattleUnit* u = Unit(b);
  if (g_BattleGrid.occupancy[u->cell] == b) SetOccupant(CellUnoccupied, u->cell);
  const int middle = CellOf(8, 8);
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const int cell = CellOf(8 + dc, 8 + dr);
      if (cell == middle) continue;
      if (g_BattleGrid.occupancy[cell] != CellUnoccupied) {
        const int other = g_BattleGrid.occupancy[cell];
        SetOccupant(CellUnoccupied, cell);
        Unit(other)->cell = CellOf(0, 15);
      }
      g_BattleGrid.terrain[cell] = TerrainSmallObstacle;
    }
  u->cell = middle;
  SetOccupant(b, middle);
  int frames = 0;
  request_.Code = SceneCodeWalkOff;
  request_.UnitIndex = b;
  request_.Status = SceneStatusPending;
  ASSERT_TRUE(RunUntil([&] {
    ++frames;
    return request_.Status != SceneStatusPending;
  }));
  EXPECT_GE(frames, WalkOffStuckFrames);
  EXPECT_EQ(HasLeftField(b), 1);
  EXPECT_EQ(IsSlotEmpty(b), 1);
}

TEST_F(MapScenesTest, AWalkerLeavesByTheEdgeBehindIt) {
  MakeGroup(1);
  StartScene();
  BattleUnit* u = Unit(1);
  u->facing = DirNorth;  // turns to the south
  EXPECT_EQ(Post(SceneCodeWalkOff, 1), SceneStatusDone);
  EXPECT_EQ(u->leftBySide, 3);
  EXPECT_EQ(HasLeftField(1), 1);
}

}  // namespace
