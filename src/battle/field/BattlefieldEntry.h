#pragma once
// Which field a battle is fought on: the place's kind, level, index, floor
// and look from the party's location, whether it is night, and the party's
// map position and facing; also the place and effect contexts of a battle.

// Fills the battle grid's place fields and the battle state's map position
// for location kind 6000, 7000 or 8000; any other kind changes nothing.
void SelectBattlefieldKind(int locationKind);
