// Field rules whose form depends on the edition: the battle kind of a map
// unit, what a battle's outcome does to the group, which touched units pass
// as they are, where a warp leads, where the party stands after the castle
// audience, and where a fallen member stays.

#include <vector>

#include "edition/Edition.h"
#include "field/life/LifeFixture.h"
#include "field/life/MapUnitOps.h"
#include "field/nav/Navigation.h"
#include "world/state/Unit.h"

namespace {

class EditionFieldTest : public LifeScenario {};

TEST_F(EditionFieldTest, BattleKindOfAMapUnit) {
  struct Case {
    std::int32_t unit;
    int touched;
    int deluxeKind, standardKind;
  };
  const Case cases[] = {
      {UnitIdMonster, 0, BattleKindPlain, BattleKindPlain},
      {UnitIdMonster, 1, BattleKindTouched, BattleKindTouched},
      {UnitIdGuardian48, 0, BattleKindStory48, BattleKindStory48},
      {UnitIdGuardian48, 1, BattleKindStory48, BattleKindStory48},
      {UnitIdGuardian49, 0, BattleKindStory49, BattleKindPlain},
      {UnitIdGuardian49, 1, BattleKindStory49, BattleKindTouched},
  };
  for (const Case& c : cases) {
    SetUp();
    InDungeon(0, 0, 3, 3);
    const int i = PlaceGroup(3, 3, 1, 1, c.unit);
    int kind = -1;
    g_BattleHookAnswers.onBattle = [&kind](BattleRequest& r) { kind = r.kind; };
    FightMapUnit(0, i, c.touched, 0, 1, 0);
    g_BattleHookAnswers.onBattle = nullptr;
    EXPECT_EQ(kind, IsDeluxe ? c.deluxeKind : c.standardKind) << c.unit << " touched " << c.touched;
    TearDown();
  }
}

TEST_F(EditionFieldTest, WhatAnOutcomeDoesToTheGroup) {
  struct Case {
    std::uint8_t outcome;
    bool deluxeRemoved, standardRemoved;
    int awayChara;  // -1 none
  };
  const Case cases[] = {
      {OutcomeWon, true, true, -1},
      {OutcomeFled, false, false, -1},  // members left standing: the group stays
      {OutcomeSpecialWin32, true, true, 1},
      {OutcomeSpecialWin33, true, false, IsDeluxe ? 34 : -1},
  };
  for (const Case& c : cases) {
    SetUp();
    InDungeon(0, 1, 3, 3);
    const int i = PlaceGroup(3, 3, 2);
    GetCharaRecord(1)->state = CharaPresent;
    g_PartyRecord.slots[1] = 0xffff;  // character 1 waits outside the party
    CompactPartySlots();
    BattleRequest r{};
    r.outcome = c.outcome;
    UpdateGroupAfterBattle(i, r);
    EXPECT_EQ(CountEncounterGroups() == 0, IsDeluxe ? c.deluxeRemoved : c.standardRemoved) << int(c.outcome);
    if (c.awayChara >= 0) {
      const CharaRecord* away = GetCharaRecord(c.awayChara);
      ASSERT_NE(away, nullptr);
      EXPECT_EQ(away->state, CharaAway) << int(c.outcome);
      EXPECT_EQ(away->placeKind, 2) << int(c.outcome);
      EXPECT_EQ(away->floor, 1) << int(c.outcome);
    } else {
      EXPECT_NE(GetCharaRecord(1)->state, CharaAway) << int(c.outcome);
    }
    TearDown();
  }
}

TEST_F(EditionFieldTest, GuardiansPassWhenTouched) {
  for (const std::int32_t unit : {UnitIdGuardian48, UnitIdGuardian49}) {
    SetUp();
    OnWorld(5, 5);
    const int i = PlaceGroup(5, 5, 2, 1, unit);
    EXPECT_EQ(ResolveContact(i), 1) << unit;
    ASSERT_NE(Group(i), nullptr);
    EXPECT_EQ(Group(i)->mapUnitKind, unit);
    EXPECT_EQ(Group(i)->memberCount, 2);
    TearDown();
  }
}

// Floors 0-2 of dungeon 0; one floor's locked door whose corridor starts on
// its stairs (or none) decides where a teleporter leads.
TEST_F(EditionFieldTest, TeleporterFloorByTheLockedFloors) {
  if (!IsStandard) GTEST_SKIP() << "the deluxe edition asks whether the stairs lie behind the door";
  struct Case {
    int linkKind;
    int lockedFloor;  // -1 none
    bool onStairs;
    int lowest, highest;  // the floors the warp may lead to
  };
  const Case cases[] = {
      {0, 1, true, 0, 1},                        // scan down: floor 0 up to the floor found
      {0, 2, true, 0, 2},
      {0, 1, false, 0, 0},                       // the corridor starts elsewhere: floor 0
      {0, -1, false, 0, 0},
      {DungeonLinkFinal, 1, true, 1, 2},         // scan up: the floor found up to the last
      {DungeonLinkPairUpper, 0, true, 0, 2},
      {DungeonLinkFinal, -1, false, 2, 2},       // none: the last floor
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SetUp();
      DungeonRecord& d = g_ScenarioHeader.dungeons[0];
      d.linkKind = c.linkKind;
      if (c.lockedFloor >= 0) {
        FloorRecordImage& h = d.floors[static_cast<std::size_t>(c.lockedFloor)].head;
        const bool up = c.linkKind != 0;
        h.exitState = 1;
        h.exitStartX = c.onStairs ? (up ? h.backX : h.onwardX) : 4;
        h.exitStartY = c.onStairs ? (up ? h.backY : h.onwardY) : 4;
      }
      InDungeon(0, 0, 3, 3);
      SeedRandom(seed);
      ASSERT_EQ(RandomTeleport(), 1);
      EXPECT_GE(g_SceneBlock.dungeonFloor, c.lowest) << c.linkKind << " " << c.lockedFloor << " seed " << seed;
      EXPECT_LE(g_SceneBlock.dungeonFloor, c.highest) << c.linkKind << " " << c.lockedFloor << " seed " << seed;
      TearDown();
    }
  }
}

TEST_F(EditionFieldTest, AfterTheAudienceInEveryTemplate) {
  for (int layout = 0; layout < TownTemplateCount; ++layout) {
    SetUp();
    TownRecord& t = g_ScenarioHeader.towns[0];
    t.templateIndex = layout;
    for (int y = 0; y < TownMapHeight; ++y)
      for (int x = 0; x < TownMapWidth; ++x)
        t.cells[static_cast<std::size_t>(x + y * TownMapWidth)].type = TownTemplateCell(layout, x, y);
    InTown(0, 10, 20);
    const bool hall = layout <= 2 || layout >= 9;  // the castles and the fairy land
    EXPECT_EQ(PlaceAtTownGate(), hall ? 1 : 0) << layout;
    if (hall) {
      // One row below the hall door, on the hall itself.
      EXPECT_EQ(g_SceneBlock.townX, 15) << layout;
      EXPECT_EQ(g_SceneBlock.townY, 6) << layout;
      EXPECT_EQ(TownTemplateCell(layout, 15, 5), TownCellHallDoor) << layout;
      EXPECT_EQ(TownTemplateCell(layout, 15, 6), TownCellHall) << layout;
    } else if (IsStandard) {
      EXPECT_EQ(g_SceneBlock.townX, TownEntranceX) << layout;
      EXPECT_EQ(g_SceneBlock.townY, TownEntranceY) << layout;
    } else {
      EXPECT_EQ(g_SceneBlock.townX, 10) << layout;
      EXPECT_EQ(g_SceneBlock.townY, 20) << layout;
    }
    TearDown();
  }
}

TEST_F(EditionFieldTest, AHallCellThatCannotBeWalkedOnSendsThePartyToTheEntrance) {
  if (!IsStandard) GTEST_SKIP() << "the deluxe party stands below the door it found";
  TownRecord& t = g_ScenarioHeader.towns[0];
  t.cells[15 + 5 * TownMapWidth].type = TownCellHallDoor;
  t.cells[15 + 6 * TownMapWidth].type = TownCellBlocked;
  InTown(0, 10, 20);
  EXPECT_EQ(PlaceAtTownGate(), 1);
  EXPECT_EQ(g_SceneBlock.townX, TownEntranceX);
  EXPECT_EQ(g_SceneBlock.townY, TownEntranceY);
}

TEST_F(EditionFieldTest, AFallenMemberStaysWhereThePartyIs) {
  struct Case {
    int where;  // 0 world, 1 dungeon, 2 town
    int placeKind, placeIndex, floor, value1, value2;
  };
  const Case cases[] = {
      {0, 1, 0, 255, 6, 7},
      {1, 2, 1, 2, 4, 3},
      {2, 3, 1, 255, 9, 12},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.where == 0) OnWorld(6, 7);
    else if (c.where == 1) InDungeon(1, 2, 4, 3);
    else InTown(1, 9, 12);
    LeaveMemberHere(2);
    EXPECT_EQ(FindPartySlot(2), NoPartySlot) << c.where;
    EXPECT_EQ(PartyCount(), 2) << c.where;
    const CharaRecord* r = GetCharaRecord(2);
    EXPECT_EQ(r->state, CharaAway) << c.where;
    EXPECT_EQ(r->subState, 11) << c.where;
    EXPECT_EQ(r->placeKind, c.placeKind) << c.where;
    EXPECT_EQ(r->placeIndex, c.placeIndex) << c.where;
    EXPECT_EQ(r->floor, c.floor) << c.where;
    EXPECT_EQ(r->placeValue1, c.value1) << c.where;
    EXPECT_EQ(r->placeValue2, c.value2) << c.where;
    TearDown();
  }
}

}  // namespace
