#pragma once
// The range of a unit's morale (UnitRecord::morale).

inline constexpr int MoraleMin = 10;
inline constexpr int MoraleMax = 200;
