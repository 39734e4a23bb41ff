#pragma once
// The cast of a generated scenario (roles, fates, places, the family odds,
// the roster's fallbacks) and its letters.

void PrintCast();
// The family odds row, the cast attempts and the fallbacks of the roster
// just made (not part of a save).
void PrintRosterRun();
void PrintLetters();
