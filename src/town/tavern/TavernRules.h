#pragma once
// The tavern's rules outside its screens: its per-town words, when it is
// open, the drinks' prices, the rowdiness after a serving, the bill.
//
// The per-town words live in the facility words of the town record whose
// index is the current town's level byte (in the main world the town
// itself). A level that names no town has no tavern state: closed.

#include <cstdint>

// Facility words of the tavern (index into TownRecord::facilityState).
inline constexpr int TavernWordSecretStock = 9;  // servings of the third drink left (3 when the map is built)
inline constexpr int TavernWordRefusal = 10;     // not 0: turned away at night
inline constexpr int TavernWordUnpaid = 11;      // visits the party could not pay
inline constexpr int TavernWordBanned = 12;      // a brawl broke out: no drinks
inline constexpr int TavernWordRowdiness = 13;   // -2 to 3
inline constexpr int RowdinessMin = -2;
inline constexpr int RowdinessMax = 3;
// The bouncer's throw-out sets every town's refusal word to this.
inline constexpr int RefusalThrownOut = 2;

// The tavern town's word (null without tavern state).
std::int32_t* TavernWord(int word);
// The part of the day, 0-3.
int TavernPartOfDay();
// 0 in part 0, 2 in part 1 or when refused (or without tavern state), 1 open.
int TavernOpenState();

// The price of a serving of grade 1-3 (0 for another grade), doubled while a
// quest waits on the current town.
std::int64_t DrinkPrice(int grade);

// The rowdiness after a serving of that grade: both chances drawn on the
// old value (rise first), applied together, kept within -2 and 3.
int NextRowdiness(int rowdiness, int grade);
// The chances in percent (for tests and the screen's hints).
int RowdinessRiseChance(int rowdiness, int grade);
int RowdinessCalmChance(int rowdiness, int grade);

// The bill: gold taken (never below 0); whether the party could pay; the
// bouncer comes for a party that failed more than three times before.
struct BillOutcome {
  bool paid = true;
  bool bouncer = false;
};
BillOutcome SettleBill(std::int64_t bill);
// Time units a night of drinking takes.
std::uint32_t DrinkingTime(int servings, int townType);
