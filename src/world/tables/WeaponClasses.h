#pragma once
// The class byte of a weapon row (WeaponRecord::Class): classes 0-19 are
// weapons held in the hand, 20-22 the further equipment worn on the body.

inline constexpr int ClassKnuckle = 0;
inline constexpr int ClassClaw = 1;
inline constexpr int ClassDagger = 2;
inline constexpr int ClassSword = 3;
inline constexpr int ClassGreatSword = 4;
inline constexpr int ClassHammer = 5;
inline constexpr int ClassAxe = 6;
inline constexpr int ClassSpear = 7;
inline constexpr int ClassHalberd = 8;
inline constexpr int ClassRod = 9;
inline constexpr int ClassStaff = 10;
inline constexpr int ClassMace = 11;
inline constexpr int ClassFlail = 12;
inline constexpr int ClassBoomerang = 13;
inline constexpr int ClassNeedle = 14;
inline constexpr int ClassBlowpipe = 15;
inline constexpr int ClassSling = 16;
inline constexpr int ClassBow = 17;
inline constexpr int ClassCrossbow = 18;
inline constexpr int ClassWhip = 19;
inline constexpr int ClassArmour = 20;
inline constexpr int ClassShield = 21;
inline constexpr int ClassAccessory = 22;
