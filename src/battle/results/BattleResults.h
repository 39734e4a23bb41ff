#pragma once
// The results a battle leaves in its request: the outcome, each party
// member's and group member's result, the escape side, the leader turns,
// with the morale, loyalty and relation changes of the battle's end.

#include <cstdint>

#include "battle/request/BattleRequest.h"

// Member results.
inline constexpr std::uint8_t MemberAbsent = 0;
inline constexpr std::uint8_t MemberOnField = 1;
inline constexpr std::uint8_t MemberFledWithParty = 2;
inline constexpr std::uint8_t MemberLeftApart = 3;
inline constexpr std::uint8_t MemberWalkedOff = 16;
inline constexpr std::uint8_t MemberParted = 32;
inline constexpr std::uint8_t MemberLeftBehind = 47;
inline constexpr std::uint8_t MemberFell = 255;

void WriteBattleResults(BattleRequest& request, std::uint8_t outcome);
// Gives back borrowed looks.
void GiveLooksBack(int k);
