#pragma once
// Which field a battle is fought on: the world map, a town or a dungeon, with
// the place, its level, its look, the night flag and the party's position.

// Fills the battle field's place data for the location kind (LocationWorldMap,
// LocationDungeon or LocationTown); any other value changes nothing.
void SelectBattlefieldKind(int locationKind);
