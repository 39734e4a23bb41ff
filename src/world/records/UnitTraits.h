#pragma once
// The two trait bytes of a unit's template copy: each monster's and
// companion's habits, read by the battle's choices, the party's lines and
// the meetings.

// Personality (template byte +46, tpl::Personality).
inline constexpr int TraitFiery = 2;        // attacks readily, avenges a fallen comrade
inline constexpr int TraitGallant = 4;      // joins to guard a party of women
inline constexpr int TraitSelfWilled = 8;
inline constexpr int TraitSupporter = 16;   // helps with magic rather than blows
inline constexpr int TraitEncourager = 32;
inline constexpr int TraitAdviser = 64;
inline constexpr int TraitFlirt = 128;

// Fighting habits (template byte +47, tpl::Personality2).
inline constexpr int TraitCombative = 1;
inline constexpr int TraitBrave = 2;
inline constexpr int TraitPicksWeakest = 4;
inline constexpr int TraitPicksByClass = 8;
