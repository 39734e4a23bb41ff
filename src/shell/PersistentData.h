#pragma once
// The records that outlive a scenario (the slot summaries and the two
// seen-bitsets) are read at start-up and written at exit; the same pair,
// between freeing and reloading the data tables and the party state, is the
// full reset that runs before any other game state is loaded or generated.

// Resets the header (option defaults), reads the two seen-bitsets, then the
// system file; the result is ReadSystemFile's.
int StartPersistentData();
// Clears the header (options 0), writes and frees the two seen-bitsets, then
// writes the system file; the result is WriteSystemFile's.
int StopPersistentData();

// The full reset: ReleasePartyState, FreeGameTables, StopPersistentData,
// StartPersistentData, LoadGameTables, then ResetGameState (the party state
// set up again, with the rest of the game's records), in that order. The
// header's slot number is 0 afterwards; a caller puts its slot back.
void FullReset();
// Its two halves, which are also the program's: the records freed and the
// persistent data written as it ends (ReleasePartyState, FreeGameTables,
// StopPersistentData), and made as it starts (StartPersistentData,
// LoadGameTables, ResetGameState).
void StopGameRecords();
void StartGameRecords();

// The names of the full reset's steps in their order.
inline constexpr int FullResetStepCount = 6;
const char* FullResetStepName(int step);
