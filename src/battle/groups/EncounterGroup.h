#pragma once
// A group met on the map: a 41-byte head and up to five combatants, the
// members who stand in battle slots 5-9. The record is written raw into the
// saves, so every offset here is a file format.

#include <cstddef>
#include <cstdint>

#include "world/records/CharaRecord.h"

// A combatant is a whole unit record (its 339 bytes, the 16-bit value and the
// byte after them); copies always take all of it.
using Combatant = UnitRecord;

inline constexpr int GroupMemberMax = 5;
inline constexpr int AllyCombatantCount = 6;
inline constexpr std::uint16_t NoCompanionType = 0xffff;
inline constexpr std::int32_t NoLeaderChara = 0xffff;
inline constexpr std::int32_t NoGroupSide = 255;

// Map-unit kinds the battle side itself writes.
inline constexpr std::int32_t MapUnitRandomEncounter = 16;
// Monster families.
inline constexpr std::uint8_t FamilyFixedGroup = 0;
inline constexpr std::uint8_t FamilyStoryCharacter = 3;

#pragma pack(push, 1)
struct EncounterGroup {
  std::int32_t mapUnitKind;    // 16 random, 48/49 story, 64/81 met peacefully, 32 event
  std::uint8_t family;         // monster family of the leader
  std::int32_t encounterClass; // 0-9
  std::int32_t level;          // 1-23
  std::int32_t approach;       // 1 random encounter, 0 fixed; the field's
  std::int32_t side;           // side of the party the group stands on, 255 none
  std::int32_t x;
  std::int32_t y;
  std::int32_t fieldFlag;
  std::int32_t leaderChara;    // known character's id, 0xffff otherwise
  std::int32_t memberCount;    // 0-5
  Combatant members[GroupMemberMax];
};
#pragma pack(pop)

static_assert(sizeof(Combatant) == 339);
static_assert(sizeof(EncounterGroup) == 1736);
static_assert(offsetof(EncounterGroup, family) == 4);
static_assert(offsetof(EncounterGroup, encounterClass) == 5);
static_assert(offsetof(EncounterGroup, level) == 9);
static_assert(offsetof(EncounterGroup, approach) == 13);
static_assert(offsetof(EncounterGroup, side) == 17);
static_assert(offsetof(EncounterGroup, x) == 21);
static_assert(offsetof(EncounterGroup, y) == 25);
static_assert(offsetof(EncounterGroup, fieldFlag) == 29);
static_assert(offsetof(EncounterGroup, leaderChara) == 33);
static_assert(offsetof(EncounterGroup, memberCount) == 37);
static_assert(offsetof(EncounterGroup, members) == 41);
static_assert(offsetof(EncounterGroup, members[1]) == 41 + sizeof(Combatant));
