#pragma once
// Words, digits and key letters of the art set, drawn with the game's own
// Japanese faces (the IPA fonts, through the platform's FreeType fonts) and
// smoothed: each line is drawn three times larger and averaged down.

#include <memory>
#include <string>
#include <string_view>

#include "art/ArtImage.h"

namespace art {

struct TextStyle {
  int height = 16;      // character height in pixels
  bool bold = false;
  bool mincho = false;  // the mincho face instead of the gothic one
  Rgba fill = Opaque(255, 255, 255);
  Rgba outline{};       // a one-pixel outline when its alpha is not 0
  Rgba shadow{};        // a shadow one pixel right and down when its alpha is not 0
};

class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // False when no Japanese face could be loaded (nothing is then drawn).
  bool Ready() const;
  // The width of a line of UTF-8 text in pixels.
  int Width(std::string_view utf8, const TextStyle& style);
  // Draws one line with its top-left corner at (x, y).
  void Draw(Image& image, int x, int y, std::string_view utf8, const TextStyle& style);
  // The style's height lowered until the line fits a box of w x h.
  int FittedHeight(int w, int h, std::string_view utf8, TextStyle style);
  // Draws the line centred in the rectangle, its height lowered until it fits.
  void DrawFitted(Image& image, Rect box, std::string_view utf8, TextStyle style);

 private:
  struct Fonts;
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace art
