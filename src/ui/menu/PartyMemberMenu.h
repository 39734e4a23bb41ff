#pragma once
// The party-member menu the camp's screens and the facilities share: the
// names of the party's members in rows 1 to 5, one row a slot, and a row 9
// that goes back.

#include "ui/menu/MenuTable.h"

inline constexpr int MemberRowX = 450;
inline constexpr int MemberRowTopY = 122;
inline constexpr int MemberRowStep = 32;
inline constexpr const char* BackRowText = "戻る";
inline constexpr const char* CancelRowText = "取消";

// Row n (1-5) holds the name of the member in party slot n - 1 at
// (memberX, 122 + 32 (n - 1)), shown when the slot is in use; row 9 holds
// backText at (backX, 410). Every row shown is offered; the caller takes
// back what its screen does not offer.
MenuTable PartyMemberMenu(const char* backText = BackRowText, int memberX = MemberRowX, int backX = MemberRowX);
