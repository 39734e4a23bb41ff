/*
 * Keeps a figure and a shadow sprite for each battle slot in step with the unit's record.
 * CreateUnitSprites must run first, since posing and placing skip a slot without sprites.
 * RefreshUnitSprite is the full path: it takes the size class from the picture, picks a pose from
 * the status bits and places both sprites on the unit's cell. The size class selects both the
 * shadow's cells and the table of screen points, so it has to be set before either is used. A move
 * starts with StartUnitGlide and is stepped by StepUnitGlide until that returns 1.
 */
#include "battle/sprites/UnitSprites.h"

#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/state/BattleState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/pictures/PictureIds.h"
#include "world/records/UnitStatus.h"
#include "world/state/Unit.h"

UnitSpriteSlot g_UnitSprites[16];

namespace {
constexpr int PoseFrames = 3;
constexpr int WalkDelay = 8;
constexpr int DownOffset = 36;
constexpr int BoundOffset = 37;
constexpr int ParalysedOffset = 38;
// Indexed by the speed option itself, so speed 1 reads the second entry and speed 4 the last.
constexpr int GlideSpeeds[5] = {4, 4, 16, 32, 32};

UnitSpriteSlot* SpriteSlot(int k) { return k >= 0 && k < BattleSlotCount ? &g_UnitSprites[k] : nullptr; }

// Without a screen no sprites are made. Choosing a pose's cells or a
// sprite's point reads unit, picture and grid tables and changes nothing
// else, so a slot without sprites skips it: nothing would take them.
bool HasSprites(const UnitSpriteSlot* s) { return s->figure != nullptr || s->shadow != nullptr; }

// The figure set's first cell, or -1.
int FigureBase(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return -1;
  int cell = 0;
  // A cell of 0 or below counts as no picture, like a failed lookup; SetUnitPose then leaves both
  // sprites as they were.
  if (!GetUnitPictureId(u->fighter, &cell, 1) || cell <= 0) return -1;
  return cell;
}

int ShadowBase(int k) {
  const UnitSpriteSlot* s = SpriteSlot(k);
  return s != nullptr && s->sizeClass < 3 ? ShadowCells[s->sizeClass] : ShadowCells[0];
}

int CellOfUnit(int k) {
  const BattleUnit* u = Unit(k);
  // A cell outside the grid is read as cell 0, which keeps the lookups that use it in range.
  return u != nullptr && u->cell >= 0 && u->cell < GridCells ? u->cell : 0;
}

void ShowPoseCell(SpriteHandle* sprite, int deluxeCell) {
  const int cell = EditionCell(deluxeCell);
  // A negative cell means there is nothing to show, so the old image is cleared instead of being
  // left standing.
  if (cell < 0) {
    ClearSpriteImage(sprite);
    return;
  }
  SetSpriteCell(sprite, cell);
}
}  // namespace

int BattleAnimationSpeed() {
  return OptionAnimationSpeed();
}

int BattleWaitUnit() { return 16 >> BattleAnimationSpeed(); }

void CreateUnitSprites() {
  for (UnitSpriteSlot& s : g_UnitSprites) {
    // Only null handles are filled, so a second call keeps the sprites that exist.
    if (s.figure == nullptr) CreateSprite(&s.figure);
    if (s.shadow == nullptr) CreateSprite(&s.shadow);
  }
}

void DestroyUnitSprites() {
  for (UnitSpriteSlot& s : g_UnitSprites) {
    DestroySprite(&s.figure);
    DestroySprite(&s.shadow);
    s.figure = nullptr;
    s.shadow = nullptr;
    s.sizeClass = 0;
  }
}

int SetUnitSpriteClass(int k) {
  // IsSlotEmpty is also true outside 0-15, so below this line Unit(k) and SpriteSlot(k) are not
  // null.
  if (IsSlotEmpty(k)) return 0;
  const int c = GetPictureClass(Unit(k)->fighter);
  SpriteSlot(k)->sizeClass = static_cast<std::uint8_t>(c >= 0 && c <= 2 ? c : 0);
  return 1;
}

void SetUnitPose(int k, int pose, int direction) {
  UnitSpriteSlot* s = SpriteSlot(k);
  if (s == nullptr || !HasSprites(s) || IsSlotEmpty(k) || pose < PoseWalk || pose > PoseStand) return;
  const int base = FigureBase(k);
  if (base < 0) return;
  // The mask keeps the direction in 0-3, so the offset cannot run into the next pose's cells.
  const int d = direction & 3;
  // Each direction has three cells: walking starts at 0, attack at 12, cast at 24, and the
  // one-cell poses sit at 36 to 38. An attack toward direction 2 gives 12 + 3 * 2 = 18, the first
  // of its three cells.
  int offset = 0;
  switch (pose) {
    case PoseAttack: offset = 12 + 3 * d; break;
    case PoseCast: offset = 24 + 3 * d; break;
    case PoseDown: offset = DownOffset; break;
    case PoseBound: offset = BoundOffset; break;
    case PoseParalysed: offset = ParalysedOffset; break;
    default: offset = 3 * d; break;
  }
  ShowPoseCell(s->figure, base + offset);
  // The shadow takes the same offset as the figure, so both cell sets must keep the same layout.
  ShowPoseCell(s->shadow, ShadowBase(k) + offset);
  switch (pose) {
    case PoseWalk:
    case PoseStand:
      // Walking and standing swing back and forth at a fixed delay; attack and cast below run
      // once, at a pace set by the speed option.
      AnimateSprite(s->figure, PoseFrames, WalkDelay, AnimPingPong, 0, -1);
      AnimateSprite(s->shadow, PoseFrames, WalkDelay, AnimPingPong, 0, -1);
      break;
    case PoseAttack:
    case PoseCast:
      AnimateSprite(s->figure, PoseFrames, BattleWaitUnit(), AnimOnce, 0, -1);
      AnimateSprite(s->shadow, PoseFrames, BattleWaitUnit(), AnimOnce, 0, -1);
      break;
    default:
      StopSpriteAnimation(s->figure);
      StopSpriteAnimation(s->shadow);
      break;
  }
  // A walking unit is left out here because StepUnitGlide and RefreshUnitSprite hide its shadow
  // themselves.
  if (pose != PoseWalk) HideShadowOnObstacle(k);
}

void HideShadowOnObstacle(int k) {
  UnitSpriteSlot* s = SpriteSlot(k);
  if (s == nullptr || s->shadow == nullptr || IsSlotEmpty(k)) return;
  int index = 0;
  // The test uses the cell in the unit's record, not the place where the sprite is drawn.
  if (ObstacleIndexAt(CellOfUnit(k), &index)) ClearSpriteImage(s->shadow);
}

int GetUnitEffectAnchor(int k, int cell, GridPoint* out) {
  const UnitSpriteSlot* s = SpriteSlot(k);
  if (s == nullptr || out == nullptr) return 0;
  switch (s->sizeClass) {
    case 0: *out = GetLayoutPointA(cell); return 1;
    case 1: *out = GetLayoutPointB(cell); return 1;
    case 2: *out = GetLayoutPointC(cell); return 1;
    default: return 0;
  }
}

GridPoint RaiseForLevitation(GridPoint p) { return {p.x, p.y - LevitationLift}; }

GridPoint UnitFigurePoint(int k, GridPoint p) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return p;
  if (HasTimedBuff(u->fighter, LevitationBuffSlot) && !UnitAttributeIs(u->fighter, FliesMovement))
    return RaiseForLevitation(p);
  return p;
}

void PlaceUnitSprites(int k, int cell) {
  UnitSpriteSlot* s = SpriteSlot(k);
  GridPoint p{};
  if (s == nullptr || !HasSprites(s) || !GetUnitEffectAnchor(k, cell, &p)) return;
  // The shadow stays at the cell's own point and only the figure is raised: with the point at y
  // 100, a levitating unit's figure stands at y 80.
  MoveSprite(s->shadow, p.x, p.y);
  const GridPoint f = UnitFigurePoint(k, p);
  MoveSprite(s->figure, f.x, f.y);
}

int UnitGlideSpeed() { return GlideSpeeds[BattleAnimationSpeed()]; }

void StartUnitGlide(int k, int cell) {
  UnitSpriteSlot* s = SpriteSlot(k);
  GridPoint p{};
  if (s == nullptr || !HasSprites(s) || !GetUnitEffectAnchor(k, cell, &p)) return;
  StartSpriteGlide(s->shadow, p.x, p.y, UnitGlideSpeed());
  const GridPoint f = UnitFigurePoint(k, p);
  StartSpriteGlide(s->figure, f.x, f.y, UnitGlideSpeed());
}

int StepUnitGlide(int k) {
  UnitSpriteSlot* s = SpriteSlot(k);
  if (s == nullptr) return 1;
  StepSpriteGlide(s->figure);
  const int arrived = StepSpriteGlide(s->shadow);
  HideShadowOnObstacle(k);
  // A sprite without a screen never moves: count it as arrived.
  return arrived || GetSpriteScreen() == nullptr ? 1 : 0;
}

int RefreshUnitSprite(int k) {
  if (IsSlotEmpty(k)) return 0;
  SetUnitSpriteClass(k);
  const BattleUnit* u = Unit(k);
  const int status = u->fighter != nullptr ? u->fighter->status : 0;
  int pose = PoseWalk;
  // The order ranks the states: a unit both bound and asleep is shown bound, and one both asleep
  // and paralysed is shown lying down.
  if (status & StatusBound) pose = PoseBound;
  else if (status & StatusAsleep) pose = PoseDown;
  else if (status & StatusParalysed) pose = PoseParalysed;
  SetUnitPose(k, pose, u->facing);
  PlaceUnitSprites(k, CellOfUnit(k));
  // SetUnitPose skips this step for PoseWalk, so it is done here for a unit with none of the three
  // states.
  HideShadowOnObstacle(k);
  return 1;
}

void RefreshPartySprites() {
  for (int k = 0; k < FirstGroupSlot; ++k) RefreshUnitSprite(k);
}
void RefreshGroupSprites() {
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) RefreshUnitSprite(k);
}
void RefreshAllySprites() {
  for (int k = FirstAllySlot; k < BattleSlotCount; ++k) RefreshUnitSprite(k);
}
void ShowAllUnitSprites() {
  RefreshPartySprites();
  RefreshGroupSprites();
  RefreshAllySprites();
}

void HideUnitSprite(int k) {
  if (UnitSpriteSlot* s = SpriteSlot(k)) {
    // Only the images go; the sprites stay, so RefreshUnitSprite can show the unit again.
    ClearSpriteImage(s->figure);
    ClearSpriteImage(s->shadow);
  }
}
void HidePartySprites() {
  for (int k = 0; k < FirstGroupSlot; ++k) HideUnitSprite(k);
}
void HideGroupSprites() {
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) HideUnitSprite(k);
}
void HideAllySprites() {
  for (int k = FirstAllySlot; k < BattleSlotCount; ++k) HideUnitSprite(k);
}
void HideAllUnitSprites() {
  HidePartySprites();
  HideGroupSprites();
  HideAllySprites();
}

std::uint32_t UnitSpritePriority(int k) {
  std::uint32_t p = UnitBasePriority;
  // Reading the figure is enough, as SetUnitSpritePriority gives both sprites the same value. A
  // slot outside the range keeps the base priority.
  if (const UnitSpriteSlot* s = SpriteSlot(k)) GetSpritePriority(s->figure, &p);
  return p;
}

void SetUnitSpritePriority(int k, std::uint32_t priority) {
  if (UnitSpriteSlot* s = SpriteSlot(k)) {
    SetSpritePriority(s->figure, priority);
    SetSpritePriority(s->shadow, priority);
  }
}
