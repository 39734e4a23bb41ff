/*
 * Shows short effects on a single unit and supplies the points on a unit where effects, numbers
 * and breath start. The points share one scheme: the unit's anchor plus an offset chosen by size
 * class. The effects run as tasks on a request owned by the caller, who polls done and must keep
 * the request alive while the task still uses it.
 */
#include "battle/effects/UnitEffects.h"

#include <cstdint>

#include "battle/effects/BattleEffects.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/Unit.h"
#include "engine/common/WorkingState.h"

namespace {
// Indexed by size class. The other tables follow this one at a constant distance, for example
// number x is 6 more and number y 15 more, so a change here usually concerns them too.
constexpr int EffectOffset[3] = {0, 16, 40};
constexpr int UnitEffectOffset[3] = {-8, 8, 32};
constexpr int NumberOffsetX[3] = {6, 22, 46};
constexpr int NumberOffsetY[3] = {15, 31, 55};
constexpr GridPoint BreathOffset[3] = {{-40, -16}, {-24, 0}, {0, 24}};
constexpr int TwoPhaseFirstSteps = 7;
constexpr int SecondPhaseCellStep = 3;
constexpr int GoSignalWaitLimit = 60 * 60;

// Always usable as a table index for the classes 0 to 2: a slot out of range or a larger class
// counts as 0.
int SizeClass(int k) {
  const int c = k >= 0 && k < BattleSlotCount ? g_UnitSprites[k].sizeClass : 0;
  return c <= 2 ? c : 0;
}

// Without a unit the default point is returned, and callers still add their offsets to it.
GridPoint Anchor(int k) {
  GridPoint p{};
  const BattleUnit* u = Unit(k);
  if (u != nullptr) GetUnitEffectAnchor(k, u->cell, &p);
  return p;
}

void FinishEffect(EffectRequest* r) { r->done = 1; }

// A picture at a point for a number of frames, then freed.
void ShowFor(int deluxeCell, GridPoint p, std::uint32_t priority, int mode, int frames) {
  SpriteHandle* sprite = nullptr;
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  const int cell = EditionCell(deluxeCell);
  // A negative cell or a failed sprite shows nothing, but the frames below still pass, so the
  // effect's timing does not change.
  if (cell >= 0 && CreateSprite(&sprite)) {
    PlaceSprite(sprite, cell, p.x, p.y, priority);
    AnimateSprite(sprite, EffectFrames, EffectDelay(), mode, 0, -1);
  }
  WaitFrames(frames);
  DestroySprite(&sprite);
}

void UnitEffectTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  ShowFor(r->cell, UnitEffectPoint(r->target), UnitSpritePriority(r->target), AnimOnce, EffectDelay() * EffectFrames);
  FinishEffect(r);
}

// Sets done twice: after the looping first phase and again at the end. Between them it still reads
// parameter and cell, so the request has to outlive the first done. To notice the second, the
// caller must clear done before raising parameter.
void TwoPhaseEffectTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  const GridPoint p = UnitEffectPoint(r->target);
  const std::uint32_t priority = UnitSpritePriority(r->target);
  ShowFor(r->cell, p, priority, AnimLoop, EffectDelay() * TwoPhaseFirstSteps);
  FinishEffect(r);
  // The result is not checked: if the signal never comes, the second phase runs after the limit.
  WaitUntilSetWithin(GoSignalWaitLimit, r->parameter);
  SpriteHandle* sprite = nullptr;
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  const int cell = EditionCell(r->cell + SecondPhaseCellStep);
  if (cell >= 0 && CreateSprite(&sprite)) PlaceSprite(sprite, cell, p.x, p.y, priority);
  WaitFrames(EffectDelay());
  DestroySprite(&sprite);
  FinishEffect(r);
}

int StartEffectTask(TaskBody body, EffectRequest* r) {
  if (r == nullptr) return 0;
  // Cleared before the task starts, so the flag cannot wipe out a completion. On failure it is set
  // again, so a polling caller does not hang.
  r->done = 0;
  if (!StartTask(body, reinterpret_cast<std::uintptr_t>(r))) {
    r->done = 1;
    return 0;
  }
  return 1;
}
}  // namespace

// Also passed through UnitFigurePoint, as is BreathOriginPoint; the other two points use the
// anchor and offset alone.
GridPoint EffectPoint(int k) {
  const int c = SizeClass(k);
  GridPoint p = Anchor(k);
  p.x += EffectOffset[c];
  p.y += EffectOffset[c];
  return UnitFigurePoint(k, p);
}

GridPoint UnitEffectPoint(int k) {
  const int c = SizeClass(k);
  GridPoint p = Anchor(k);
  p.x += UnitEffectOffset[c];
  p.y += UnitEffectOffset[c];
  return p;
}

GridPoint DamageNumberPoint(int k) {
  const int c = SizeClass(k);
  GridPoint p = Anchor(k);
  p.x += NumberOffsetX[c];
  p.y += NumberOffsetY[c];
  return p;
}

GridPoint BreathOriginPoint(int k) {
  const int c = SizeClass(k);
  GridPoint p = Anchor(k);
  p.x += BreathOffset[c].x;
  p.y += BreathOffset[c].y;
  return UnitFigurePoint(k, p);
}

int PlayBattleEffect(EffectRequest* request) { return StartEffectTask(UnitEffectTask, request); }
int StartTwoPhaseEffect(EffectRequest* request) { return StartEffectTask(TwoPhaseEffectTask, request); }

// The request lives on this stack. If the start fails, done is already 1 and the last wait returns
// at once.
void PlayBattleEffectAndWait(int cell, int target) {
  if (!InTask()) return;
  EffectRequest request;
  request.cell = cell;
  request.target = target;
  request.source = target;
  if (PlayBattleEffect(&request)) WaitForEffect(request.done);
  // The task holds the request until it is done; never leave before that.
  WaitUntilSet(request.done);
}
