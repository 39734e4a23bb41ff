#pragma once
// What the effect tasks share: starting a task on a request, a sprite shown
// for a while, and moving an effect sprite.

#include <cstdint>

#include "battle/effects/EffectRequest.h"
#include "engine/common/TaskScheduler.h"
#include "ui/common/GridTables.h"

struct SpriteHandle;

namespace effects {
// Starts the task on the request; a request no task slot takes is done at once.
int Start(TaskBody body, EffectRequest* request);
// A sprite showing the deluxe cell at a point (null when it cannot be made).
SpriteHandle* Show(int deluxeCell, GridPoint p, std::uint32_t priority);
// Moves the sprite from start to end: north and south in `frames` even steps,
// west and east by a glide at the speed; one step a frame.
void MoveEffectSprite(SpriteHandle* sprite, int direction, GridPoint start, GridPoint end, int frames, int speed);
// The cell's point in the layout table of the unit's size class.
GridPoint CellPointOf(int unit, int cell);
GridPoint UnitCellPoint(int unit);
}  // namespace effects
