#pragma once
// The game's records back as the program starts with them: the header with
// its default options, no scenario (worlds, towns, dungeons, cast), no party
// or followers, nothing carried or stored, no keys, letters, map notes,
// events, special quests or their occurrences under way, the party's place
// words cleared. The program starts from here, the full reset before every
// new game and every load goes through it, and so does every test of the
// game.
void ResetGameState();
