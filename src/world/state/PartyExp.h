#pragma once
// What the party gains: the experience a victory brings to each member, and
// the experience and gold a defeated monster is worth.

#include <cstdint>

// Shares n experience points out over the party after the difficulty and
// option multipliers, optionally announcing it in a caption window (then it
// runs in a task), and raises the levels that were reached. Returns the
// party count.
int AwardPartyExp(std::uint32_t n, int announce);
// The multiplied experience of an award of n (difficulty 1 doubles, 3
// halves; the slot's double-rewards option doubles again).
std::uint32_t MultipliedExp(std::uint32_t n);
// The share of party slot `slot` in e points.
std::uint32_t ExpShare(int slot, std::uint32_t e);
// A member of party slot `partySlot` reached a new level: the field
// (field/life) raises it and tells the player. Defined there; the award
// above calls it for each level reached.
void StartLevelUp(int partySlot);
// Experience and gold credited for a monster of level a with multiplier b
// (each draws once).
std::uint32_t MonsterExpValue(int a, int b);
std::uint32_t MonsterGoldValue(int a, int b);
// What a companion's unpaid wages grow by each day.
inline std::int32_t WageIncrement(int level) { return level * level; }

inline constexpr int MaxMemberLevel = 30;
