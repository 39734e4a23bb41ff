// Field codes to movement and actions on the world map, in towns and in
// dungeons.

#include "event/story/StoryTestKit.h"
#include "field/nav/Navigation.h"
#include "field/FieldTestScenario.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCellTypes.h"

namespace {

using NavigationTest = FieldScenario;

TEST_F(NavigationTest, WorldStepsRespectBlockedTilesAndPathLooks) {
  OnWorld(2, 2);
  g_World.At(3, 2).tile = 50;  // mountain
  WorldMoveInput(CodeEast);
  EXPECT_EQ(g_SceneBlock.worldX, 2);
  EXPECT_EQ(g_FieldAction.moved, 0);
  EXPECT_EQ(g_SceneBlock.worldFacing, FacingEast);
  g_World.At(3, 2).shown = LookPath37;
  WorldMoveInput(CodeEast);
  EXPECT_EQ(g_SceneBlock.worldX, 3);
  EXPECT_EQ(g_FieldAction.moved, 1);
  // The map edge stops the party.
  OnWorld(0, 0);
  WorldMoveInput(CodeWest);
  WorldMoveInput(CodeNorth);
  EXPECT_EQ(g_SceneBlock.worldX, 0);
  EXPECT_EQ(g_SceneBlock.worldY, 0);
}

TEST_F(NavigationTest, TownWinsOverDungeonOnOneCell) {
  g_ScenarioHeader.towns[0].x = 5;
  g_ScenarioHeader.towns[0].y = 5;
  OnWorld(4, 5);
  WorldMoveInput(CodeEast);
  EXPECT_EQ(g_SceneBlock.worldPlaceKind, 1);
  EXPECT_EQ(g_SceneBlock.worldPlaceIndex, 0);
  WorldMoveInput(CodeAct);
  EXPECT_EQ(g_FieldAction.actionClass, ActionLocationChange);
  EXPECT_EQ(g_FieldAction.code, ChangeToDungeon);  // entering tries the dungeon first
  // A closed town entry gives the notice.
  OnWorld(12, 12);
  quest_role_seam::Role(RoleTownsClosed, 1 << (1 + 1));
  EXPECT_EQ(WorldEnter(CodeAct), 1);
  EXPECT_EQ(g_FieldAction.actionClass, ActionSpecial);
  EXPECT_EQ(g_FieldAction.code, SpecialEntryClosed);
}

TEST_F(NavigationTest, TownEdgesDoorsAndGate) {
  struct Case {
    int x, y, facing;
    std::uint8_t cls, code;
    int endX, endY;
  } cases[] = {
      {0, 10, FacingWest, ActionLocationChange, ChangeToWorld, 0, 10},
      {20, 10, FacingEast, ActionLocationChange, ChangeToWorld, 20, 10},
      {10, 31, FacingSouth, ActionLocationChange, ChangeToWorld, 10, 31},
      {10, 0, FacingNorth, ActionNone, ActionNone, 10, 0},  // north is never an exit
      {5, 5, FacingSouth, ActionStep, StepCodeTown, 5, 6},
      {5, 5, FacingEast, ActionSpecial, SpecialBuilding, 5, 5},  // door at (6, 5): no move
  };
  g_ScenarioHeader.towns[0].cells[6 + 5 * TownMapWidth].type = TownCellDoor;
  for (const Case& c : cases) {
    InTown(0, c.x, c.y);
    g_FieldAction.actionClass = g_FieldAction.code = ActionNone;
    TownMoveInput(c.facing);
    EXPECT_EQ(g_FieldAction.actionClass, c.cls) << c.x << "," << c.y;
    EXPECT_EQ(g_FieldAction.code, c.code) << c.x << "," << c.y;
    EXPECT_EQ(g_SceneBlock.townX, c.endX);
    EXPECT_EQ(g_SceneBlock.townY, c.endY);
  }
  // The gate: refused, the party stays; let in, it stands below the hall door.
  TownRecord& t = g_ScenarioHeader.towns[0];
  t.cells[15 + 9 * TownMapWidth].type = TownCellGate;
  t.cells[15 + 5 * TownMapWidth].type = TownCellHallDoor;
  InTown(0, 15, 10);
  // The gate's scene runs in a task, as the field's step does.
  EXPECT_TRUE(storytest::RunInTask([] { TownMoveInput(FacingNorth); }));
  EXPECT_EQ(g_SceneBlock.townY, 10);
  // In a castle town of type 5 the gate stands empty and lets the party in.
  t.type = 5;
  EXPECT_TRUE(storytest::RunInTask([] { TownMoveInput(FacingNorth); }));
  EXPECT_EQ(g_SceneBlock.townX, 15);
  EXPECT_EQ(g_SceneBlock.townY, 6);
  EXPECT_EQ(g_FieldAction.moved, 0);
}

TEST_F(NavigationTest, BuildingKindsByLayoutBase) {
  TownRecord& t = g_ScenarioHeader.towns[0];
  InTown(0, 1, 1);
  struct Case {
    int layout, code, slot, facilityBits, kind;
  } cases[] = {
      {0, 0, 2, 1, BuildingInn1},        {0, 1, 2, 0, BuildingInn2},   {3, 15, 2, 4, BuildingStore4},
      {4, 16, 3, 0, BuildingStore8},     {6, 30, 2, 0, BuildingTavern}, {7, 33, 4, 0, BuildingMagicHouse},
      {9, 47, 5, 0, BuildingTemple},     {0, 2, 1, 0, BuildingAudienceHall}, {10, 40, 1, 0, BuildingAudienceHall},
      {3, 13 + 9, 2, 0, 0},              {12, 0, 2, 0, 0},
  };
  for (const Case& c : cases) {
    t.templateIndex = c.layout;
    t.buildings[c.slot] = c.code;
    t.facilityBits = c.facilityBits;
    EXPECT_EQ(BuildingKindAt(c.slot), c.kind) << c.layout << " " << c.code;
  }
}

TEST_F(NavigationTest, StairsAndShaft) {
  struct Case {
    int dungeon, type, floor, x, y, code;
    std::uint8_t location, action;
    int endFloor;
  } cases[] = {
      // Up at floor 0: the last dungeon leads into its town, another to the world.
      {1, DungeonTypeLabyrinth, 0, 1, 1, CodeAct2, LocationIndexTown, ChangeToTown, 0},
      {0, DungeonTypeLabyrinth, 0, 1, 1, CodeAct, LocationIndexWorld, ChangeToWorld, 0},
      {0, DungeonTypeLabyrinth, 1, 1, 1, CodeAct2, LocationIndexDungeon, ChangeFloorCode, 0},
      {0, DungeonTypeLabyrinth, 0, 5, 5, CodeAct3, LocationIndexDungeon, ChangeFloorCode, 1},
      // Down from the last floor: a tower is left, another stays on its floor.
      {0, DungeonTypeTower, 2, 5, 5, CodeAct3, LocationIndexWorld, ChangeToWorld, 2},
      {0, DungeonTypeLabyrinth, 2, 5, 5, CodeAct3, LocationIndexDungeon, ChangeFloorCode, 2},
      // The shaft: down from 0, up from the last shaft floor, both ways between.
      {0, DungeonTypeLabyrinth, 0, 3, 1, CodeAct, LocationIndexDungeon, ChangeFloorCode, 1},
      {0, DungeonTypeLabyrinth, 2, 3, 1, CodeAct, LocationIndexDungeon, ChangeFloorCode, 1},
      {0, DungeonTypeLabyrinth, 1, 3, 1, CodeAct3, LocationIndexDungeon, ChangeFloorCode, 2},
      {0, DungeonTypeLabyrinth, 1, 3, 1, CodeAct2, LocationIndexDungeon, ChangeFloorCode, 0},
  };
  for (const Case& c : cases) {
    g_ScenarioHeader.dungeons[static_cast<std::size_t>(c.dungeon)].type = c.type;
    InDungeon(c.dungeon, c.floor, c.x, c.y);
    g_FieldAction.actionClass = g_FieldAction.code = ActionNone;
    DungeonMoveInput(c.code);
    EXPECT_EQ(g_FieldAction.location, c.location) << c.dungeon << " " << c.floor << " " << c.x;
    EXPECT_EQ(g_FieldAction.code, c.action) << c.dungeon << " " << c.floor << " " << c.x;
    EXPECT_EQ(g_SceneBlock.dungeonFloor, c.endFloor) << c.dungeon << " " << c.floor << " " << c.x;
  }
  // Out of the last dungeon the party stands on its entrance in the town.
  InDungeon(1, 0, 1, 1);
  DungeonMoveInput(CodeAct2);
  EXPECT_EQ(g_SceneBlock.worldPlaceIndex, 1);
  EXPECT_EQ(g_SceneBlock.townX, 4);
  EXPECT_EQ(g_SceneBlock.townY, 4);
}

TEST_F(NavigationTest, UnrecordedStairsKeepThePartyOnTheFloor) {
  auto& h = g_ScenarioHeader.dungeons[0].floors[1].head;
  h.backX = h.backY = NoCoord;
  InDungeon(0, 0, 5, 5);
  DungeonMoveInput(CodeAct3);
  EXPECT_EQ(g_SceneBlock.dungeonFloor, 1);
  EXPECT_GE(DungeonCellAt(g_SceneBlock.dungeonX, g_SceneBlock.dungeonY), 0);
  // A saved position off the floor, or beyond the dungeons, is survived.
  InDungeon(0, 1, 400, -3);
  KeepPartyOnMap();
  EXPECT_GE(DungeonCellAt(g_SceneBlock.dungeonX, g_SceneBlock.dungeonY), 0);
  InDungeon(99, 7, 1, 1);
  DungeonMoveInput(CodeEast);
  DungeonMoveInput(CodeAct);
  EXPECT_EQ(g_FieldAction.moved, 0);
}

TEST_F(NavigationTest, LockedDoorOpensEveryDoorOfItsKey) {
  AllocKeys(1);
  AllocLocks(2);
  g_KeyTable.keys[0].id = 7;
  g_KeyTable.keyCount = 1;
  for (int i = 0; i < 2; ++i) {
    LockRecord& l = g_KeyTable.locks[static_cast<std::size_t>(i)];
    l.lockId = static_cast<std::uint16_t>(10 + i);
    l.keyId = 7;
    l.inUse = 1;
    l.dungeon = 0;
    l.floor = static_cast<std::uint16_t>(i);
    auto& h = g_ScenarioHeader.dungeons[0].floors[static_cast<std::size_t>(i)].head;
    h.exitNumber = 10 + i;
    h.exitState = 1;
    h.exitX = 4;
    h.exitY = 3;
    SetCell(0, i, 4, 3, CellExitDoor);
  }
  g_KeyTable.lockCount = 2;
  InDungeon(0, 0, 3, 3);
  DungeonMoveInput(CodeEast);
  EXPECT_EQ(g_SceneBlock.dungeonX, 3);  // no key: the door stays shut
  EXPECT_EQ(CellTypeAt(0, 0, 4, 3), CellExitDoor);
  TakeKey(7);
  DungeonMoveInput(CodeEast);
  EXPECT_EQ(g_FieldAction.code, SpecialDoorOpened);
  EXPECT_EQ(g_SceneBlock.dungeonX, 3);  // the party stays in front this step
  EXPECT_EQ(CellTypeAt(0, 0, 4, 3), CellExitOpen);
  EXPECT_EQ(CellTypeAt(0, 1, 4, 3), CellExitOpen);
  EXPECT_EQ(g_ScenarioHeader.dungeons[0].floors[1].head.exitState, 0);
  EXPECT_EQ(IsKeyHeld(7), 0);
  DungeonMoveInput(CodeEast);
  EXPECT_EQ(g_SceneBlock.dungeonX, 4);
}

TEST_F(NavigationTest, HiddenPassageAndWarps) {
  SetCell(0, 0, 4, 3, CellPassageHidden);
  InDungeon(0, 0, 3, 3);
  DungeonMoveInput(CodeEast);
  EXPECT_EQ(g_FieldAction.code, SpecialCellChange);
  EXPECT_EQ(g_FieldAction.targetX, 4);
  EXPECT_EQ(g_SceneBlock.dungeonX, 3);
  g_ScenarioHeader.dungeons[0].objects = {WarpObject{1, 0, 0, 3, 3, 1, 2, 2, 2}};
  EXPECT_EQ(WarpKindAt(3, 3), 1);
  EXPECT_EQ(FindWarp(), 1);
  EXPECT_EQ(g_SceneBlock.dungeonIndex, 1);
  EXPECT_EQ(g_SceneBlock.dungeonFloor, 2);
  EXPECT_EQ(g_ScenarioHeader.dungeons[1].visited, 1);
  InDungeon(0, 0, 3, 3);
  FallToNextFloor();
  EXPECT_EQ(g_SceneBlock.dungeonFloor, 1);
  EXPECT_EQ(RandomTeleport(), 1);
  EXPECT_EQ(DungeonCellAt(g_SceneBlock.dungeonX, g_SceneBlock.dungeonY), CellFloor);
}

}  // namespace
