#pragma once
// The cells of the act highlights: the entrance indicator on the world map
// and the town arrows, plain and lit.

#include "edition/Edition.h"

inline constexpr int EntranceCell = IsDeluxe ? 2908 : 2043;
inline constexpr int EntranceLitCell = IsDeluxe ? 2909 : 2044;
inline constexpr int TownArrowBelowCell = IsDeluxe ? 2905 : 2905 - 865;
inline constexpr int TownArrowBelowLitCell = IsDeluxe ? 2907 : 2907 - 865;
inline constexpr int TownArrowAboveCell = IsDeluxe ? 2914 : 2914 - 865;
inline constexpr int TownArrowAboveLitCell = IsDeluxe ? 2915 : 2915 - 865;
