#pragma once
// Scanning of code page 932 text by characters (Cp932Chars.h): fields,
// markers, line breaks and numbers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Cp932Chars.h"

// A text from a fixed field: up to its terminator or the field's end.
inline std::string_view FieldText(const char* text, std::size_t fieldSize = static_cast<std::size_t>(-1)) {
  if (text == nullptr) return {};
  std::size_t n = 0;
  while (n < fieldSize && text[n] != '\0') ++n;
  return {text, n};
}

// Replaces every occurrence of `marker` that starts on a character boundary;
// returns the number replaced. A text without the marker is left as it is.
int ReplaceMarker(std::string& text, std::string_view marker, std::string_view replacement);
// The same, appending the replaced text to `out` (which keeps its buffer, so
// a caller that formats often can reuse one string).
int AppendReplacingMarker(std::string& out, std::string_view text, std::string_view marker,
                          std::string_view replacement);

// CR LF pairs at any offset, and those that begin on a character boundary.
int CountCrLf(std::string_view text);
int CountCrLfAligned(std::string_view text);

// The number as a signed 16-bit value in decimal: with fullWidth, full-width
// digits and no minus sign; otherwise ASCII, with a space in front when the
// character count is odd so that it fills whole two-byte cells.
std::string ToFullWidthNumber(int number, bool fullWidth);

// 0 when the text of byteCount bytes is whole two-byte characters of the
// non-kanji rows or JIS level 1 or 2 kanji (an empty text too), else -1.
int CheckFullWidthText(const char* text, int byteCount);
