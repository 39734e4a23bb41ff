#pragma once
// Bits of a unit's status word (UnitRecord::status).

inline constexpr int StatusParalysed = 32;
inline constexpr int StatusAsleep = 64;
inline constexpr int StatusCursed = 128;  // bound by a curse
// Status bits that keep a member from speaking: bound, asleep, panic,
// drunk, charmed.
inline constexpr int SilencingStatus = 128 | 64 | 16 | 8 | 4;
