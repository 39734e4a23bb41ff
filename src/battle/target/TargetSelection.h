#pragma once
// The target of a unit acting on its own: a fixed chain of strategies read
// from its trait bits (weakest, casters, defenders, a favourite's attacker,
// hated types, units on the ground), scene actors, decoys, dull units that
// strike at random, the weapon's prey and last the nearest opponent.

// Runs the chain; sets k's target to the first unit found (else it stays).
void SelectAiTarget(int k);
// SelectAiTarget when k has no target.
void EnsureAiTarget(int k);
// A drawn present, active unit of any side (k itself included); when none
// exists the target stays.
void PickRandomTarget(int k);

// The unit queries the preferences read (the battle state's candidate
// lists hold the rest): each returns how many it found, in slot order.
int ListBySexClass(int a, int* out);
int ListFavourites(int a, int* out);
int ListUnshielded(int a, int* out);
