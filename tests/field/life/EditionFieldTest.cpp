// Field rules whose form depends on the edition: the battle kind of a map
// unit, what a battle's outcome does to the group, which touched units pass
// as they are, where a warp leads, where the party stands after the castle
// audience, and where a fallen member stays.

#include <string>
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

// Floors 0-2 of dungeon 0; one floor is split down column 3 by a wall whose
// opening at 3,3 is its locked door (stairs back at 1,1 on one side, stairs
// onward at 5,5 on the other). Where that door's corridor starts decides
// which stairs lie behind it, and so where a teleporter may lead: never past
// a door whose way on lies behind it, never into the part behind a door.
TEST_F(EditionFieldTest, TeleporterFloorByTheLockedFloors) {
  struct Case {
    int linkKind;
    int lockedFloor;     // -1 none
    int startX, startY;  // the locked door's corridor start
    int lowest, highest;  // the floors the warp may lead to
  };
  const int downNone = IsDeluxe ? 2 : 0, upNone = IsDeluxe ? 0 : 2;
  const Case cases[] = {
      {0, 1, 5, 5, 0, 1},                  // scan down: the way on (onward) lies behind the door
      {0, 1, 4, 2, 0, 1},                  // the same where the corridor starts beside the stairs
      {0, 2, 4, 4, 0, 2},
      {0, 1, 2, 4, 0, downNone},      // only the way back lies behind it: the scan goes on
      {0, -1, 0, 0, 0, downNone},
      {DungeonLinkFinal, 1, 2, 2, 1, 2},   // scan up: the way on (back) lies behind the door
      {DungeonLinkPairUpper, 0, 2, 4, 0, 2},
      {DungeonLinkFinal, 1, 4, 4, upNone, 2},
      {DungeonLinkFinal, -1, 0, 0, upNone, 2},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      SetUp();
      DungeonRecord& d = g_ScenarioHeader.dungeons[0];
      d.linkKind = c.linkKind;
      if (c.lockedFloor >= 0) {
        FloorRecord& fl = d.floors[static_cast<std::size_t>(c.lockedFloor)];
        for (int y = 1; y <= 5; ++y) fl.cells[static_cast<std::size_t>(3 + y * 7)].type = CellRock;
        fl.cells[3 + 3 * 7].type = CellExitDoor;
        fl.head.exitState = 1;
        fl.head.exitX = fl.head.exitY = 3;
        fl.head.exitStartX = c.startX;
        fl.head.exitStartY = c.startY;
        // The corridor start holds a chest unless it is the stairs.
        std::int32_t& start = fl.cells[static_cast<std::size_t>(c.startX + c.startY * 7)].type;
        if (start == CellFloor) start = CellChestExit;
      }
      InDungeon(0, 0, 3, 4);
      SeedRandom(seed);
      const std::string what = std::to_string(c.linkKind) + " " + std::to_string(c.lockedFloor) + " seed " +
                               std::to_string(seed);
      ASSERT_EQ(RandomTeleport(), 1) << what;
      EXPECT_GE(g_SceneBlock.dungeonFloor, c.lowest) << what;
      EXPECT_LE(g_SceneBlock.dungeonFloor, c.highest) << what;
      if (g_SceneBlock.dungeonFloor == c.lockedFloor) {
        EXPECT_EQ(g_SceneBlock.dungeonX < 3, c.startX > 3) << what << ": set down behind the door";
      }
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
