#include "engine/common/Bmp.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cstring>

#include "engine/common/Dib.h"
#include "engine/common/FileObject.h"

namespace {

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One channel of a bit-field pixel, widened to 8 bits by repeating its top
// bits so that a full channel stays full.
struct Channel {
  int shift = 0;
  int bits = 0;
  void From(std::uint32_t mask) {
    shift = 0;
    bits = 0;
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
  }
  unsigned Get(std::uint32_t pixel) const {
    if (bits == 0) return 0;
    std::uint32_t v = (pixel >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1u));
    if (bits >= 8) return v >> (bits - 8);
    unsigned out = 0;
    for (int filled = 0; filled < 8; filled += bits) {
      int room = 8 - filled;
      out |= room >= bits ? v << (room - bits) : v >> (bits - room);
    }
    return out & 0xFFu;
  }
};

// A row of 5-5-5 pixels (little-endian) in 5-6-5: red and blue keep their
// 5 bits, green is widened to 6 by repeating its top bit, as Channel::Get
// widens it. Kept out of line, where the compiler vectorises it.
[[gnu::noinline]] void Widen555Row(std::uint16_t* __restrict dst, const std::uint8_t* __restrict src, int w) {
  for (int x = 0; x < w; ++x) {
    const std::uint32_t v = src[2 * x] | (src[2 * x + 1] << 8);
    dst[x] = static_cast<std::uint16_t>(((v & 0x7FE0u) << 1) | ((v & 0x0200u) >> 4) | (v & 0x001Fu));
  }
}


// Run-length pictures, decoded straight into the 5-6-5 rows: undrawn pixels
// keep palette colour 0. The column and row never pass the picture's edges
// (pixels of a run past the end of its line are dropped, a move stops at the
// edge), so every step's work is bounded by the picture's width and the whole
// walk by the file's bytes.
bool DecodeRle(const std::uint8_t* p, const std::uint8_t* end, int bpp, int width, int height, bool topDown,
               const std::array<std::uint16_t, 256>& palette, unsigned paletteCount, std::uint16_t* out) {
  if (paletteCount == 0) return false;
  std::fill_n(out, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), palette[0]);
  int x = 0;
  int y = 0;  // counted from the first stored row, up to height
  std::uint16_t* row = nullptr;
  auto selectRow = [&] {
    row = y < height ? out + static_cast<std::size_t>(topDown ? y : height - 1 - y) * width : nullptr;
  };
  selectRow();
  // Puts `count` pixels from `index(i)`; false on an index beyond the palette.
  auto put = [&](unsigned count, auto&& index) {
    const unsigned room = row != nullptr && x < width ? static_cast<unsigned>(width - x) : 0u;
    const unsigned drawn = count < room ? count : room;
    for (unsigned i = 0; i < drawn; ++i) {
      const unsigned v = index(i);
      if (v >= paletteCount) return false;
      row[x + static_cast<int>(i)] = palette[v];
    }
    x += static_cast<int>(drawn);
    return true;
  };
  while (p + 2 <= end) {
    const unsigned count = p[0];
    const unsigned value = p[1];
    p += 2;
    if (count > 0) {
      const bool ok = put(count, [&](unsigned i) { return bpp == 8 ? value : ((i & 1) ? value & 0x0F : value >> 4); });
      if (!ok) return false;
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return true;
    } else if (value == 2) {  // move right and down
      if (p + 2 > end) return false;
      x = x + p[0] < width ? x + p[0] : width;
      y += p[1];
      p += 2;
    } else {  // a run of literal pixels, padded to a 16-bit boundary
      const unsigned bytes = bpp == 8 ? value : (value + 1) / 2;
      const unsigned padded = (bytes + 1) & ~1u;
      if (static_cast<std::size_t>(end - p) < padded) return false;
      const std::uint8_t* literal = p;
      const bool ok =
          put(value, [&](unsigned i) { return bpp == 8 ? literal[i] : ((i & 1) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4); });
      if (!ok) return false;
      p += padded;
    }
    if (y > height) return false;
    selectRow();
  }
  // A picture without its end mark is accepted as far as it goes.
  return true;
}

}  // namespace

int DecodeBmpInto(const std::uint8_t* data, std::size_t size, const BmpPixelPlace& place) {
  if (data == nullptr || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return 0;
  const std::uint32_t pixelOffset = U32(data + 10);
  const std::uint8_t* info = data + 14;
  const std::uint32_t headerSize = U32(info);
  if (headerSize < 12 || headerSize > size - 14) return 0;

  std::int64_t width = 0;
  std::int64_t height = 0;
  unsigned bpp = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  unsigned paletteEntrySize = 4;
  std::array<std::uint32_t, 3> masks{};
  bool masksInHeader = false;
  if (headerSize == 12) {  // the old core header
    width = U16(info + 4);
    height = U16(info + 6);
    bpp = U16(info + 10);
    paletteEntrySize = 3;
  } else {
    if (headerSize < 40) return 0;
    width = static_cast<std::int32_t>(U32(info + 4));
    height = static_cast<std::int32_t>(U32(info + 8));
    bpp = U16(info + 14);
    compression = U32(info + 16);
    colorsUsed = U32(info + 32);
    if (headerSize >= 52) {
      masks = {U32(info + 40), U32(info + 44), U32(info + 48)};
      masksInHeader = true;
    }
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > BmpMaxSide || height > BmpMaxSide || width * height > BmpMaxPixels)
    return 0;

  const bool rle = compression == kRle8 || compression == kRle4;
  if (compression == kRle8 && bpp != 8) return 0;
  if (compression == kRle4 && bpp != 4) return 0;
  const bool bitFields = compression == kBitFields || compression == kAlphaBitFields;
  if (bitFields && bpp != 16 && bpp != 32) return 0;
  if (!rle && !bitFields && compression != kRgb) return 0;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;

  std::size_t cursor = 14 + headerSize;
  bool defaultMasks = !bitFields;
  if (bitFields && !masksInHeader) {
    // Some writers flag bit fields without storing the masks; the pixels then
    // follow the header at once and the usual masks apply.
    if (pixelOffset >= cursor + 12 && size >= cursor + 12) {
      masks = {U32(data + cursor), U32(data + cursor + 4), U32(data + cursor + 8)};
      cursor += compression == kAlphaBitFields ? 16 : 12;
    } else {
      defaultMasks = true;
    }
  }
  if (defaultMasks) {
    if (bpp == 16) masks = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32) masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  }

  // Palette.
  std::array<std::uint16_t, 256> palette{};
  unsigned paletteCount = 0;
  if (bpp <= 8) {
    paletteCount = colorsUsed != 0 ? colorsUsed : (1u << bpp);
    if (paletteCount > (1u << bpp)) return 0;
    if (size < cursor || (size - cursor) / paletteEntrySize < paletteCount) return 0;
    for (unsigned i = 0; i < paletteCount; ++i) {
      const std::uint8_t* e = data + cursor + i * paletteEntrySize;
      palette[i] = Pack565(e[2], e[1], e[0]);
    }
  }
  if (pixelOffset >= size) return 0;

  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  const std::uint8_t* pixels = data + pixelOffset;
  const std::uint8_t* end = data + size;

  if (rle) {
    if (paletteCount == 0) return 0;
    std::uint16_t* target = place(w, h);
    return target != nullptr && DecodeRle(pixels, end, static_cast<int>(bpp), w, h, topDown, palette, paletteCount, target);
  }

  const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
  if (static_cast<std::size_t>(end - pixels) / stride < static_cast<std::size_t>(h)) return 0;

  Channel red, green, blue;
  red.From(masks[0]);
  green.From(masks[1]);
  blue.From(masks[2]);
  const bool plain565 = bpp == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
  const bool plain555 = bpp == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F;
  const bool plain888 = bpp == 32 && masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;

  std::uint16_t* const target = place(w, h);
  if (target == nullptr) return 0;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * stride;
    std::uint16_t* dst = target + static_cast<std::size_t>(topDown ? y : h - 1 - y) * w;
    switch (bpp) {
      case 1:
      case 4:
        for (int x = 0; x < w; ++x) {
          const unsigned index =
              bpp == 4 ? ((x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4) : (src[x / 8] >> (7 - (x & 7))) & 1u;
          if (index >= paletteCount) return 0;
          dst[x] = palette[index];
        }
        break;
      case 8: {
        // An index beyond the palette refuses the picture; testing the row's
        // largest index keeps the copy itself free of branches.
        std::uint8_t largest = 0;
        for (int x = 0; x < w; ++x) largest = std::max(largest, src[x]);
        if (largest >= paletteCount) return 0;
        for (int x = 0; x < w; ++x) dst[x] = palette[src[x]];
        break;
      }
      case 24:
        for (int x = 0; x < w; ++x) dst[x] = Pack565(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
      case 16:
        if (plain565) {
          std::memcpy(dst, src, static_cast<std::size_t>(w) * 2);  // little-endian host
          break;
        }
        if (plain555) {  // the usual 16-bit picture
          Widen555Row(dst, src, w);
          break;
        }
        for (int x = 0; x < w; ++x) {
          std::uint32_t v = U16(src + 2 * x);
          dst[x] = Pack565(red.Get(v), green.Get(v), blue.Get(v));
        }
        break;
      case 32:
        if (plain888) {
          for (int x = 0; x < w; ++x) dst[x] = Pack565(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
          break;
        }
        for (int x = 0; x < w; ++x) {
          std::uint32_t v = U32(src + 4 * x);
          dst[x] = Pack565(red.Get(v), green.Get(v), blue.Get(v));
        }
        break;
    }
  }
  return 1;
}

int LoadBmpFile(const char* gamePath, const BmpPixelPlace& place) {
  FileObject file;
  if (!file.Open(gamePath, 0)) return 0;
  std::uint32_t size = file.Size();
  if (size < 26 || size > BmpMaxFileBytes) return 0;
  // Left unfilled: the read writes every byte that is decoded.
  const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
  std::uint32_t got = 0;
  if (!file.Read(bytes.get(), size, &got) || got != size) return 0;
  return DecodeBmpInto(bytes.get(), size, place);
}
