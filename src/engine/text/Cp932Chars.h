#pragma once
// Code page 932 text by characters: a lead byte and its trail byte are one
// character, so a trail byte (0x40 in "①", 0x5C in "ソ") is never read as a
// character of its own.

#include <cstddef>
#include <string_view>

inline bool IsCp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The byte length of the character at `at` (1 or 2; 1 for a lead byte at the
// end of the text).
inline std::size_t Cp932CharLength(std::string_view text, std::size_t at) {
  return IsCp932Lead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}
