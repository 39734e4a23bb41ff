#pragma once
// What the camp's screens leave in a game: each member's tactics block in
// party order, the options, and the map notes' count and current index.

void PrintCampState();
// The summary of a save slot as the system file holds it: the hero's name
// and level, and how many times the slot was saved.
void PrintSlotSummary(int slot);
