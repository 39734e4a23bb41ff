/*
 * Sets unit poses; the attack and cast poses also block the caller through HoldPose, which does
 * nothing for a unit without a target.
 */
#include "battle/move/Poses.h"

#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"

namespace {
constexpr int PoseSteps = 3;

void HoldPose(int k, int pose, int n) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->target == NoSlot) return;
  SetUnitPose(k, pose, u->attackDirection);
  // With a wait unit of 10 and n at 12, 30 - 12 leaves 18 frames; n of 30 or more skips the wait.
  const int frames = PoseSteps * BattleWaitUnit() - n;
  if (frames > 0) WaitFrames(frames);
}

void Still(int k, int pose) {
  const BattleUnit* u = Unit(k);
  if (u != nullptr) SetUnitPose(k, pose, u->facing);
}
}  // namespace

void ShowAttackPose(int k, int n) { HoldPose(k, PoseAttack, n); }
void ShowCastPose(int k, int n) { HoldPose(k, PoseCast, n); }
void ShowDownPose(int k) { Still(k, PoseDown); }
void ShowBoundPose(int k) { Still(k, PoseBound); }
void ShowParalysedPose(int k) { Still(k, PoseParalysed); }
void ShowFacingPose(int k, int direction) { SetUnitPose(k, PoseStand, direction); }
