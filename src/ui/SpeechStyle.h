#pragma once
// Companions' lines in their own voice, and the random symbols of creatures
// that cannot speak. The result of an expansion lives until the next one or
// FreeSpeechText.

#include <cstddef>
#include <string>

struct UnitRecord;

// The style 1 to 13 of a unit, or 255 (NoSpeech) when it cannot speak.
int GetSpeechStyle(const UnitRecord& unit);

// Word `slot` of `style`; slot 20 is the name of the unit in party slot 0.
const char* GetStyleWord(int style, int slot);

// Expands the circled-digit placeholders of `line` (read up to its terminator
// or `fieldSize` bytes). Returns 1, or 0 when the line was copied unchanged (a
// line of odd byte length, or a style outside 1 to 13).
int ExpandSpeechStyle(int style, const char* line, std::size_t fieldSize = static_cast<std::size_t>(-1));
void GibberishSpeech(const char* line, std::size_t fieldSize = static_cast<std::size_t>(-1));

// Style 255 gives random symbols, any other the expansion; returns the result.
const char* ExpandSpeechByStyle(int style, const char* line, std::size_t fieldSize = static_cast<std::size_t>(-1));

// The same with the unit's style; the slot's unit's: null (and no result)
// when the party slot is empty.
const char* ExpandSpeechFor(const UnitRecord& unit, const char* line, std::size_t fieldSize = static_cast<std::size_t>(-1));
const char* ExpandSpeechForMember(int slot, const char* line, std::size_t fieldSize = static_cast<std::size_t>(-1));

// Replaces the name markers of a text: "★" the hero's name, "●" character 1's,
// "△" character 4's, "○" "達" when the party has two or more members.
void ExpandNameMarkers(std::string& text);

const char* SpeechText();  // the last result, null when there is none
void FreeSpeechText();
