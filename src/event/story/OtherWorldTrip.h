#pragma once
// The summoning's flag and the trip to the second world (deluxe edition):
// the sage in the return town, the departure with its checkpoint save, the
// goal's homecoming and the return after a wipe-out. Everything here changes
// the records only; the scenes that wrap it are in TripScenes.h. The
// standard edition has neither: the queries answer 0 and the changes do
// nothing there.

#include <cstdint>

#include "world/records/OtherWorldBlock.h"

struct UnitRecord;

// The town the sage waits in is one of the first four.
inline constexpr int ReturnTownCount = 4;
inline constexpr int TripSlotEmpty = 0xffff;
inline constexpr int TripPartySize = 5;

// The sage's themes by story variant.
inline constexpr int SageThemeMagic = 0;
inline constexpr int SageThemeBox = 1;
inline constexpr int SageThemeHorn = 2;
int SageTheme();

// 1 while the summoning prologue has not run (always 0 in the standard
// edition); SetSummoningDone marks it run.
int SummoningPending();
void SetSummoningDone();
// The gift of option 1-4: the hero's eight growth factors become the
// preset plus rand() % 2 each (4 more for max HP), then his values are drawn
// again from level 0 to his level. Other options change nothing; 1 when a
// gift was given.
int GiveSummoningGift(int option);
inline constexpr int GrowthFactorCount = 8;
// The preset of option 1-4 (null for any other).
const std::uint8_t* SummoningPreset(int option);

// New game: the sage's unit made from its template, and the return town
// with a cell whose four neighbours are walkable (state 0).
void MakeSage();
void ChooseOtherWorldReturn();
void CopySageUnit(UnitRecord* out);

// The trip state as saved, an impossible one (above 5, or a return town
// outside 0-3) read as 0.
int TripState();
// The return town and cell (a cell outside the town reads as its entry
// cell) and the facing; 0 when the block holds no valid trip.
int ReturnPlace(int* town, int* x, int* y, int* facing);
// 1 in the main world's return town while the state is 1-4.
int SageIsHere();
// SageIsHere, and the party stands on the return cell.
int PartyAtSage();

// The offer's answer to the state: 1 when this is the first offer (state 1,
// which becomes 2).
int TakeFirstOffer();
// The departure after yes: stores the party and the town facing, saves the
// checkpoint (slot + 50), switches to the second world and puts the party at
// the arrival cell; state 4. 1 when the checkpoint was written; else its
// failure is noted for the field to tell.
int DepartForOtherWorld();
// The goal reached: back in the return town, the stored party's members who
// fell there come back at full strength, world 0.
void ComeHomeFromGoal();
void FinishTrip();   // state 5
// The wipe-out: the checkpoint loaded again (the options, the byte behind
// them and the sage's serial kept over it), back in the return town, state
// 3. Without a usable checkpoint the departure party stands in its slots at
// 1 HP with its statuses cleared. 1 when the checkpoint was loaded.
int ReturnAfterWipeOut();
// Puts the party in the return town at the return cell and facing.
void PlaceAtReturnCell();
