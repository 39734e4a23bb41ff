#pragma once
// Companions' lines in their own voice, and the random symbols of creatures
// that cannot speak. The result of an expansion lives until the next one or
// FreeSpeechText.

#include <cstddef>

// Word `slot` of `style`; slot 20 is the name of the unit in party slot 0.
const char* GetStyleWord(int style, int slot);

// Expands the circled-digit placeholders of `line` (read up to its terminator
// or `fieldSize` bytes). Returns 1, or 0 when the line was copied unchanged (a
// line of odd byte length, or a style outside 1 to 13).
int ExpandSpeechStyle(int style, const char* line, std::size_t fieldSize = static_cast<std::size_t>(-1));
void GibberishSpeech(const char* line, std::size_t fieldSize = static_cast<std::size_t>(-1));

// Style 255 gives random symbols, any other the expansion; returns the result.
const char* ExpandSpeechByStyle(int style, const char* line, std::size_t fieldSize = static_cast<std::size_t>(-1));

const char* SpeechText();  // the last result, null when there is none
void FreeSpeechText();
