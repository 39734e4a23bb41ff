#pragma once
// Small shared routines of the list screens: filling one page of a list,
// the party member who says a line, and a character's shown name.

#include "world/lists/ListEntry.h"

// Marks the eight rows of page empty, then copies rows from `first` on while
// the index is below count and the row is not empty, at most eight.
void FillListPage(ListEntry* page, const ListEntry* rows, int first, int count);
// Same for a character list: ids from `first` on, 0xffff beyond the end.
void FillCharaListPage(std::int16_t* page, const std::int16_t* ids, int first, int count);

// A party slot whose member can speak, chosen at random among them (one draw
// of the game's generator); -1 without a draw when nobody can speak.
int RandomSpeakingMember();

// The unit name of character id, "" for an id without a record.
const char* GetCharaUnitName(int id);
