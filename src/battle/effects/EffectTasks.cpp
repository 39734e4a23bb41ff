/*
 * Shared groundwork for the effect tasks: starting a task on a request, creating a placed sprite,
 * moving it frame by frame and finding a unit's anchor point. The movement waits between steps, so
 * it holds up the task that calls it.
 */
#include "battle/effects/EffectTasks.h"

#include <cstdlib>

#include "battle/grid/GridGeometry.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"

namespace effects {

int Start(TaskBody body, EffectRequest* r) {
  if (r == nullptr) return 0;
  r->done = 0;
  if (!StartTask(body, reinterpret_cast<std::uintptr_t>(r))) {
    // Marked done so that a caller waiting on the flag is not left waiting for a task that never
    // ran.
    r->done = 1;
    return 0;
  }
  return 1;
}

SpriteHandle* Show(int deluxeCell, GridPoint p, std::uint32_t priority) {
  const int cell = EditionCell(deluxeCell);
  SpriteHandle* sprite = nullptr;
  if (cell < 0 || !CreateSprite(&sprite)) return nullptr;
  PlaceSprite(sprite, cell, p.x, p.y, priority);
  return sprite;
}

void MoveEffectSprite(SpriteHandle* sprite, int direction, GridPoint start, GridPoint end, int frames, int speed) {
  if (direction == DirNorth || direction == DirSouth) {
    for (int i = 1; i <= frames; ++i) {
      // Each position is worked out from the start, so rounding does not add up and the last step
      // lands exactly on the end.
      MoveSprite(sprite, start.x + (end.x - start.x) * i / frames, start.y + (end.y - start.y) * i / frames);
      WaitFrames(1);
    }
    return;
  }
  if (speed <= 0) return;
  // A glide steps each axis by the speed: it arrives within this many frames.
  const int limit = (std::abs(end.x - start.x) + std::abs(end.y - start.y)) / speed + 1;
  // The limit ends the loop even if arrival is never reported: 30 across and 40 down at speed 16
  // allows 5 steps.
  StartSpriteGlide(sprite, end.x, end.y, speed);
  for (int i = 0; i < limit; ++i) {
    if (StepSpriteGlide(sprite)) break;
    WaitFrames(1);
  }
}

GridPoint CellPointOf(int unit, int cell) {
  GridPoint p{};
  GetUnitEffectAnchor(unit, cell, &p);
  return p;
}

GridPoint UnitCellPoint(int unit) {
  const BattleUnit* u = Unit(unit);
  // A missing unit or a cell off the grid uses cell 0.
  return CellPointOf(unit, u != nullptr && IsGridCell(u->cell) ? u->cell : 0);
}

}  // namespace effects
