#pragma once
// The encounter class and level of a group met where the party stands, the
// side of the party a group stands on, and a unit's liking of the party.

#include "world/groups/EncounterGroup.h"

inline constexpr int EncounterLevelMin = 1;
inline constexpr int EncounterLevelMax = 23;
inline constexpr int LastDungeonLevelIndex = 9;  // the level of this dungeon stands in for the last one's
inline constexpr int DeepDungeonPartyLevel = 20;

// 0-9 from the location kind and the party's map cell.
int EncounterClass();
// 1-23 from the leader's level, the danger of the place and the difficulty.
int EncounterLevel();
// The level table alone: leader level, danger, difficulty 1-3.
int EncounterLevelFor(int leaderLevel, int danger, int difficulty);
// The levels that table may give, each as likely as the others.
struct EncounterLevelChoices {
  int count;
  int levels[5];
};
EncounterLevelChoices EncounterLevelChoicesFor(int leaderLevel, int danger, int difficulty);
// The danger of dungeon `index`, and the leader level its groups are made
// for when the dungeon fixes one (the final dungeon); leaderLevel stays as
// given otherwise.
void DungeonEncounterBasis(int index, int& leaderLevel, int& danger);
// 0 west, 2 east, 1 north, 3 south of the party; 255 when not next to it.
int GroupSideOfParty(int x, int y);
// Average relation byte of the unit toward the party members (0 with nobody).
int AverageRelationToParty(const Combatant* unit);
