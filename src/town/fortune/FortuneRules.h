#pragma once
// The fortune teller's rules outside her screen: the fee, the omen of the
// sealed weapon, the fortune built from the state of the scenario and the
// line a party member says after it.

#include <cstdint>
#include <string>

// Fortune types (deluxe numbering; the standard edition adds 2 and 3, the
// place fortunes, and has no 11).
enum FortuneType : int {
  FortuneSite = 1,         // a site prophecy (index: the site's place in the list)
  FortuneTown = 2,         // standard: the next town (index: the town)
  FortuneDungeon = 3,      // standard: the next dungeon
  FortuneKeyLight = 4,     // the dungeon that still hides keys (index: the dungeon)
  FortuneQuestHint = 5,    // where a running quest leads (index: the slot)
  FortuneBright = 6,       // general fortunes by kind (index: the kind 0-17)
  FortuneGloomy = 7,
  FortuneNosy = 8,
  FortuneSilly = 9,
  FortuneSealedWeapon = 10,
  FortuneRouteItem = 11,   // where the key of the sealed pair lies (index: the town)
};

struct Fortune {
  int type = 0;
  int index = -1;
  std::string text;      // markers replaced; speech markers none
  std::string reaction;  // the member's line, speech markers still in it
};

// The teller's offer for the fee ("free" for 0); the fee is CharmFee.
std::string FortuneOffer(std::int64_t fee);

// Once per game, when the hero is above level 17: the omen of the sealed
// weapon is due (the header's word at +137 records it; the standard edition
// records nothing, so it is due whenever the hero is above level 17).
int OmenDue();

// The nine sites of the rumours' list, in order: 4, 6, 240, 241, 2, 0, 1, 3, 5.
inline constexpr int FortuneSiteCount = 9;

// Builds one fortune (draws from the game's generator) and records it in the
// header's foretold words (deluxe).
Fortune ComposeFortune();

// The general fortune of kind 0-17 (the markers drawn); its type.
std::string GeneralFortuneText(int kind);
int GeneralFortuneType(int kind);
// Whether the party may be told kind k: 9 needs four women after the
// leader, 10 and 11 three.
int GeneralFortuneAllowed(int kind);
