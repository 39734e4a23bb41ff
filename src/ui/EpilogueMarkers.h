#pragma once
// The markers of the ending's sentences about one character: names of
// characters, towns, dungeons and regions, some chosen at random with the
// game's generator, in the order the markers stand.

#include <string>

// Replaces the markers of `text` for character `chara`. A symbol followed by
// a circled digit ("★⑥") is one marker. Towns chosen for "★⑥" are kept in
// the epilogue tables so that a character and its partner share one.
void FillEpilogueMarkers(std::string& text, int chara);
