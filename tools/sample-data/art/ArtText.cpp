/*
 * Draws single lines of UTF-8 text with smoothed edges. The text is converted to code page 932,
 * drawn enlarged with a cached font, reduced to a coverage mask and blended into the image in up
 * to three layers. Fitting measures with the same cached fonts and settles the height before
 * anything is drawn.
 */
#include "art/ArtText.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "platform/Font.h"
#include "platform/TextCodec.h"

namespace art {

namespace {

constexpr int kScale = 3;  // lines are drawn this much larger and averaged down

// A line's coverage (0-256 a pixel) at the picture's size.
struct Mask {
  int w = 0, h = 0;
  std::vector<int> cover;
  int At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? cover[static_cast<std::size_t>(y) * w + x] : 0; }
};

}  // namespace

struct TextPainter::Fonts {
  std::map<std::tuple<int, bool, bool>, std::unique_ptr<plat::Font>> byKey;

  // The map keeps ownership of the font. A slot left null by a failed creation is tried again on
  // the next request.
  plat::Font* Get(int height, bool bold, bool mincho) {
    auto& slot = byKey[{height, bold, mincho}];
    if (!slot) {
      const std::string face = plat::Utf8ToCp932(mincho ? "ＭＳ 明朝" : "ＭＳ ゴシック");
      plat::FontSpec wanted;
      wanted.height = height * kScale;
      wanted.weight = bold ? 700 : 400;
      wanted.face = face;
      slot = plat::Font::Create(wanted);
    }
    return slot.get();
  }

  Mask Line(std::string_view utf8, const TextStyle& style) {
    Mask m;
    plat::Font* font = Get(style.height, style.bold, style.mincho);
    if (font == nullptr) return m;
    const std::string cp = plat::Utf8ToCp932(utf8);
    const int bigW = font->LineWidth(cp) + kScale * 2, bigH = font->LineHeight() + kScale;
    std::vector<std::uint16_t> big(static_cast<std::size_t>(bigW) * bigH, 0);
    font->DrawLine(big.data(), bigW, bigW, bigH, 0, 0, cp, 0xFFFF);
    m.w = (bigW + kScale - 1) / kScale, m.h = (bigH + kScale - 1) / kScale;
    m.cover.assign(static_cast<std::size_t>(m.w) * m.h, 0);
    // Each inked sample adds 256 / 9 = 28 in whole numbers, so a fully covered pixel reaches 252,
    // not 256.
    for (int y = 0; y < bigH; ++y)
      for (int x = 0; x < bigW; ++x)
        if (big[static_cast<std::size_t>(y) * bigW + x] != 0)
          m.cover[static_cast<std::size_t>(y / kScale) * m.w + x / kScale] += 256 / (kScale * kScale);
    return m;
  }
};

TextPainter::TextPainter() : fonts_(std::make_unique<Fonts>()) {}
// Defined here because unique_ptr can only delete Fonts where the type is complete.
TextPainter::~TextPainter() = default;

bool TextPainter::Ready() const { return fonts_->Get(16, false, false) != nullptr; }

int TextPainter::Width(std::string_view utf8, const TextStyle& style) {
  plat::Font* font = fonts_->Get(style.height, style.bold, style.mincho);
  if (font == nullptr) return 0;
  return (font->LineWidth(plat::Utf8ToCp932(utf8)) + kScale - 1) / kScale;
}

void TextPainter::Draw(Image& image, int x, int y, std::string_view utf8, const TextStyle& style) {
  const Mask m = fonts_->Line(utf8, style);
  if (style.shadow.a != 0)
    for (int j = 0; j < m.h; ++j)
      for (int i = 0; i < m.w; ++i) image.Blend(x + i + 1, y + j + 1, style.shadow, m.At(i, j));
  // The loops run one pixel past the mask on each side, where At gives 0. The strongest neighbour
  // is doubled, so 84 becomes 168 and 140 is capped at 256.
  if (style.outline.a != 0)
    for (int j = -1; j <= m.h; ++j)
      for (int i = -1; i <= m.w; ++i) {
        int around = 0;
        for (int b = -1; b <= 1; ++b)
          for (int a = -1; a <= 1; ++a) around = std::max(around, m.At(i + a, j + b));
        image.Blend(x + i, y + j, style.outline, std::min(256, around * 2));
      }
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) image.Blend(x + i, y + j, style.fill, m.At(i, j));
}

// Stops at height 6 even if the line still does not fit; a smaller starting height comes back
// unchanged.
int TextPainter::FittedHeight(int w, int h, std::string_view utf8, TextStyle style) {
  const int margin = style.outline.a != 0 ? 2 : 1;
  while (style.height > 6 && (Width(utf8, style) + margin > w || style.height + margin > h)) --style.height;
  return style.height;
}

void TextPainter::DrawFitted(Image& image, Rect box, std::string_view utf8, TextStyle style) {
  style.height = FittedHeight(box.w, box.h, utf8, style);
  const int w = Width(utf8, style);
  // A line still too wide starts left of the box: width 26 in a box of 20 gives -3.
  Draw(image, box.x + (box.w - w) / 2, box.y + (box.h - style.height) / 2, utf8, style);
}

}  // namespace art
