#pragma once
// The cast of a generated scenario (roles, fates, places, the family odds,
// the roster's fallbacks) and its letters.

void PrintCast();
void PrintLetters();
