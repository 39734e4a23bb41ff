#include "hooks/BattleHooks.h"

#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "world/common/GameRandom.h"

namespace {
constexpr int NumberDropsOrderChance = 20;
}  // namespace

void StopEffectAnimations() {}
void RestoreEffectSprites() {}
void HideEffectSprites() {}

void ShowBattleNumber(int k, int) {
  if (Random() % 100 < NumberDropsOrderChance) {
    BattleUnit* u = Unit(k);
    if (u != nullptr) u->command = u->commandInForce = CommandStandBy;
  }
}

void PartyRemark(int, int, int) {}

void ResetFieldDisplay() {}
