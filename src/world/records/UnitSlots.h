#pragma once
// The unit's numbered slots (UnitRecord): 16-23 magic (slot16: 16-18 spells
// by item number, 19-23 scrolls by serial), 32-39 carried items (slot32).

inline constexpr int GroupSlots = 8;
inline constexpr int SpellSlots = 3;
inline constexpr int FirstMagicSlot = 16;
inline constexpr int FirstItemSlot = 32;
