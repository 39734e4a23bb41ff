#pragma once
// What the camp's screens leave in a game: each member's tactics block in
// party order, the options, and the map notes' count and current index.

void PrintCampState();
