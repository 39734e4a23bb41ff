#pragma once
// The facilities' marker replacement: each marker of a text (one character,
// on a character boundary) is replaced by its word in one pass, so a marker
// inside a word is left as it stands.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

using MarkerWord = std::pair<std::string_view, std::string>;

std::string FillMarkers(std::string_view text, std::initializer_list<MarkerWord> words);

// A name field up to its terminator.
std::string NameOf(const char* field, std::size_t size);
// Town t's / dungeon d's name, empty for a bad index.
std::string TownNameOf(int t);
std::string DungeonNameOf(int d);
// The unit name of character `id`, "" when there is none.
std::string CharaNameOf(int id);
