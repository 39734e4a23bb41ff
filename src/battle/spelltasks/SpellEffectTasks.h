#pragma once
// The effect tasks of spells, scrolls and items: one per target, started by
// the action handlers on a PendingEffect. Each decides with the spell rules
// whether the effect takes hold, shows it, applies it, posts its message
// and sets the record's done flag. Beside them, the ways a spell hurts and
// restores.

#include "battle/spelltasks/PendingEffect.h"

// Monster types the tasks treat apart.
inline constexpr int SpellProofType = 245;  // untouched by restores and statuses
inline constexpr int HalfSpellDamageType = 249;

// Effect pictures named by the handlers and tasks.
namespace spellfx {
inline constexpr int Casting = 3232;
inline constexpr int Sparkle = 3256;
inline constexpr int DrainFlight = 3200;
inline constexpr int DrainHp = 3204;
inline constexpr int DrainMp = 3208;
inline constexpr int WardFirst = 3212;
inline constexpr int WardSecond = 3216;
inline constexpr int Change = 3280;
inline constexpr int MpLoss = 3284;
inline constexpr int MoraleDown = 3288;
inline constexpr int Insight = 3328;
}  // namespace spellfx

// --- shared steps -----------------------------------------------------------------------
// Spell damage: halved against type 249 and cut by the target's equipment
// (deluxe; the standard edition deals it in full), shown, listed as a hit;
// the unit falls at 0 HP.
void ApplySpellDamage(int target, int amount);
void ApplyMpLoss(int target, int amount);
// Destroys the unit at once (listed as a hit of 0).
void DestroyUnit(int target);
void RestoreHp(int target, int amount);
void RestoreMp(int target, int amount);
// The amount ApplySpellDamage deals of a rolled amount, and the dealing of
// an amount already cut (for the tasks that name it in their message).
int SpellDamageAfterCuts(int target, int amount);
void DealCutSpellDamage(int target, int amount);

// --- tasks -------------------------------------------------------------------------------
// Restore and damage: value = amount, flag 1 HP / 0 MP, fourth = target.
void StartRestoreTask(PendingEffect* record);
void StartDamageTask(PendingEffect* record);
// The others: value = source kind, third = target, fourth = actor.
void StartGroupAttackTask(PendingEffect* record);
void StartCureTask(PendingEffect* record);
void StartStatusTask(PendingEffect* record);
void StartBuffTask(PendingEffect* record);
void StartRaiseTask(PendingEffect* record);
void StartLowerTask(PendingEffect* record);
void StartLookChangeTask(PendingEffect* record);
void StartDoubleTask(PendingEffect* record);
void StartTransformTask(PendingEffect* record);
void StartInsightTask(PendingEffect* record);

// 1 when the unit's active-effect list holds a row of the row's kind byte.
int HasEffectOfSameKind(int k, int rowNumber);
