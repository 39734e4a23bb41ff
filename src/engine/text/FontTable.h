#pragma once
// The 14 fonts of the game and the font objects made from them at start-up.

#include <cstdint>
#include <memory>

#include "platform/Font.h"

struct FontRow {
  std::int32_t points;
  std::int32_t weight;   // 600, or 0 for the default weight
  std::int32_t italic;
  std::int32_t quality;  // 2: proof quality
  const char* face;      // code page 932
  std::uint32_t textColor;        // 0x00BBGGRR
  std::uint32_t backgroundColor;  // 0x00BBGGRR
  std::int32_t opaque;   // 1: the background of each line is painted
};

inline constexpr int FontCount = 14;
// Fonts many screens draw with.
inline constexpr int FontWhite = 0;    // white bold: the usual text
inline constexpr int FontOnPaper = 7;  // near-black on white: letters
extern const FontRow FontTable[FontCount];

// Pixel height of a font of `points` on the 96 dots-per-inch display,
// rounded as the system's multiply-divide rounds.
int FontPixelHeight(int points);

struct FontEntry {
  int fontId = 0;
  int charExtra = 0;
  int height = 0;  // character height in pixels
  std::unique_ptr<plat::Font> font;  // null when no face was found: the text is not drawn
};

// Creates the font of table row `fontId` and adds it to the font list.
int CreateFontEntry(int fontId, int charExtra);
// Adds a font made elsewhere (a stand-in face for tests) under `fontId`.
int AddFontEntry(int fontId, int charExtra, std::unique_ptr<plat::Font> font);
const FontEntry* FindFontEntry(int fontId);
void FreeFonts();
