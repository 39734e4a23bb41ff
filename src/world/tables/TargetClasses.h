#pragma once
// The target class of an item or spell row (ItemRecord::TargetClass): whom
// its use is aimed at.

inline constexpr int TargetUser = 1;
inline constexpr int TargetOneMember = 2;  // one unit of the user's side, chosen
inline constexpr int TargetParty = 3;      // the user's whole side
inline constexpr int TargetOneFoe = 4;     // one unit of the other side, chosen
inline constexpr int TargetPartyAlso = 6;
