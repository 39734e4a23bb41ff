#pragma once
// The letters and the keys of the belongings screen: the letters list, an
// open letter (read, thrown away), and the list of the keys held.

#include <cstdint>
#include <string>

// Runs the letters until the player goes back; leaves SubScreenState 0.
void LettersLoop();
// Runs the keys list until the player goes back; both state words 0.
void KeysView();

// The letter's text with a line break before every 40 bytes; a two-byte
// character is never cut (its line ends one byte early instead).
std::string WrapLetterText(const char* text, std::size_t fieldSize, std::size_t lineBytes);
inline constexpr std::size_t LetterLineBytes = 40;
