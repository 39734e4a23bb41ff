#pragma once
// Bits of a unit's status word (UnitRecord::status).

inline constexpr int StatusSpellSeal = 1;  // cannot say a spell
inline constexpr int StatusPoisoned = 2;
inline constexpr int StatusCharm = 4;
inline constexpr int StatusDrunk = 8;
inline constexpr int StatusPanic = 16;
inline constexpr int StatusParalysed = 32;
inline constexpr int StatusAsleep = 64;
inline constexpr int StatusBound = 128;
// Status bits that keep a member from speaking: bound, asleep, panic,
// drunk, charmed.
inline constexpr int SilencingStatus = StatusBound | StatusAsleep | StatusPanic | StatusDrunk | StatusCharm;
