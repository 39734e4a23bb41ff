#pragma once
// Equipment effect kinds (EquipEffectSum) that the battle rules read.

inline constexpr int EffectCriticalBonus = 11;
inline constexpr int EffectResistDrunk = 21;
inline constexpr int EffectResistPoison = 22;
inline constexpr int EffectHpCost = 26;  // HP an attack costs its attacker
inline constexpr int EffectMpCost = 27;  // MP an attack costs its attacker
inline constexpr int EffectRecoil = 28;
inline constexpr int EffectResistParalysis = 29;
inline constexpr int EffectEvasion = 35;
