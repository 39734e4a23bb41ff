#pragma once
// What a special quest's transformation leaves its member wearing.

// Refit causes: the transformation that ran.
inline constexpr int RefitSwordReunion = 1;
inline constexpr int RefitSpirits = 2;
inline constexpr int RefitReaper = 3;
inline constexpr int RefitDragon = 4;
inline constexpr int RefitFairyReturn = 5;

// After a transformation every armament, scroll and carried item the member
// in that party slot can no longer use goes back to the belongings. One that
// finds no room there is deleted once the tidy prompt was refused (the
// tavern's for cause 1, the battle field's for the others); cause 3 deletes
// it without asking. A main weapon that can never change stays. Returns the
// number of items deleted.
int RefitAfterChange(int partySlot, int cause);
