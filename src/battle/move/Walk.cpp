/*
 * Moves a unit over the grid and keeps sprite priorities in step with it. WalkUnitAlongPath takes
 * one queued destination, asks the path finder for a route and glides cell by cell, waiting a
 * frame between steps. SortSpriteDepth runs on each glide frame, because the order changes as
 * units move.
 */
#include "battle/move/Walk.h"

#include "battle/backdrop/ObstacleSprites.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/BattlePath.h"
#include "battle/grid/GridGeometry.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "world/common/GameRandom.h"

namespace {
// A glide that never arrives lets the walk go on after this many frames.
constexpr int GlideFrameLimit = 600;
}  // namespace

void SortSpriteDepth() {
  if (GetSpriteScreen() == nullptr) return;  // nothing shown (headless battles): nothing to order
  std::uint32_t p = UnitBasePriority;
  int obstacle = 0;
  for (int cell = 0; cell < GridCells; ++cell) {
    const std::uint8_t t = g_BattleGrid.terrain[cell];
    // Obstacles are numbered by the order in which this scan meets them, so their sprites must be
    // numbered in the same cell order.
    if (t == TerrainSmallObstacle || t == TerrainBigObstacleCorner) SetObstaclePriority(obstacle++, p--);
    int slot = 0;
    if (UnitAtCellIndex(cell, &slot)) SetUnitSpritePriority(slot, p--);
  }
}

void WalkUnitAlongPath(int k, int wholePath, int ignoreBlocking) {
  BattleUnit* u = Unit(k);
  int to = 0;
  // The destination is popped before it is checked, so an invalid one is used up as well.
  if (u == nullptr || !PopDestination(k, &to) || !IsGridCell(to) || !IsGridCell(u->cell)) return;
  UseBlockingOf(k, ignoreBlocking);
  const int alternate = Random() % 2;
  const int length = FindGridPath(g_BattlePathFinder, CellColumn(u->cell), CellRow(u->cell), CellColumn(to),
                                  CellRow(to), wholePath ? 0 : 1, nullptr, alternate);
  // One cell (or none, when every neighbour is taken): k cannot move.
  if (length <= 1) u->destination = u->cell;
  if (length < 2) return;
  // Entry 0 is the cell the unit already stands on.
  for (int i = 1; i < length; ++i) {
    int dir = u->facing;
    const int cell = GetPathStepDirection(g_BattlePathFinder, i, &dir);
    if (!IsGridCell(cell)) break;
    u->facing = static_cast<std::uint8_t>(dir);
    SetUnitPose(k, PoseWalk, dir);
    StartUnitGlide(k, cell);
    // The old cell has to be freed before u->cell is overwritten, and the new one is taken before
    // the glide starts.
    SetOccupant(CellUnoccupied, u->cell);
    SetOccupant(k, cell);
    u->cell = cell;
    for (int frame = 0; frame < GlideFrameLimit; ++frame) {
      const int arrived = StepUnitGlide(k);
      SortSpriteDepth();
      if (arrived) break;
      WaitFrames(1);
    }
    SortSpriteDepth();
  }
}
