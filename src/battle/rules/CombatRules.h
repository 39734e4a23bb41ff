#pragma once
// The numbers of a weapon or special-ability attack: hit, critical hit,
// damage and its modifiers, what an attack costs its attacker, the statuses
// a hit inflicts, and the small changes of morale, HP and MP every rule uses.
// Every draw comes from the game generator, in the order written here.

#include <cstdint>

#include "world/records/MoraleRange.h"

// Attack kinds of a battle unit.
inline constexpr int AttackKindNone = 0;
inline constexpr int AttackKindBlow = 1;
inline constexpr int AttackKindRanged = 2;
inline constexpr int AttackKindAbility = 3;
inline constexpr int AttackKindWeaponEffect = 4;

struct UnitRecord;

// More than two present, active units of k's own five slots belong to the
// fighter group.
int HasGroupMajority(int k, int group);
int IsShielded(int k);

int RollCritical(int attacker);
int RollHit(int target, int attack, int defence, int morale);
int WeaponHitTest(int attacker, int target);
int AbilityHitTest(int attacker, int target, int elementClass);
int HitTest(int attacker, int target);
int RollDamage(int attacker, int target, int critical);
int WeaponDamageModifiers(int attacker, int target, int n);
int AbilityDamageModifiers(int attacker, int target, int elementClass, int n);
// The damage of one strike; the outs get the hit and critical flags.
int ResolveAttack(int attacker, int target, int* outHit, int* outCritical);
// 1 when the attacker's HP reached 0.
int PayAttackCosts(int attacker, int hit, int* outHpPaid, int* outMpPaid);
int InflictStatusOnHit(int attacker, int target);

void AdjustMorale(int k, int delta);
// After k lost HP (a wound, a cost paid, recoil, the leech's toll): a wound
// deeper than any before in this battle is progress
// (BattleState::lastProgressTurn).
void NoteHpLost(int k);
int ApplyHpDamage(int k, int n, int* out);
int ApplyMpDamage(int k, int n, int* out);
// which 0 HP, 1 MP; 1 when the gain was capped.
int RestoreHpOrMp(int k, int which, int n, int* out);
void UpdateCriticalCondition(int k);
