// Map units: moving, chasing, vanishing at daybreak, and what touching one
// leads to; battle results as the field applies them.

#include "field/life/LifeFixture.h"
#include "field/life/MapPlace.h"
#include "field/life/WanderingLists.h"
#include "field/main/FieldAction.h"
#include "event/story/TripScenes.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"

namespace {

class MapUnitsTest : public LifeScenario {};

TEST_F(MapUnitsTest, ChasersTakeTheNearestFreeNeighbourFirstOnTies) {
  // Party at (7, 7), group at (5, 5): east and south are both at distance
  // 2; east comes first.
  int chases = 0;
  for (int seed = 0; seed < 300; ++seed) {
    ClearEncounterGroups();
    OnWorld(7, 7);
    const int i = PlaceGroup(5, 5, 1);
    EncounterGroup* g = Group(i);
    UnitMovement(*g) = UnitRoaming;
    SetTplByte(g->members[0], tpl::Attribute, 3);
    SeedRandom(static_cast<std::uint32_t>(seed));
    MoveMapUnits();
    if (CountEncounterGroups() == 0) continue;
    g = Group(0);
    if (UnitMovement(*g) != UnitChasing) continue;
    ++chases;
    EXPECT_EQ(g->x, 6);
    EXPECT_EQ(g->y, 5);
    EXPECT_EQ(UnitFacing(*g), 2);
  }
  EXPECT_GT(chases, 0);
}

TEST_F(MapUnitsTest, UnitsWanderOnlyOntoFreeCellsAndStillOnesStay) {
  OnWorld(10, 10);
  for (int seed = 0; seed < 200; ++seed) {
    ClearEncounterGroups();
    const int still = PlaceGroup(3, 3, 1);
    const int roaming = PlaceGroup(0, 0, 1);  // a corner: west and north are off the map
    UnitMovement(*Group(roaming)) = UnitRoaming;
    (void)still;
    SeedRandom(static_cast<std::uint32_t>(seed));
    MoveMapUnits();
    for (int i = 0; i < CountEncounterGroups(); ++i) {
      const EncounterGroup* g = Group(i);
      EXPECT_TRUE(IsInsideMap(g->x, g->y));
      if (UnitMovement(*Group(i)) == UnitStill) {
        EXPECT_EQ(g->x, 3);
        EXPECT_EQ(g->y, 3);
      }
    }
  }
}

TEST_F(MapUnitsTest, NightOnlyUnitsLeaveAtDaybreak) {
  OnWorld(5, 5);
  const int night = PlaceGroup(1, 1, 1);
  Group(night)->family = UnitKindNightOnly;
  PlaceGroup(2, 2, 1);
  RemoveNightUnits();
  ASSERT_EQ(CountEncounterGroups(), 1);
  EXPECT_EQ(Group(0)->x, 2);
}

TEST_F(MapUnitsTest, BrokenUnitsFromASaveAreDropped) {
  OnWorld(5, 5);
  PlaceGroup(1, 1, 1);
  Group(PlaceGroup(2, 2, 1))->memberCount = 9;
  Group(PlaceGroup(3, 3, 1))->x = 500;
  DropBrokenMapUnits();
  ASSERT_EQ(CountEncounterGroups(), 1);
  EXPECT_EQ(Group(0)->x, 1);
}

TEST_F(MapUnitsTest, WardStopsSurprises) {
  InDungeon(0, 0, 3, 3);
  const int i = PlaceGroup(3, 3, 1);
  int surprises = 0;
  for (int n = 0; n < 4000; ++n) surprises += SurpriseTest(*Group(i));
  EXPECT_GT(surprises, 0);
  g_PartyRecord.encounterWard = 100;
  for (int n = 0; n < 4000; ++n) EXPECT_EQ(SurpriseTest(*Group(i)), 0);
  // Groups that never surprise, and towns.
  g_PartyRecord.encounterWard = 0;
  Group(i)->family = UnitKindNeverSurprises;
  for (int n = 0; n < 1000; ++n) EXPECT_EQ(SurpriseTest(*Group(i)), 0);
}

// The ward lowers the chance of a new unit from 15 to 7 in a hundred: the
// step's first draw decides, and only a draw under the chance goes on to
// place a unit. The same draws decide with and without the ward.
TEST_F(MapUnitsTest, TheWardLowersTheSpawnChanceFrom15To7) {
  OnWorld(10, 10);
  int onlyUnwarded = 0;
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    SeedRandom(seed);
    const int roll = Random() % 100;
    onlyUnwarded += roll >= SpawnChanceWarded && roll < SpawnChance ? 1 : 0;
    for (const int ward : {0, 800}) {
      ClearEncounterGroups();
      g_PartyRecord.encounterWard = ward;
      SeedRandom(seed);
      ResetRandomDrawCount();
      SpawnMapUnit(nullptr);
      EXPECT_EQ(RandomDrawCount() > 1, roll < (ward > 0 ? 7 : 15)) << seed << " ward " << ward;
    }
  }
  EXPECT_GT(onlyUnwarded, 0);
}

TEST_F(MapUnitsTest, ATalkingMonsterMeetsInsteadOfFighting) {
  InDungeon(0, 0, 3, 3);
  const int i = PlaceGroup(3, 3, 2);
  SetTplU16(Group(i)->members[0], tpl::Number, TalkingRoamingKinds()[0]);
  g_FieldAction.moved = 1;
  EXPECT_EQ(ContactCheck(), StepNothing);
  EXPECT_EQ(g_BattleHookAnswers.meetings, 1);
  EXPECT_EQ(g_BattleHookAnswers.battles, 0);
  EXPECT_EQ(CountEncounterGroups(), 0);  // a meeting removes the group
}

// A scripted event group (kind 3) fights until the event bit of its
// leader's template is set; then touching it does nothing.
TEST_F(MapUnitsTest, AScriptedGroupIsIgnoredOnceItsEventBitIsSet) {
  const bool ownsBits = ScenarioEventBits.bytes == nullptr;
  if (ownsBits) {
    ASSERT_TRUE(AllocEventBits());
  }
  constexpr std::uint16_t kTemplate = 120;
  for (int done = 0; done < 2; ++done) {
    if (done) SetEventBit(kTemplate);
    g_BattleHookAnswers.battles = 0;
    ClearEncounterGroups();
    InDungeon(0, 0, 3, 3);
    const int i = PlaceGroup(3, 3, 1);
    Group(i)->family = UnitKindScripted;
    SetTplU16(Group(i)->members[0], tpl::Number, kTemplate);
    g_BattleHookAnswers.battles = 0;
    ContactCheck();
    EXPECT_EQ(g_BattleHookAnswers.battles, done ? 0 : 1) << done;
    EXPECT_EQ(CountEncounterGroups(), done ? 1 : 0) << done;
  }
  if (ownsBits) FreeScenarioBits();
}

TEST_F(MapUnitsTest, AFledGroupWithMembersStaysAndCountsTheBattle) {
  InDungeon(0, 0, 3, 3);
  const int i = PlaceGroup(3, 3, 2);
  g_BattleHookAnswers.outcome = OutcomeFled;
  g_BattleHookAnswers.escapeSide = 3;  // south
  g_BattleHookAnswers.onBattle = [](BattleRequest& r) { r.groupResults[0] = GroupResultFell; };
  EXPECT_EQ(FightMapUnit(0, i, 0, 0, 1, 0), StepPushed);
  EXPECT_EQ(g_SceneBlock.dungeonY, 4);
  ASSERT_EQ(CountEncounterGroups(), 1);
  EXPECT_EQ(Group(0)->memberCount, 1);
  EXPECT_EQ(UnitBattlesFought(*Group(0)), 1);
}

TEST_F(MapUnitsTest, FleeingIntoRockOrOffTheMapStaysPut) {
  InDungeon(0, 0, 1, 3);  // west of it is the rock border
  BattleRequest r{};
  r.outcome = OutcomeFled;
  r.escapeSide = 1;  // west
  EXPECT_EQ(FleeStep(r), 0);
  EXPECT_EQ(g_SceneBlock.dungeonX, 1);
  EXPECT_EQ(g_SceneBlock.dungeonFacing, 0);
  OnWorld(0, 0);
  r.escapeSide = 0;  // north, off the map
  EXPECT_EQ(FleeStep(r), 0);
  EXPECT_EQ(g_SceneBlock.worldY, 0);
}

// A battle broken off is left by no side: the party withdraws the way it
// came, one cell back against its facing, and faces that way; where that
// cell cannot be walked on it stays.
TEST_F(MapUnitsTest, ABrokenOffBattleTakesThePartyBackTheWayItCame) {
  BattleRequest r{};
  r.outcome = OutcomeFled;
  r.escapeSide = NoEscapeSide;
  InDungeon(0, 0, 3, 3);
  g_SceneBlock.dungeonFacing = 2;  // came from the west
  EXPECT_EQ(FleeStep(r), 1);
  EXPECT_EQ(g_SceneBlock.dungeonX, 2);
  EXPECT_EQ(g_SceneBlock.dungeonY, 3);
  EXPECT_EQ(g_SceneBlock.dungeonFacing, 0);
  InDungeon(0, 0, 1, 3);  // west of it is the rock border
  g_SceneBlock.dungeonFacing = 2;
  EXPECT_EQ(FleeStep(r), 0);
  EXPECT_EQ(g_SceneBlock.dungeonX, 1);
  // A battle won or lost moves nobody.
  r.outcome = OutcomeWon;
  InDungeon(0, 0, 3, 3);
  g_SceneBlock.dungeonFacing = 2;
  EXPECT_EQ(FleeStep(r), 0);
  EXPECT_EQ(g_SceneBlock.dungeonX, 3);
}

// The field's battle step says "pushed" only when the party was moved: a
// withdrawal into rock leaves it where it fought, and the step checks do
// not run again on that cell.
TEST_F(MapUnitsTest, AFledBattleThatCannotPushThePartyIsNoPush) {
  InDungeon(0, 0, 1, 3);
  const int i = PlaceGroup(1, 3, 2);
  g_BattleHookAnswers.outcome = OutcomeFled;
  g_BattleHookAnswers.escapeSide = 1;  // west: the rock border
  std::uint8_t outcome = 0;
  EXPECT_EQ(FightMapUnit(0, i, 0, 0, 1, 0, &outcome), StepNothing);
  EXPECT_EQ(outcome, OutcomeFled);
  EXPECT_EQ(g_SceneBlock.dungeonX, 1);
}

TEST_F(MapUnitsTest, BattleOutcomesOnTheField) {
  struct Case {
    std::uint8_t outcome;
    int result;
    bool gameOver;
    bool gold;
  };
  for (const Case c : {Case{OutcomeWon, StepNothing, false, true}, Case{OutcomeFled, StepPushed, false, false},
                       Case{OutcomeLost, StepGameOver, true, false}}) {
    SetUp();
    InDungeon(0, 0, 3, 3);
    const int i = PlaceGroup(3, 3, 3, 4);
    g_BattleHookAnswers.outcome = c.outcome;
    g_BattleHookAnswers.escapeSide = 2;
    g_BattleHookAnswers.onBattle = [](BattleRequest& r) {
      if (r.outcome == OutcomeFled) r.goldSum = 0;
    };
    const std::int32_t exp = GetCharaUnit(0)->experience;
    EXPECT_EQ(FightMapUnit(0, i, 0, 0, 1, 0), c.result);
    EXPECT_EQ(GameOverPending != 0, c.gameOver);
    EXPECT_EQ(g_PartyRecord.gold > 0, c.gold);
    EXPECT_EQ(GetCharaUnit(0)->experience > exp, c.outcome == OutcomeWon);
    EXPECT_EQ(CurrentScene, LocationDungeon);
    if (c.outcome == OutcomeWon) {
      EXPECT_EQ(CountEncounterGroups(), 0);
    }
    TearDown();
  }
}

TEST_F(MapUnitsTest, CapturedAndFallenMembersAreSentAway) {
  InDungeon(0, 1, 3, 3);
  const int i = PlaceGroup(3, 3, 1);
  g_BattleHookAnswers.onBattle = [](BattleRequest& r) {
    r.memberResults[1] = 47;
    r.memberResults[2] = 255;
  };
  EXPECT_EQ(FightMapUnit(0, i, 0, 0, 1, 0), StepNothing);
  EXPECT_EQ(PartyCount(), 1);
  for (int id : {1, 2}) {
    const CharaRecord* r = GetCharaRecord(id);
    EXPECT_EQ(r->state, CharaAway) << id;
    EXPECT_EQ(r->placeKind, 2) << id;
    EXPECT_EQ(r->floor, 1) << id;
  }
}

TEST_F(MapUnitsTest, HeroFallenOnTheTripReturnsOrEndsTheGame) {
  if (!IsDeluxe) GTEST_SKIP() << "the standard edition has no trip";
  // The hero falling in a battle the others win, and the whole party lost:
  // on the trip neither ends the game; the return is left to the field.
  for (std::uint8_t outcome : {OutcomeWon, OutcomeLost}) {
    for (int bringsBack : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "outcome " << int(outcome) << " trip " << bringsBack);
      SetUp();
      g_OtherWorldBlock.tripState = bringsBack ? 4 : 0;
      InDungeon(0, 0, 3, 3);
      const int i = PlaceGroup(3, 3, 1);
      g_BattleHookAnswers.outcome = outcome;
      g_BattleHookAnswers.onBattle = [](BattleRequest& r) { r.memberResults[0] = 255; };
      const int r = FightMapUnit(0, i, 0, 0, 1, 0);
      EXPECT_EQ(g_OtherWorldBlock.tripState, bringsBack ? 4 : 0);
      EXPECT_EQ(TripReturnDue(), bringsBack);
      EXPECT_EQ(GameOverPending != 0, bringsBack == 0);
      EXPECT_EQ(r, bringsBack ? StepMovedAway : StepGameOver);
      DropTripReturn();
      TearDown();
    }
  }
}

// In a camp ambush the member who gives the alarm (the best insight among
// those who can speak) is the one left awake; nobody when nobody can speak,
// and nobody in a battle that is no camp ambush.
TEST_F(MapUnitsTest, TheAmbushLeavesTheAlarmGiverAwake) {
  struct Case {
    const char* what;
    int surprise, campAmbush;
    int insight[3];
    int status[3];
    int awake;
  };
  const Case cases[] = {
      {"the sharpest is awake", 1, 1, {10, 30, 20}, {0, 0, 0}, 1},
      {"not one who cannot speak", 1, 1, {10, 30, 20}, {0, 64, 0}, 2},
      {"nobody can speak", 1, 1, {10, 30, 20}, {64, 128, 16}, NoAwakeSlot},
      {"a surprise that is no camp ambush", 1, 0, {10, 30, 20}, {0, 0, 0}, NoAwakeSlot},
      {"a plain battle", 0, 0, {10, 30, 20}, {0, 0, 0}, NoAwakeSlot},
  };
  for (const Case& c : cases) {
    SetUp();
    InDungeon(0, 0, 3, 3);
    for (int s = 0; s < 3; ++s) {
      GetCharaUnit(s)->working[ValInsight] = static_cast<std::uint16_t>(c.insight[s]);
      GetCharaUnit(s)->status = static_cast<std::uint16_t>(c.status[s]);
    }
    const int i = PlaceGroup(3, 3, 1);
    std::int32_t awake = 99;
    std::uint8_t kind = 255;
    g_BattleHookAnswers.onBattle = [&](BattleRequest& r) {
      awake = r.awakeSlot;
      kind = r.kind;
    };
    FightMapUnit(c.surprise, i, 0, 1, 1, c.campAmbush);
    EXPECT_EQ(awake, c.awake) << c.what;
    EXPECT_EQ(kind == BattleKindAmbush, c.campAmbush == 1) << c.what;
    TearDown();
  }
}

TEST_F(MapUnitsTest, EncounterFreeFloors) {
  const int final = g_ScenarioHeader.townCount - 1;
  InDungeon(final, 0, 3, 3);
  EXPECT_EQ(IsEncounterFreeFloor(), 1);
  PlaceGroup(3, 3, 1);
  EXPECT_EQ(ContactCheck(), StepNothing);
  EXPECT_EQ(g_BattleHookAnswers.battles, 0);
  InDungeon(final, 1, 3, 3);
  EXPECT_EQ(IsEncounterFreeFloor(), 0);
}

}  // namespace
