#pragma once
// The tactics screen (作戦; standard edition 隊形): the battle formation with
// each member's stance, the party order, and (deluxe edition) the way to the
// conversation with the companions and to the information check.

#include <cstdint>

#include "camp/screen/ScreenTaskBlock.h"
#include "ui/menu/MenuTable.h"

inline constexpr int TacticsMenu = 0;
inline constexpr int TacticsFormation = 1;
inline constexpr int TacticsPartyOrder = 2;
inline constexpr int TacticsConversation = 3;
inline constexpr int TacticsInformation = 4;
inline constexpr int TacticsLeave = 9;  // any other state ends the page

// Starts the tactics task with EndSubScreen; 1 when it started.
int StartTacticsScreen(ScreenTaskBlock* block);
void TacticsTask(std::uintptr_t block);
// The menu's rows for the party as it stands.
MenuTable TacticsMenuTable();
// The party order page: the members behind the hero in the order the
// player picks them; nothing changes unless every one was picked.
void PartyOrderPage();

inline constexpr const char* PartyOrderCaption = "パーティー順";
