#pragma once
// What quest scripts read and change beside their commands: the values of
// the text variables, level-scaled gold and experience, the party's gold,
// taking quest items back and finding characters.

#include <cstdint>
#include <string>

struct UnitRecord;

// "なし": a place or scene word that names nothing.
extern const char* const NoPlaceWord;

// $ar: the name of the place of page `page` of the quest in `slot`.
std::string EventTargetPlaceName(int page, int slot);
// $po: the word of page `page`'s scene kind.
std::string PageSceneWord(int page, int slot);
// $nm: the shown name (the unit name, not its template's) of -1 the focus
// character, 0 the companion who left for the quest (empty when none), 1-16
// the member in that party slot (counted from 1, the last one past the
// party size).
std::string EventCharaName(int n, int slot);
// Every variable's value (the expansion's value function).
std::string ScriptVariableValue(int variable, int n, int slot);

// Amounts scaled by the leader's level (L): gold r (L + 1)^4 n / 200 with r
// drawn below L^3 n / 2; experience ((L + 1)^4 - L^4) 2 n / 5.
std::int64_t LevelGold(std::int64_t n);
std::int64_t LevelExp(std::int64_t n);
// Every change of the party's gold: kept within 0 and INT32_MAX.
void ChangePartyGold(std::int64_t delta);

// Weapon-table numbers from 465 and item-table numbers from 290 are unique
// quest items: one instance exists, it is lent and taken back.
inline constexpr int UniqueWeaponFirst = 465;
inline constexpr int UniqueItemFirst = 290;
bool IsUniqueTableItem(bool weaponTable, int number);

// 1 when the party (a member's equipment or carried slots, or the
// belongings) holds the table item.
bool PartyHoldsTableItem(bool weaponTable, int number);
// 1 when party slot `slot`'s member holds it.
bool MemberHoldsTableItem(int slot, bool weaponTable, int number);
// Takes the table item back: without a character (-1) from whoever holds it
// (a member, else the belongings); with one only from him when he is in the
// party. A unique item's instance is deleted. 1 when one was taken.
int TakeBackItem(int number, bool weaponTable, int chara);

// The quest's lent items: recorded when a unique item is given (at most
// 50), removed when taken back; a finished quest takes all of them back.
int RecordLentItem(int slot, bool weaponTable, int number);
void ForgetLentItem(int slot, bool weaponTable, int number);
void TakeBackLentItems(int slot);

// The character whose unit has that serial, -1 when none.
int FindCharaBySerial(std::int32_t serial);
// The speech style of a letter's sender: variable -1 a literal name.
int ScriptSpeechStyle(int slot, int variable, int n);
