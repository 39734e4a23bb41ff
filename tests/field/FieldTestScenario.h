#pragma once
// A small hand-made scenario for the field tests: a 20 x 20 world, two
// dungeons of three 7 x 7 floors (the last one lies under town 1) and two
// towns, with the party state reset around each test.

#include <gtest/gtest.h>

#include "world/state/SceneWords.h"
#include "field/life/MapUnits.h"
#include "field/main/FieldAction.h"
#include "field/view/FieldView.h"
#include "support/fakes/CampScreenFake.h"
#include "field/life/MapUnitOps.h"
#include "support/CurrentWorld.h"
#include "town/frame/FacilityStart.h"
#include "support/QuestRoleSeam.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/gen/town/TownMaps.h"
// (KeyTable.h clashes with the input header over KeyHeld.)
void ResetKeyTable();
#include "world/maps/DungeonCellTypes.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"
#include "world/tables/GameTables.h"

class FieldScenario : public ::testing::Test {
 protected:
  static constexpr int kFloor = 7;

  void SetUp() override {
    // The generator as the program starts with it: what a test draws (and
    // the frames it shows) must not depend on the tests run before it.
    SeedRandom(1);
    ResetGameHeader();
    Calendar();
    g_SceneBlock = SceneBlock{};
    g_FieldAction = {};
    g_FieldAction.actionClass = ActionNone;
    g_FieldLifeCounters = {};
    quest_role_seam::Clear();
    g_CampHookAnswers = {};
    g_CampHookAnswers.scripted = 1;
    g_FacilitySeam = {};
    g_FacilitySeam.scripted = 1;
    SetCurrentWorld(0);
    MakeWorld();
    g_ScenarioHeader = ScenarioHeader{};
    g_ScenarioHeader.dungeons = {MakeDungeon(0, 0, 255, 5, 5), MakeDungeon(1, 0, 1, 4, 4)};
    g_ScenarioHeader.dungeonCount = 2;
    g_ScenarioHeader.towns = {MakeTown(0, 0, 8, 8), MakeTown(1, 0, 12, 12)};
    g_ScenarioHeader.townCount = 2;
    ResetKeyTable();
    // The field's markers are refreshed as the field starts; a test that
    // shows the view without that must not see another test's markers.
    for (int list = 0; list < MarkerListCount; ++list) ClearMarkers(list);
  }
  void TearDown() override {
    g_ScenarioHeader = ScenarioHeader{};
    g_World = WorldRecord{};
    ResetKeyTable();
    g_SceneBlock = SceneBlock{};
    // The camp, the towns and the facilities answer for themselves again:
    // a scripted camp left behind would never open in a later test.
    quest_role_seam::Clear();
    g_CampHookAnswers = {};
    g_FacilitySeam = {};
  }

  static void MakeWorld() {
    g_World = WorldRecord{};
    g_World.width = g_World.height = 20;
    g_World.cellCount = 400;
    g_World.cells.assign(400, WorldCell{32, 32, 0, 1});
  }

  // Floors: all open inside a rock border, stairs back at (1, 1), onward at
  // (5, 5), shaft at (3, 1).
  static DungeonRecord MakeDungeon(int index, int type, int town, int x, int y) {
    DungeonRecord d;
    d.id = index + 1;
    d.type = type;
    d.town = town;
    d.x = x;
    d.y = y;
    d.floorCount = 3;
    d.arrivalFloorCount = 1;
    d.shaftFloorCount = 3;
    for (int f = 0; f < 3; ++f) {
      FloorRecord fl;
      fl.head.width = fl.head.height = kFloor;
      fl.head.backX = fl.head.backY = 1;
      fl.head.onwardX = fl.head.onwardY = 5;
      fl.head.shaftX = 3;
      fl.head.shaftY = 1;
      fl.head.exitNumber = NoCoord;
      fl.cells.assign(kFloor * kFloor, DungeonCell{CellRock, 0, 0, 0});
      for (int yy = 1; yy < kFloor - 1; ++yy)
        for (int xx = 1; xx < kFloor - 1; ++xx) fl.cells[static_cast<std::size_t>(xx + yy * kFloor)].type = CellFloor;
      fl.cells[1 + 1 * kFloor].type = CellStairsBack;
      fl.cells[5 + 5 * kFloor].type = CellStairsOnward;
      fl.cells[3 + 1 * kFloor].type = CellShaft;
      d.floors.push_back(fl);
    }
    return d;
  }

  static TownRecord MakeTown(int index, int layout, int x, int y) {
    TownRecord t;
    t.id = index + 1;
    t.extra = 255;
    t.x = x;
    t.y = y;
    t.width = TownMapWidth;
    t.height = TownMapHeight;
    t.templateIndex = layout;
    t.entranceX = TownEntranceX;
    t.entranceY = TownEntranceY;
    t.cells.assign(TownMapCells, TownCell{TownCellWalk, 0, 0, 0});
    return t;
  }

  static void SetCell(int d, int f, int x, int y, int type) { SetDungeonCell(d, f, x, y, type); }

  static void InDungeon(int d, int f, int x, int y) {
    LocationKind = CurrentScene = LocationDungeon;
    g_SceneBlock.dungeonIndex = d;
    g_SceneBlock.dungeonFloor = f;
    g_SceneBlock.dungeonX = x;
    g_SceneBlock.dungeonY = y;
    g_FieldAction.location = LocationIndexDungeon;
  }
  static void InTown(int t, int x, int y) {
    LocationKind = CurrentScene = LocationTown;
    g_SceneBlock.worldPlaceIndex = t;
    g_SceneBlock.townX = x;
    g_SceneBlock.townY = y;
    g_FieldAction.location = LocationIndexTown;
  }
  static void OnWorld(int x, int y) {
    LocationKind = CurrentScene = LocationWorldMap;
    g_SceneBlock.worldX = x;
    g_SceneBlock.worldY = y;
    g_FieldAction.location = LocationIndexWorld;
  }
};
