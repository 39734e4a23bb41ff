#pragma once
// A test instrument of orv-run-test-<edition>: a wandering group of one unit of a chosen template
// standing still on a free cell beside the party, met when the party steps
// onto it. Only headless test scripts ask for it.

// Places the group on the first free cell west, north, east or south of the
// party, on the world map or in a dungeon, at `level` (0: the level of the
// place's groups). False, with the reason in `why`, when the template does
// not exist, the party is not on those maps, it stands on a dungeon floor
// where no group is ever met (floor 0 of the last dungeon, the second
// world's goal floor) or no cell beside it is free; nothing is placed then.
bool PlaceTestGroup(int templateNumber, int level, const char** why);
