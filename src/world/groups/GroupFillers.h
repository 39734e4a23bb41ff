#pragma once
// Filling a group with its members: a random encounter, the story
// characters' groups, single monsters, the guarded chest's type and the
// doubles of the party.

#include <cstdint>

#include "world/groups/EncounterGroup.h"

inline constexpr std::uint16_t NoTypeRestriction = 0xffff;
inline constexpr int ChestMonsterTemplate = 298;
inline constexpr int MonsterUnitMode = 2;

// Unit offsets read here (from the start of the unit record).
inline constexpr int UnitCompanionType1 = 29;
inline constexpr int UnitCompanionType2 = 31;

// 1, or 0 when no monster could be picked.
int StartRandomEncounter(EncounterGroup* group);
void MakeGroupOfCharacter1(EncounterGroup* group);
void MakeGroupOfCharacter34(EncounterGroup* group);
void MakeGroupOfType298(EncounterGroup* group);
int MakeSingleMonsterGroup(EncounterGroup* group, int templateNumber);
// The doubles of the party (battle kind 9): one member made from the
// template at each occupied party slot's level, taking over that member's
// looks, values, statuses, spells and equipment except the fixed pieces.
void MakeDoublesGroup(EncounterGroup* group, int templateNumber);
// Adds members after the leader until five stand or a roll stops it.
void FillMonsterGroup(EncounterGroup* group, const Combatant* leader, int leaderIndex, std::uint16_t restriction);
