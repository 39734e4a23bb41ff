#pragma once
// A player at random for orv-random-play: once the new game is made it
// presses keys as a player might (walks, enters places, opens the camp and
// its screens, saves, answers messages, loads from the title after a game
// over) and now and then uses the headless test instruments (a group beside
// the party, a character joining, a companion left behind, an item, gold,
// time passing, a warp to a place's entrance, a wipe-out), while every
// battle is fought by the units on their own.
//
// Every save the game writes is checked (but those within --check-gap
// frames after another check), and now and then, where the player could
// save (on the field, nothing else shown; often right after a battle), the
// player saves and checks that save too: in a copy of the process (fork)
// the slot is loaded as the title loads it (a full reset, then the load),
// each part is written again and compared byte for byte with the files on
// disk, and when the running game is still what was saved, the summary of
// the state after the load is compared with the one before. The running
// game never sees the load.
//
// Before the first step the player chooses in the settings what a player
// in a hurry chooses: the keyboard, the fastest speeds and (deluxe) the
// autosave.

#include <cstdint>
#include <cstdio>
#include <string>

#include "RandomPlayArgs.h"

struct RandomPlayFigures {
  long frames = 0;
  long fieldFrames = 0;   // on the world map, in a town or a dungeon
  long battleFrames = 0;  // the battle field (battles and meetings)
  long screenFrames = 0;  // the camp, facilities and other screens over the field
  long titleFrames = 0;   // the title, its slot screen and the introduction
  long longestStay = 0;   // the most frames in one scene (a facility counts as one), where and from when
  int longestStayScene = 0;
  long longestStayFrom = 0;
  long steps = 0;          // the party's place changed on a map
  long battles = 0;        // the battle field came up
  long gameOvers = 0;
  long titleLoads = 0;     // play began from the title (the new game, then each load)
  long townsEntered = 0;
  long facilitiesEntered = 0;  // a town's inn, store, tavern, temple, magic house, hall
  long dungeonsEntered = 0;
  long floorsChanged = 0;
  long worldMapReturns = 0;
  long joins = 0;          // the party grew
  long partings = 0;       // the party shrank
  long belongingsAdded = 0;
  long belongingsTaken = 0;  // used, sold, stored, equipped or lost
  long goldSpent = 0;        // times the gold went down
  long itemsMade = 0;        // instances the registry gained
  long groupsMade = 0;
  long groupsRemoved = 0;
  long mostGroups = 0;
  long instruments = 0;
  long gameSaves = 0;       // saves the game wrote (the quick save, the camp's, autosaves, checkpoints)
  long gameSavesUnchecked = 0;  // of them, those within the gap after another check
  long playerSaves = 0;     // saves made for a check where the player could save
  long checks = 0;
  long statesCompared = 0;  // checks whose running game was still the saved one
  long staleGroupIndex = 0;  // checks whose met-group index (not 0) named no group
  long eventsUnderWay = 0;   // checks whose game had an event slot under way
  long failures = 0;
  double checkSeconds = 0;  // wall time the checks took, the copies' loads included
};

// Starts the player (the main menu's start of the requested new game calls
// it); 1 when its task runs.
int StartRandomPlayer();
// The run's arguments, before RunProgram.
void SetRandomPlayArgs(const RandomPlayArgs& args);
const RandomPlayFigures& RandomPlayResults();
void PrintRandomPlayFigures(const RandomPlayFigures& f, std::FILE* out);
