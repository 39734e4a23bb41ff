#pragma once
// Bitmap text for the display: the stand-in for GDI fonts and text output.
// Faces are found through fontconfig; glyphs are rendered by FreeType without
// anti-aliasing, in one colour, so colour-keyed surfaces get no fringes.
// Text is code page 932; a byte sequence that is not valid code page 932
// draws a replacement mark.
//
// Every character sits in a fixed cell: one byte of text advances half the
// character height (rounded up) plus the character extra, so a two-byte
// (full-width) character advances exactly twice as far as a one-byte one and
// the width of a line is its byte count times that advance.

#include <cstdint>
#include <memory>
#include <string_view>

namespace plat {

// Character height in pixels of a font of `points` on the screen, which
// counts 96 dots per inch: points x 96 / 72, rounded to the nearest pixel as
// GDI's MulDiv rounds (11 points give 15 pixels, 10 points 13).
constexpr int CharHeightForPoints(int points) {
  const long long scaled = static_cast<long long>(points) * 96;
  return static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72));
}

struct FontSpec {
  int height = 0;          // character height in pixels (GDI's -MulDiv(points, 96, 72) as a positive number)
  int weight = 0;          // 0 default, 600 semi-bold, 700 bold (600 and above are drawn emboldened)
  bool italic = false;
  std::string_view face;   // code page 932 face name, e.g. "ＭＳ ゴシック" or "ＭＳ 明朝"
  int charExtra = 0;       // extra pixels after every byte of text (GDI's character extra)
};

class Font {
 public:
  virtual ~Font() = default;
  // Null when no face could be loaded. Fonts are made once at start-up; each
  // keeps its rendered glyphs. Not for use from several threads at once.
  static std::unique_ptr<Font> Create(const FontSpec& want);

  // Height of one line in pixels (ascent + descent).
  virtual int LineHeight() const = 0;
  virtual int Ascent() const = 0;
  // Pixels one byte of text advances (half-width cell, character extra included).
  int ByteAdvance() const { return LineWidth(" "); }
  // Width of one line of code page 932 text in pixels. Full-width characters
  // advance exactly twice as far as half-width ones.
  virtual int LineWidth(std::string_view cp932) const = 0;
  // Draws one line with its top-left corner at (x, y) into an RGB565 buffer
  // whose rows are `pitch` pixels apart, clipped to width x height; only glyph
  // pixels are written, in `color`.
  virtual void DrawLine(std::uint16_t* pixels, int pitch, int width, int height, int x, int y,
                        std::string_view cp932, std::uint16_t color) const = 0;
};

}  // namespace plat
