#pragma once
// The letters and the keys of the belongings screen: the letters list, an
// open letter (read, thrown away), and the list of the keys held.

// Runs the letters until the player goes back; leaves SubScreenState 0.
void LettersLoop();
// Runs the keys list until the player goes back; both state words 0.
void KeysView();
