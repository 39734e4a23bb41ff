#pragma once
// Units of three size classes staged on a battle field, for golden frames
// and benchmarks.

#include <cstdint>
#include <vector>

#include "battle/backdrop/Backdrop.h"
#include "battle/backdrop/BattlefieldKind.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/Placement.h"
#include "battle/move/Walk.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "ui/pictures/PictureIds.h"
#include "world/records/CharaRecord.h"

namespace battle_stage {

// Picture kinds of size classes 1, 0 and 2.
inline constexpr int Kinds[3] = {0, 249, 307};

// The 39 figure cells of each kind.
inline void AddKindFigures(std::vector<int>& cells) {
  for (int kind : Kinds) {
    const PictureEntry& e = CharacterPictureIds[kind];
    if (e.figures != nullptr)
      for (int i = 0; i < 39; ++i) cells.push_back(e.figures[0] + i);
  }
}

// A present, active unit of the slot's side on a cell, drawn as the kind.
inline BattleUnit* PutUnit(UnitRecord& r, int slot, int kind, int column, int row, int facing) {
  SetTplU16(r, tpl::Portrait, static_cast<std::uint16_t>(kind));
  for (std::int32_t& s : r.equip) s = -1;
  BattleUnit* u = Unit(slot);
  u->fighter = &r;
  u->present = 1;
  u->active = 1;
  u->side = slot < FirstGroupSlot ? SideParty : SideOpposing;
  u->kind = slot < FirstGroupSlot ? UnitKindParty : UnitKindGroup;
  u->cell = row * 16 + column;
  u->facing = static_cast<std::uint8_t>(facing);
  return u;
}

// Builds the field of the location and shows the units on it.
inline void StageField(int location) {
  DestroyBattlefieldSprites();
  DestroyUnitSprites();
  SelectBattlefieldKind(location);
  g_BattleState.obstacleCount = BuildBattlefield(g_BattleGrid.kind);
  CreateBattlefieldSprites();
  CreateUnitSprites();
  ReplaceAllUnits();
  ShowAllUnitSprites();
  SortSpriteDepth();
}

}  // namespace battle_stage
