// The ways a spell hurts and restores: damage to hit points, loss of magic
// points, instant destruction, and the two restores.

#include <algorithm>

#include "battle/effects/BattleEffects.h"
#include "battle/move/Defeat.h"
#include "battle/rules/CombatRules.h"
#include "battle/spelltasks/SpellEffectTasks.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "edition/Edition.h"
#include "world/state/Unit.h"

namespace {
constexpr int SpellDamageCutKind = 36;
constexpr int WholePercent = 100;

// Deals an amount already cut.
void DealSpellDamage(int target, int amount) {
  UnitRecord* f = PresentSlotFighter(target);
  if (f == nullptr) return;
  int applied = 0;
  ApplyHpDamage(target, amount, &applied);
  if (applied > 0) ShowDamageNumberAndWait(target, applied);
  AddHitRecord(target, 0, 1, amount);
  if (FighterHp(*f) == 0) DefeatUnit(target, 0);
  else UpdateCriticalCondition(target);
}
}  // namespace

int SpellDamageAfterCuts(int target, int amount) {
  const UnitRecord* f = PresentSlotFighter(target);
  if (f == nullptr || amount <= 0) return 0;
  // The standard edition deals spell damage in full.
  if constexpr (IsStandard) return amount;
  if (FighterType(*f) == HalfSpellDamageType) amount /= 2;
  const int cut = EquipEffectSum(f, SpellDamageCutKind);
  if (cut > 0) amount = (WholePercent - std::min(cut, WholePercent)) * amount / WholePercent;
  return amount;
}

void ApplySpellDamage(int target, int amount) { DealSpellDamage(target, SpellDamageAfterCuts(target, amount)); }

// Used by the tasks that name the amount dealt in their message first.
void DealCutSpellDamage(int target, int amount) { DealSpellDamage(target, amount); }

void ApplyMpLoss(int target, int amount) {
  if (PresentSlotFighter(target) == nullptr || amount <= 0) return;
  int lost = 0;
  ApplyMpDamage(target, amount, &lost);
  if (lost <= 0) return;
  PostMpLossMessage(target, lost);
  ShowDamageNumberAndWait(target, lost);
}

void DestroyUnit(int target) {
  if (PresentSlotFighter(target) == nullptr) return;
  AddHitRecord(target, 0, 1, 0);
  DefeatUnit(target, 1);
}

namespace {
void Restore(int target, int which, int amount) {
  if (PresentSlotFighter(target) == nullptr || amount <= 0) return;
  int gained = 0;
  RestoreHpOrMp(target, which, amount, &gained);
  if (gained <= 0) return;
  if (which == 0) PostHpGainMessage(target, gained);
  else PostMpGainMessage(target, gained);
  ShowRecoveryNumberAndWait(target, gained);
  if (which == 0) UpdateCriticalCondition(target);
}
}  // namespace

void RestoreHp(int target, int amount) { Restore(target, 0, amount); }
void RestoreMp(int target, int amount) { Restore(target, 1, amount); }
