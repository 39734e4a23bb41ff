#pragma once
// A battle on an empty field for rule tests: the party's five slots hold the
// characters 0-4 of the character table, the other slots local records; no
// unit is present until a test puts it on a cell.

#include <gtest/gtest.h>

#include <cstring>

#include "battle/field/BattleGrid.h"
#include "battle/grid/BattlePath.h"
#include "battle/grid/GridGeometry.h"
#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

class BattleFixture : public ::testing::Test {
 public:
  UnitRecord records[BattleSlotCount]{};

  void SetUp() override {
    ResetBattleState();
    ASSERT_TRUE(AllocCharaTable());
    for (int k = 0; k < FirstGroupSlot; ++k) SetPartySlot(k, NoChara);
    std::memset(g_BattleGrid.terrain, TerrainFree, sizeof g_BattleGrid.terrain);
    ClearOccupancy();
    for (int s = 0; s < ExitSideCount; ++s) g_BattleGrid.exits[s] = 1;
    SetUpBattlePathFinder();
    SeedRandom(1);
  }
  void TearDown() override {
    for (int k = 0; k < FirstGroupSlot; ++k) SetPartySlot(k, NoChara);
    ResetBattleState();
    FreeCharaTable();
  }

  UnitRecord* Fighter(int k) { return k < FirstGroupSlot ? GetCharaUnit(k) : &records[k]; }

  // A present, active unit of the slot's side and kind on a cell, of its own
  // type (100 + slot); character 1 (slot 1) is the scenario's special unit.
  BattleUnit* Put(int k, int column, int row) {
    BattleUnit* u = Unit(k);
    if (k < FirstGroupSlot) SetPartySlot(k, k);
    u->fighter = Fighter(k);
    u->fighter->morale = 100;
    SetTplU16(*u->fighter, tpl::Number, static_cast<std::uint16_t>(100 + k));
    u->fighter->working[ValMaxHp] = 90;
    u->fighter->working[ValHp] = 90;
    u->present = 1;
    u->active = k < FirstAllySlot;
    u->side = k < FirstGroupSlot || k >= FirstAllySlot ? SideParty : SideOpposing;
    u->kind = k < FirstGroupSlot ? UnitKindParty : k < FirstAllySlot ? UnitKindGroup : UnitKindAdded;
    u->target = NoSlot;
    u->guarded = NoSlot;
    u->guardWord2 = NoSlot;
    u->cell = CellOf(column, row);
    SetOccupant(k, u->cell);
    BuildPresentSlotLists();
    return u;
  }
  static void Wall(int column, int row, std::uint8_t code = TerrainSmallObstacle) {
    g_BattleGrid.terrain[CellOf(column, row)] = code;
  }
  static void Big(int column, int row) {
    Wall(column, row, TerrainBigObstacleCorner);
    Wall(column + 1, row, TerrainBigObstacle);
    Wall(column, row + 1, TerrainBigObstacle);
    Wall(column + 1, row + 1, TerrainBigObstacle);
  }
};
