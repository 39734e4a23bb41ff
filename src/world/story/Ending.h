#pragma once
// The ending: what became of the royal family, composed from the ending
// fragments of "Orv1036b" and the cast's names when the party reaches the
// scenario's final goal.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The ending scene's text block. The longest ending (every fate, names of
// 18 bytes) takes about 1,470 bytes, so the default holds it.
inline constexpr int EndingTextDefaultSize = 1750;

struct EndingText {
  char* text = nullptr;
  std::int32_t size = 0;
};
// Gives the record a zeroed block of `size` bytes (EndingTextDefaultSize
// for -1); frees the block it held. 1 on success.
int AllocEndingText(EndingText* record, int size);
void FreeEndingText(EndingText* record);

// The ending buffer: the whole of "Orv1036b", only during a composition.
extern std::uint8_t* g_EndingBuffer;
int AllocEndingBuffer();
void FreeEndingBuffer();
// Reads "Orv1036b" (at most the buffer's size); nothing when it is missing.
void LoadEndingText();
// The folder of the copy of "Orv1036b" the ending reads.
const char* EndingTextFolder();

// Composes the ending into the caller's buffer of `size` bytes (never
// past it) and answers its length in bytes. Telling the reunion sets
// scenario flag 16 or 17.
int ComposeEpilogue(char* text, std::size_t size);

// The name of the first of the treasures (item rows 280-284) that exists;
// empty when none does.
std::string_view EndingTreasureName();
