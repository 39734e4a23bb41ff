#pragma once
// Action codes of spells, abilities and items (a use's code byte) that more
// than one part of the battle tells apart, and the creatures a summoning
// calls (kind codes 20-23, BattleState::creaturesCalled).

inline constexpr int DoubleCode = 0x8C;        // the double: a copy of the user
// Single attacks on one target: by element, one of the four drawn at random,
// and the drain of magic points.
inline constexpr int FireAttackCode = 0xB0;
inline constexpr int LightningAttackCode = 0xB1;
inline constexpr int ColdAttackCode = 0xB2;
inline constexpr int PlainAttackCode = 0xB3;
inline constexpr int DrawnAttackCode = 0xB4;
inline constexpr int MpLossCode = 0xB5;
inline constexpr int FirstSummonCode = 0xC0;   // 0xC0-0xC3 each call one creature
inline constexpr int RandomSummonCode = 0xC4;  // calls a creature drawn at random
inline constexpr int WardCode = 0xD2;
// The specials that act in battle.
inline constexpr int TransformCode = 0xF0;     // every unit of the other side may be transformed
inline constexpr int MagicSealCode = 0xF1;     // seals magic for everybody
inline constexpr int TeleportCode = 0xF2;      // moves the target to the chosen cell
inline constexpr int InsightCode = 0xF3;       // insight into every unit of the other side

inline constexpr int FirstCreature = 20;
inline constexpr int LastCreature = 23;
inline constexpr int CreatureCount = LastCreature - FirstCreature + 1;

// The creature each fixed summoning code 0xC0-0xC3 calls; 0 for any other code.
inline constexpr int SummonedCreatures[CreatureCount] = {23, 21, 22, 20};
constexpr int CreatureOfSummonCode(int code) {
  const int n = code - FirstSummonCode;
  return n >= 0 && n < CreatureCount ? SummonedCreatures[n] : 0;
}
