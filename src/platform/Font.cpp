#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FontFace.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

class FtLibrary {
 public:
  FtLibrary() {
    if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
  }
  ~FtLibrary() {
    if (lib_) FT_Done_FreeType(lib_);
  }
  FtLibrary(const FtLibrary&) = delete;
  FtLibrary& operator=(const FtLibrary&) = delete;
  FT_Library get() const { return lib_; }

 private:
  FT_Library lib_ = nullptr;
};

// One FreeType library for all fonts, alive while any font is.
std::shared_ptr<FtLibrary> SharedLibrary() {
  static std::weak_ptr<FtLibrary> shared;
  std::shared_ptr<FtLibrary> lib = shared.lock();
  if (!lib) {
    lib = std::make_shared<FtLibrary>();
    if (!lib->get()) return nullptr;
    shared = lib;
  }
  return lib;
}

constexpr char32_t kReplacement = U'\uFFFD';

// Code point of one code page 932 character (one byte, or a lead and a trail
// byte). iconv is asked once per character; the answers are kept.
char32_t DecodeChar(std::string_view unit) {
  const auto b0 = static_cast<std::uint8_t>(unit[0]);
  if (unit.size() == 1 && b0 < 0x80) return b0;
  static std::vector<char32_t> known(0x10000, 0xFFFFFFFF);
  const std::size_t key =
      unit.size() == 1 ? b0 : (static_cast<std::size_t>(b0) << 8) | static_cast<std::uint8_t>(unit[1]);
  char32_t& code = known[key];
  if (code == 0xFFFFFFFF) {
    const std::u32string decoded = Cp932ToUtf32(unit);
    code = decoded.size() == 1 ? decoded[0] : kReplacement;
  }
  return code;
}

// Calls f(code point, byte count) for each character, split exactly as
// Cp932ToUtf32 splits: a lead byte takes the next byte with it.
template <class F>
void ForEachChar(std::string_view text, F&& f) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t len = IsCp932Lead(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
    f(DecodeChar(text.substr(i, len)), static_cast<int>(len));
    i += len;
  }
}

struct Glyph {
  bool missing = false;  // not in the face (or not valid text): drawn as a mark
  int left = 0;          // from the pen position to the first column
  int top = 0;           // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> ink;  // width * rows, 1 where the glyph has a pixel
};

class FreeTypeFont final : public Font {
 public:
  FreeTypeFont(std::shared_ptr<FtLibrary> lib, FT_Face face, const FontSpec& want)
      : lib_(std::move(lib)), face_(face), bold_(want.weight >= 600) {
    const int h = want.height;
    // Line metrics from the face's design ascent and descent scaled to the
    // character height (the em), rounded to whole pixels.
    const long upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    const long asc = std::max<long>(face->ascender, 0);
    const long desc = std::max<long>(-static_cast<long>(face->descender), 0);
    lineHeight_ = std::max(1, static_cast<int>((2 * h * (asc + desc) + upem) / (2 * upem)));
    ascent_ = std::clamp(static_cast<int>((2 * h * asc + upem) / (2 * upem)), 1, lineHeight_);
    // The half-width cell of a fixed-pitch face is half the em.
    byteAdvance_ = std::max(1, (h + 1) / 2 + want.charExtra);
  }
  ~FreeTypeFont() override { FT_Done_Face(face_); }
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  int LineHeight() const override { return lineHeight_; }
  int Ascent() const override { return ascent_; }

  int LineWidth(std::string_view cp932) const override {
    return static_cast<int>(cp932.size()) * byteAdvance_;
  }

  void DrawLine(std::uint16_t* pixels, int pitch, int width, int height, int x, int y, std::string_view cp932,
                std::uint16_t color) const override {
    if (!pixels || width <= 0 || height <= 0) return;
    // A glyph can reach a little above its ascent or below its descent;
    // lines further off draw nothing (and keep the sums below in range).
    if (y >= height + lineHeight_ || static_cast<long long>(y) + 2LL * lineHeight_ <= 0) return;
    const Target target{pixels, pitch, width, height, color};
    const int baseline = y + ascent_;
    long pen = x;
    ForEachChar(cp932, [&](char32_t code, int bytes) {
      const int cell = bytes * byteAdvance_;
      if (pen < width && pen + cell + lineHeight_ > 0) {  // an italic or bold glyph may reach past its cell
        if (code == kReplacement) {
          DrawMark(target, static_cast<int>(pen), y, cell);
        } else if (code > 0x20 && code != 0x7F && code != U'\u3000') {  // controls and spaces leave the cell blank
          const Glyph& g = GlyphFor(code);
          if (g.missing) DrawMark(target, static_cast<int>(pen), y, cell);
          else DrawGlyph(target, g, static_cast<int>(pen) + g.left, baseline - g.top);
        }
      }
      pen += cell;
    });
  }

 private:
  struct Target {
    std::uint16_t* pixels;
    int pitch;
    int width;
    int height;
    std::uint16_t color;
    void Plot(int px, int py) const {
      if (px >= 0 && px < width && py >= 0 && py < height)
        pixels[static_cast<std::ptrdiff_t>(py) * pitch + px] = color;
    }
  };

  static void DrawGlyph(const Target& t, const Glyph& g, int gx, int gy) {
    const int r0 = std::max(0, -gy), r1 = std::min(g.rows, t.height - gy);
    const int c0 = std::max(0, -gx), c1 = std::min(g.width, t.width - gx);
    for (int r = r0; r < r1; ++r) {
      const std::uint8_t* src = g.ink.data() + static_cast<std::size_t>(r) * g.width;
      std::uint16_t* dst = t.pixels + static_cast<std::ptrdiff_t>(gy + r) * t.pitch + gx;
      for (int c = c0; c < c1; ++c)
        if (src[c]) dst[c] = t.color;
    }
  }

  // The replacement mark: a hollow box inside the character's cell.
  void DrawMark(const Target& t, int cx, int cy, int cell) const {
    const int left = cx + 1, right = std::max(left, cx + cell - 2);
    const int top = cy + 1, bottom = std::max(top, cy + lineHeight_ - 2);
    for (int px = left; px <= right; ++px) {
      t.Plot(px, top);
      t.Plot(px, bottom);
    }
    for (int py = top; py <= bottom; ++py) {
      t.Plot(left, py);
      t.Plot(right, py);
    }
  }

  const Glyph& GlyphFor(char32_t code) const {
    auto it = glyphs_.find(code);
    if (it == glyphs_.end()) it = glyphs_.emplace(code, Render(code)).first;
    return it->second;
  }

  Glyph Render(char32_t code) const {
    Glyph g;
    const FT_UInt index = FT_Get_Char_Index(face_, code);
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) {
      g.missing = true;
      return g;
    }
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
      g.missing = true;
      return g;
    }
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
      g.missing = true;
      return g;
    }
    const int w = static_cast<int>(bm.width), rows = static_cast<int>(bm.rows);
    // Emboldening smears every pixel one column to the right, as GDI does
    // for a bold weight that the face lacks; the glyph grows by one column.
    const int extra = bold_ && w > 0 ? 1 : 0;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = w + extra;
    g.rows = rows;
    g.ink.assign(static_cast<std::size_t>(g.width) * rows, 0);
    for (int r = 0; r < rows; ++r) {
      const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
      std::uint8_t* dst = g.ink.data() + static_cast<std::size_t>(r) * g.width;
      for (int c = 0; c < w; ++c) {
        const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[c >> 3] >> (7 - (c & 7))) & 1 : src[c] >= 128;
        if (!on) continue;
        dst[c] = 1;
        if (extra) dst[c + 1] = 1;
      }
    }
    return g;
  }

  std::shared_ptr<FtLibrary> lib_;
  FT_Face face_;
  bool bold_;
  int lineHeight_ = 1;
  int ascent_ = 1;
  int byteAdvance_ = 1;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace

std::unique_ptr<Font> Font::Create(const FontSpec& want) {
  if (want.height <= 0) return nullptr;
  const FaceFile file = FindFaceFile(Cp932ToUtf8(want.face));
  if (file.path.empty()) return nullptr;
  std::shared_ptr<FtLibrary> lib = SharedLibrary();
  if (!lib) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib->get(), file.path.c_str(), file.index, &face) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(want.height)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  if (want.italic) {
    FT_Matrix slant{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
    FT_Set_Transform(face, &slant, nullptr);
  }
  return std::make_unique<FreeTypeFont>(std::move(lib), face, want);
}

}  // namespace plat
