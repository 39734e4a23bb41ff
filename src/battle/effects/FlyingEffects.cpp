/*
 * Plays pictures that travel over the battlefield: a shot at one unit, a shot to the screen edge,
 * a fall onto a cell, an out-and-back arc, and a breath made of a head and following bodies. A
 * start function hands an EffectRequest to a task, which reads positions and direction from the
 * units, shows a sprite, moves it, frees it and sets done last. The request is shared with the
 * caller by pointer, so it has to stay alive until done is set. The functions that return frame
 * counts show nothing; they only compute durations.
 */
#include <cmath>

#include "battle/backdrop/ObstacleSprites.h"
#include "battle/effects/BattleEffects.h"
#include "battle/effects/EffectTasks.h"
#include "battle/effects/UnitEffects.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/common/WorkingState.h"

namespace {
// The drain's flight and its two streams (hit points, magic points) are animated too.
constexpr int AnimatedMissiles[6] = {3156, 3196, 3200, 3204, 3208, 3220};
// Base cells of pictures drawn once per direction: the attack direction 0 to 3 is added, so base
// 3172 with direction 3 shows cell 3175.
constexpr int DirectionalMissiles[7] = {3160, 3172, 3176, 3180, 3184, 3188, 3192};
constexpr int DropRaise = 32;
constexpr int CellDropOffsetX = 16;
constexpr int CellDropSpan = 16;
// Where a line shot ends: x for west and east, y for north and south.
constexpr int EdgeWest = -48, EdgeNorth = 80, EdgeEast = 1024, EdgeSouth = 608;
constexpr double QuarterTurn = 90.0;
constexpr double Pi = 3.14159265358979323846;

constexpr int BreathHeadCell = 3384;
// The bodies follow the four heads of the same kind: 3384 + 4 * 6 = 3408. One kind therefore spans
// 30 cells, which is BreathKindStep.
constexpr int BreathBodyCell = 3408;
constexpr int BreathKindStep = 30;
constexpr int BreathDirectionStep = 6;
constexpr int BreathFramesPerStep = 6;
constexpr int BreathBodies = 6;
constexpr int BreathFarCells = 3;
constexpr int BreathOriginFarCells = 2;
constexpr int BreathOriginShift = 128;
// Both offset tables are indexed by attack direction and are added to the attacker's cell point.
constexpr GridPoint HeadOffset[4] = {{-112, 8}, {0, -40}, {112, 8}, {0, 60}};
constexpr GridPoint BodyOffset[4] = {{-160, 56}, {0, -56}, {160, 56}, {0, 96}};
constexpr int BodyTargetLiftY = 56;

// Never returns null: a missing unit is replaced by a shared default one, so the helpers below can
// read fields without a check.
const BattleUnit* U(int k) {
  static const BattleUnit none{};
  const BattleUnit* u = Unit(k);
  return u != nullptr ? u : &none;
}

// The mask keeps the result in 0 to 3, which makes it a valid index into the offset tables.
int AttackDir(int k) { return U(k)->attackDirection & 3; }

// A unit whose cell is not on the grid is treated as standing on cell 0, so the column and row
// arithmetic stays in range.
int GridCellOf(int k) { return IsGridCell(U(k)->cell) ? U(k)->cell : 0; }

// One step above the source for shots to the west or north, and one step above the target for the
// other two directions.
std::uint32_t MissilePriority(int source, int target) {
  const int d = AttackDir(source);
  return (d == DirWest || d == DirNorth ? UnitSpritePriority(source) : UnitSpritePriority(target)) + 1;
}

// Breath kind 0, 1 or 2 from the attacker's element byte (0, 1, 4).
int BreathKind(int attacker) {
  // Any other element value also gives kind 0, which keeps the cell formulas within the three
  // kinds.
  switch (U(attacker)->attackElement) {
    case 1: return 1;
    case 4: return 2;
    default: return 0;
  }
}

// True when the columns or the rows differ by more than the given number of cells; a difference of
// exactly that number is not farther.
bool FartherThan(int a, int b, int cells) {
  const int ca = GridCellOf(a), cb = GridCellOf(b);
  return std::abs(CellColumn(ca) - CellColumn(cb)) > cells || std::abs(CellRow(ca) - CellRow(cb)) > cells;
}

GridPoint Plus(GridPoint p, GridPoint d) { return {p.x + d.x, p.y + d.y}; }

// The point in the last grid cell along the attack direction, in the source's own row or column.
GridPoint EdgeCellPoint(int source) {
  const int cell = GridCellOf(source);
  int column = CellColumn(cell), row = CellRow(cell);
  switch (AttackDir(source)) {
    case DirWest: column = 0; break;
    case DirNorth: row = 0; break;
    case DirEast: column = GridSide - 1; break;
    default: row = GridSide - 1; break;
  }
  const GridPoint from = effects::UnitCellPoint(source);
  const GridPoint at = effects::CellPointOf(source, CellOf(column, row));
  const GridPoint effect = EffectPoint(source);
  // The same offset from the cell's point as the source's effect point.
  return {at.x + effect.x - from.x, at.y + effect.y - from.y};
}

// Extends the line from the effect point through the edge cell until it meets the screen edge, so
// the shot leaves the grid on the same slope.
GridPoint LineEnd(int source) { return ScreenEdgePoint(EffectPoint(source), EdgeCellPoint(source), AttackDir(source)); }

// The missile's picture at a point: an animated cell, or a directional one
// turned to the source's attack direction; any other cell (and -1) shows
// nothing, and the sprite is null.
SpriteHandle* SetMissilePicture(int cell, int source, GridPoint at, std::uint32_t priority) {
  for (int c : AnimatedMissiles)
    if (cell == c) {
      SpriteHandle* sprite = effects::Show(cell, at, priority);
      if (sprite != nullptr) AnimateSprite(sprite, EffectFrames, EffectDelay(), AnimLoop, 0, -1);
      return sprite;
    }
  // These are still pictures: the direction selects the cell and no animation is started.
  for (int c : DirectionalMissiles)
    if (cell == c) return effects::Show(cell + AttackDir(source), at, priority);
  return nullptr;
}

// Moves the picture from one point to another in the source's attack
// direction at missile speed; without a picture only the flight time passes.
void FlyMissile(SpriteHandle* sprite, int source, GridPoint from, GridPoint to, int frames) {
  if (sprite == nullptr) WaitFrames(frames);
  else effects::MoveEffectSprite(sprite, AttackDir(source), from, to, frames, MissileSpeed());
}

void FlyToEdge(SpriteHandle* sprite, int source, GridPoint from, int frames) {
  FlyMissile(sprite, source, from, LineEnd(source), frames);
}

void MissileEffectTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  const GridPoint from = EffectPoint(r->source);
  const GridPoint to = EffectPoint(r->target);
  const int frames = MissileFrames(r->source, r->target);
  SpriteHandle* sprite = SetMissilePicture(r->cell, r->source, from, MissilePriority(r->source, r->target));
  // Covers every way out of the task. The guard holds the variable by reference, so it sees the
  // handle as the explicit destroy below left it.
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  FlyMissile(sprite, r->source, from, to, frames);
  // The picture goes before done is set, so a waiting caller never continues with it still on
  // screen. After done the request may no longer exist and must not be touched.
  DestroySprite(&sprite);
  r->done = 1;
}

// Flies from the source to the screen edge; the request's target is not used, so the duration
// depends on the source alone.
void LineEffectTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  const GridPoint from = EffectPoint(r->source);
  const int frames = LineEffectFrames(r->source);
  SpriteHandle* sprite = SetMissilePicture(r->cell, r->source, from, LineEffectPriority(r->source));
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  FlyToEdge(sprite, r->source, from, frames);
  DestroySprite(&sprite);
  r->done = 1;
}

// Shared body of a straight fall: it owns the sprite, loops its animation during the move and
// finishes the request.
void DropEffect(EffectRequest* r, GridPoint from, GridPoint to, std::uint32_t priority) {
  SpriteHandle* sprite = effects::Show(r->cell, from, priority);
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  if (sprite != nullptr) AnimateSprite(sprite, EffectFrames, EffectDelay(), AnimLoop, 0, -1);
  effects::MoveEffectSprite(sprite, DirEast, from, to, 0, DropSpeed());
  DestroySprite(&sprite);
  r->done = 1;
}

void CellDropEffectTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  // The request's parameter carries the target cell here; a value off the grid falls back to cell
  // 0.
  const GridPoint p = GetLayoutPointB(IsGridCell(r->parameter) ? r->parameter : 0);
  // The picture starts 16 above the layout point and ends 16 below it, a fall of 32.
  DropEffect(r, {p.x + CellDropOffsetX, p.y - CellDropSpan}, {p.x + CellDropOffsetX, p.y + CellDropSpan},
       NumberShadePriority);
}

// Steps by 1 << speed degrees and waits one frame per step. The first step is already one step in,
// because the sprite was shown at the start point.
void MoveAlongArc(SpriteHandle* sprite, GridPoint start, GridPoint end, double degrees) {
  const double step = static_cast<double>(1 << BattleAnimationSpeed());
  // The bound lets one step pass the end, and that step is clamped to it. With step 8 and 90
  // degrees, used runs 8 to 88 and then 96, shown as 90: 12 frames that finish exactly on the end
  // point. With step 2 it reaches 90 itself and stops after 45.
  for (double used = step; used < degrees + step; used += step) {
    const GridPoint p = ArcPoint(start, end, used < degrees ? used : degrees);
    MoveSprite(sprite, p.x, p.y);
    WaitFrames(1);
  }
}

void BoomerangEffectTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  const GridPoint from = EffectPoint(r->source);
  const GridPoint to = EffectPoint(r->target);
  SpriteHandle* sprite = effects::Show(r->cell, from, FlyingEffectPriority);
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  if (sprite != nullptr) AnimateSprite(sprite, EffectFrames, EffectDelay(), AnimLoop, 0, -1);
  MoveAlongArc(sprite, from, to, QuarterTurn);
  // Swapping the ends puts the arc's centre on the other side of the line, so the way back bows
  // the opposite way from the way out.
  MoveAlongArc(sprite, to, from, QuarterTurn);
  DestroySprite(&sprite);
  r->done = 1;
}

// What one body task needs, together with its own completion flag in done.done. BreathEffectTask
// owns these records and waits on the flags.
struct BreathBody {
  EffectRequest done;
  int attacker, target, kind;
  std::uint32_t priority;
};

void BreathBodyTask(std::uintptr_t arg) {
  auto* b = reinterpret_cast<BreathBody*>(arg);
  const int d = AttackDir(b->attacker);
  const GridPoint from = Plus(effects::UnitCellPoint(b->attacker), BodyOffset[d]);
  GridPoint to = effects::UnitCellPoint(b->target);
  // The same 56 that BodyOffset adds at the start for west and east, so between cell points of
  // equal height the body flies level.
  if (d == DirWest || d == DirEast) to.y += BodyTargetLiftY;
  SpriteHandle* sprite = effects::Show(BreathBodyCell + BreathKindStep * b->kind, from, b->priority);
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  if (sprite != nullptr) AnimateSprite(sprite, BreathFramesPerStep, EffectDelay(), AnimLoop, 0, -1);
  const int frames = GlideFrames(from.x, from.y, to.x, to.y, BreathSpeed());
  effects::MoveEffectSprite(sprite, d, from, to, frames, BreathSpeed());
  DestroySprite(&sprite);
  b->done.done = 1;
}

// Shows the head for six animation steps and, when the target is more than three cells away, sends
// six bodies after it. Nearer targets get the head alone.
void BreathEffectTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  const int a = r->source;
  const int d = AttackDir(a);
  const int kind = BreathKind(a);
  const std::uint32_t priority = LineEffectPriority(a);
  EffectRequest head;
  // Direction 2 and kind 1 give 3384 + 12 + 30 = 3426.
  head.cell = BreathHeadCell + BreathDirectionStep * d + BreathKindStep * kind;
  const GridPoint headPoint = Plus(effects::UnitCellPoint(a), HeadOffset[d]);
  SpriteHandle* headSprite = effects::Show(head.cell, headPoint, priority);
  const ScopeExit drop{[&] { DestroySprite(&headSprite); }};
  if (headSprite != nullptr) AnimateSprite(headSprite, BreathFramesPerStep, EffectDelay(), 1, 0, -1);
  const int headFrames = EffectDelay() * BreathFramesPerStep;
  // Frames already spent since the head appeared, so that head and bodies share one timeline.
  int waited = 0;
  if (FartherThan(a, r->target, BreathFarCells)) {
    BreathBody bodies[BreathBodies];
    const int lead = EffectDelay() * 2;
    WaitFrames(lead);
    waited += lead;
    for (int i = 0; i < BreathBodies; ++i) {
      bodies[i] = BreathBody{EffectRequest{}, a, r->target, kind, priority};
      // No task will ever set this flag if the start failed, so it is set here; otherwise the wait
      // below would not end.
      if (!StartTask(BreathBodyTask, reinterpret_cast<std::uintptr_t>(&bodies[i]))) bodies[i].done.done = 1;
      if (i + 1 < BreathBodies) {
        WaitFrames(EffectDelay());
        waited += EffectDelay();
      }
      // With delay D the head lasts 6D. The lead is 2D and each gap adds D, so the head goes after
      // the fourth body starts, while the rest are still to come.
      if (waited >= headFrames) DestroySprite(&headSprite);
    }
    // Every body reads its record on this stack until it is done.
    for (BreathBody& b : bodies) WaitUntilSet(b.done.done);
  }
  // Only the near case still has time left here; the far case has already waited 7D.
  if (waited < headFrames) WaitFrames(headFrames - waited);
  DestroySprite(&headSprite);
  r->done = 1;
}
}  // namespace

// Follows the line from a through b to the edge for the direction. That edge's coordinate is
// returned exactly and the other is interpolated and truncated. West from (500, 300) through (400,
// 310): t = -548 / -100 = 5.48, y = 354.8, giving (-48, 354).
GridPoint ScreenEdgePoint(GridPoint a, GridPoint b, int direction) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  switch (direction) {
    case DirWest:
    case DirEast: {
      const int x = direction == DirWest ? EdgeWest : EdgeEast;
      // Without movement along this axis there is no slope to follow, so a's other coordinate is
      // kept and nothing is divided by zero.
      const double t = dx != 0 ? (x - a.x) / dx : 0;
      return {x, static_cast<int>(a.y + dy * t)};
    }
    default: {
      const int y = direction == DirNorth ? EdgeNorth : EdgeSouth;
      const double t = dy != 0 ? (y - a.y) / dy : 0;
      return {static_cast<int>(a.x + dx * t), y};
    }
  }
}

// Point reached after turning the start by the given degrees about the centre. Start and end are a
// right angle apart as seen from there, so 90 degrees lands on the end. From (0, 0) to (100, 0)
// the centre is (50, -50), and 45 degrees gives (50, 21).
GridPoint ArcPoint(GridPoint start, GridPoint end, double degrees) {
  const double dx = end.x - start.x, dy = end.y - start.y;
  const double mx = (start.x + end.x) / 2.0, my = (start.y + end.y) / 2.0;
  // The centre: half the distance from the midpoint, to the left of start->end.
  const double cx = mx + dy / 2.0, cy = my - dx / 2.0;
  const double sx = start.x - cx, sy = start.y - cy;
  const double ex = end.x - cx, ey = end.y - cy;
  // The sign of the cross product picks the turn that goes from start to end by the short way.
  const double sense = sx * ey - sy * ex >= 0 ? 1.0 : -1.0;
  const double angle = sense * degrees * Pi / 180.0;
  const double x = cx + sx * std::cos(angle) - sy * std::sin(angle);
  const double y = cy + sx * std::sin(angle) + sy * std::cos(angle);
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// Uses the same points and speed as MissileEffectTask, so a caller can learn the flight time
// without starting it.
int MissileFrames(int source, int target) {
  const GridPoint a = EffectPoint(source), b = EffectPoint(target);
  return GlideFrames(a.x, a.y, b.x, b.y, MissileSpeed());
}

int LineEffectFrames(int source) {
  const GridPoint a = EffectPoint(source), b = LineEnd(source);
  return GlideFrames(a.x, a.y, b.x, b.y, MissileSpeed());
}

// Frames for 180 degrees at 1 << speed degrees per frame, rounded up: a step of 8 gives 187 / 8 =
// 23.
int HalfOrbitFrames() {
  const int a = 1 << BattleAnimationSpeed();
  return (a + 179) / a;
}

// When the units are more than two cells apart, the start is first moved 128 along the attack
// direction, which shortens the glide.
int BreathFrames(int attacker, int target) {
  GridPoint a = BreathOriginPoint(attacker);
  if (FartherThan(attacker, target, BreathOriginFarCells)) {
    const int d = AttackDir(attacker);
    a.x += DirColumnStep[d] * BreathOriginShift;
    a.y += DirRowStep[d] * BreathOriginShift;
  }
  const GridPoint b = BreathOriginPoint(target);
  return GlideFrames(a.x, a.y, b.x, b.y, BreathSpeed());
}

// West and north use the attacker's own priority plus one. East and south take the priority of the
// farthest obstacle or unit on the line.
std::uint32_t LineEffectPriority(int k) {
  const int d = AttackDir(k);
  const std::uint32_t own = UnitSpritePriority(k) + 1;
  if (d == DirWest || d == DirNorth) return own;
  const int cell = GridCellOf(k);
  const int column = CellColumn(cell), row = CellRow(cell);
  const int from = GridSide - 1;
  const int to = (d == DirEast ? column : row) + 1;
  // Runs from the grid edge back towards the attacker and returns at the first hit, hence the
  // farthest one. An attacker on the last column or row leaves no cells to look at.
  for (int i = from; i >= to; --i) {
    const int c = d == DirEast ? i : column, r = d == DirEast ? row : i;
    int index = 0;
    if (ObstacleIndexAtCell(c, r, &index)) return ObstaclePriority(index);
    int slot = 0;
    if (UnitAtCell(c, r, &slot)) return UnitSpritePriority(slot);
  }
  // Nothing in the way: just in front of the attacker.
  return own;
}

int StartMissileEffect(EffectRequest* r) { return effects::Start(MissileEffectTask, r); }
int StartLineEffect(EffectRequest* r) { return effects::Start(LineEffectTask, r); }
int StartCellDropEffect(EffectRequest* r) { return effects::Start(CellDropEffectTask, r); }
int StartBoomerangEffect(EffectRequest* r) { return effects::Start(BoomerangEffectTask, r); }
int StartBreathEffect(EffectRequest* r) { return effects::Start(BreathEffectTask, r); }
