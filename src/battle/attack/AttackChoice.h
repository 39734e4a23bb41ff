#pragma once
// How a unit attacking on its own strikes its target from where it stands,
// the weapon queries that decide it, the lists of units within reach, and
// the execution of the attack with its hit tasks and aftermath.

#include <cstdint>

// Attack styles (also the action's time multiplier).
inline constexpr int StyleBlow = 0;
inline constexpr int StyleEffect = 1;
inline constexpr int StyleRanged = 2;
inline constexpr int StyleThrown = 3;
// Ability codes: by ability class, and the one drawn per breath.
inline constexpr int AbilityCodeByType = 240;
inline constexpr int EffectWeaponHit = 3228;

// Weapon in equipment slot 0.
int HasHandWeaponOrNone(int k);
int HasMissileWeapon(int k);
int HasThrownWeapon(int k);
int HasSpecialThrownWeapon(int k);
int UnitWeaponElement(int k);
int UnitWeaponTypeIs(int k, int n);
int UnitWeaponEffectCode(int k);
// The ability code of a special ability 1 by the fighter's type (240 none).
int AbilityCodeOfType(int type);

// The reach lists: A the units in line in the attack direction; B the
// adjacent units, or the nearest unit in line per direction. Each returns
// the count.
int CollectLineTargets(int k);
int CollectAdjacentTargets(int k);
int CollectNearestPerDirection(int k);

// Strikes the target when it can, else walks toward it. In a stand-off
// (IsStandOff) a unit whose walk found no way toward the target it keeps
// turns to the nearest foe it can reach (NearestFoeInReach) and strikes it
// or walks toward it, unless the player named the target
// (BattleUnit::namedTarget) or a status forced it.
void RunAiTurn(int k);
// The foe k can strike with fewest steps: from where it stands (a thrown
// weapon reaches every foe), next to it (a hand weapon or none) or in its
// row or column (a missile weapon); the lowest slot on ties. *outCell the
// cell to strike from (k's own when it strikes from there). 255 when k can
// reach no foe.
int NearestFoeInReach(int k, int* outCell);
int ChooseAiAction(int k);
void ExecuteUnitAction(int k);
// After an action of party member k: the members' relations toward it for
// the units it felled and the foes left standing.
void ActionRelations(int k);
// The party's remarks after k's action: the first remark made ends it.
void ActionRemarks(int k);
// A fighter in critical condition may fall after acting.
void CriticalConditionFall(int k);

// Hit tasks; each returns 1 on a hit. The line position scales the damage.
int WeaponHitTask(int attacker, int target, int allowStatus);
int LineHitTask(int attacker, int target, int position);
int AbilityHitTask(int attacker, int target, int effect);
void WeaponItemEffect(int attacker, int target);
