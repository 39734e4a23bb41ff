#pragma once
// orv-run's battle test start (--battle): once a new game is made, the party
// is put at the world start, a town gate or dungeon 0's stairs, companions
// and items are added, and a test caller runs the field's fight or meeting
// protocol, prints the request's outputs and ends the program. Nothing
// happens outside a headless run that asks for it.

// Starts the test caller task when the run asks for one; 1 when started.
int StartHeadlessBattleTest();
