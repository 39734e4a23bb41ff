#pragma once
// The place context codes (SetPlaceContext): where the party is when an item
// or weapon row is asked about.

inline constexpr int PlaceFieldOutdoors = 3;   // on the field outdoors or in a town
inline constexpr int PlaceBattleOutdoors = 4;  // in a battle outdoors or in a town
inline constexpr int PlaceFieldDungeon = 5;    // on the field in a dungeon
inline constexpr int PlaceBattleDungeon = 6;   // in a battle in a dungeon

// The situation codes (SetEffectContext): which equipment effects apply now,
// by where the party is and the time of day.
inline constexpr int SituationFieldDungeon = 3;
inline constexpr int SituationBattleDungeon = 6;
inline constexpr int SituationFieldDay = 7;
inline constexpr int SituationBattleDay = 8;
inline constexpr int SituationFieldNight = 9;
inline constexpr int SituationBattleNight = 10;
