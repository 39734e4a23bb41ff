#pragma once
// Where the lines of a wrapped code page 932 text end. A line never starts
// with a closing mark (。、！？…, a small kana, a closing bracket and the
// like) and never ends with an opening bracket (「（ and the like): a single
// mark stays at the end of the line before it, in the room of one character
// every text window keeps to its right; a run of marks takes the character
// before it down to the next line, and an opening bracket goes down with
// what it opens. A two-byte character is never cut in two.

#include <cstddef>
#include <string>
#include <string_view>

// True when the character at `at` may not begin a line.
bool IsLineStartBanned(std::string_view text, std::size_t at);

// The line that begins at `lineStart` is full before `at`: where the next
// line begins instead (`at` itself when nothing is kept together there).
std::size_t NextLineStart(std::string_view text, std::size_t lineStart, std::size_t at);

// Wraps on characters: a line takes whole characters while they fit in
// `width` bytes; CR LF (or LF) in the text ends a line.
std::string WrapOnCharacters(std::string_view text, std::size_t width);
