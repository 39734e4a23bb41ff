#pragma once
// The fighter values the battle reads from a unit record, by name. The
// template copy inside the unit carries the monster's habits: its flag word,
// its traits, its resistance and weakness codes and its reward classes.

#include <cstdint>

#include "world/records/CharaRecord.h"

// Status bits beyond the eight timed ones.
inline constexpr int StatusCritical = 256;

namespace fighter {
inline constexpr int Looks = 22;          // 16-bit picture (book entry) number
inline constexpr int FlagWord = 31;       // 16-bit template flags
inline constexpr int OnHitProperty = 33;  // 1 paralysis, 2 poison, 3 drunkenness
inline constexpr int Ability = 34;        // special ability 1-7
inline constexpr int ResistCode = 35;
inline constexpr int WeakCode = 36;
inline constexpr int Speaks = 41;
inline constexpr int PersonalityTraits = 42;
inline constexpr int FightingTraits = 43;
inline constexpr int HatedType = 65;      // 16-bit template number, 0xffff none
inline constexpr int CastingRate = 71;
}  // namespace fighter

// Template flag bits.
inline constexpr int FlagSplits = 1;
inline constexpr int FlagAlwaysDefends = 2;
inline constexpr int FlagCallsForHelp = 4;
inline constexpr int FlagWithdrawsAfterStrike = 32;
inline constexpr int FlagAlwaysWithdraws = 0x40;
inline constexpr int FlagBorrowsLooks = 128;
inline constexpr int FlagSummons = 256;

inline int FighterType(const UnitRecord& u) { return UnitTemplateNumber(u); }
inline int FighterLooks(const UnitRecord& u) { return TplU16(u, fighter::Looks); }
inline int FighterFlags(const UnitRecord& u) { return TplU16(u, fighter::FlagWord); }
inline int FighterAbility(const UnitRecord& u) { return TplByte(u, fighter::Ability); }
inline int FighterResistCode(const UnitRecord& u) { return TplByte(u, fighter::ResistCode); }
inline int FighterWeakCode(const UnitRecord& u) { return TplByte(u, fighter::WeakCode); }
inline int FighterOnHitProperty(const UnitRecord& u) { return TplByte(u, fighter::OnHitProperty); }
inline int FighterSpeaks(const UnitRecord& u) { return TplByte(u, fighter::Speaks); }
inline int FighterPersonalityTraits(const UnitRecord& u) { return TplByte(u, fighter::PersonalityTraits); }
inline int FighterFightingTraits(const UnitRecord& u) { return TplByte(u, fighter::FightingTraits); }
inline int FighterCastingRate(const UnitRecord& u) { return TplByte(u, fighter::CastingRate); }
inline int FighterHp(const UnitRecord& u) { return u.working[ValHp]; }
inline int FighterMaxHp(const UnitRecord& u) { return u.working[ValMaxHp]; }
inline int FighterMp(const UnitRecord& u) { return u.working[ValMp]; }
inline int FighterMaxMp(const UnitRecord& u) { return u.working[ValMaxMp]; }
inline int FighterAttack(const UnitRecord& u) { return u.working[ValAttack]; }
inline int FighterDefence(const UnitRecord& u) { return u.working[ValDefence]; }
inline int FighterCriticalRate(const UnitRecord& u) { return u.working[ValDexterity]; }
inline int FighterIntelligence(const UnitRecord& u) { return u.working[ValIntelligence]; }
inline bool HasStatus(const UnitRecord& u, int bits) { return (u.status & bits) != 0; }
