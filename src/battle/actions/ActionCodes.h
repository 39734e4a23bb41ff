#pragma once
// Action codes of spells, abilities and items (a use's code byte) that more
// than one part of the battle tells apart, and the creatures a summoning
// calls (kind codes 20-23, BattleState::creaturesCalled).

inline constexpr int DoubleCode = 0x8C;        // the double: a copy of the user
inline constexpr int FirstSummonCode = 0xC0;   // 0xC0-0xC3 each call one creature
inline constexpr int RandomSummonCode = 0xC4;  // calls a creature drawn at random
inline constexpr int WardCode = 0xD2;

inline constexpr int FirstCreature = 20;
inline constexpr int LastCreature = 23;
inline constexpr int CreatureCount = LastCreature - FirstCreature + 1;
