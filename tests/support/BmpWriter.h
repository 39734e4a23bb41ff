#pragma once
// A .BMP writer for test fixtures, written from the file format alone and
// independent of the game's reader: every depth (1, 4, 8, 16, 24, 32 bits),
// palette pictures with the core or the info header, run-length encoding of
// 8- and 4-bit pictures, bit-field masks in the header or after it, and
// bottom-up or top-down rows.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct BmpColour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const BmpColour&) const = default;
};

struct BmpForm {
  int bpp = 24;          // 1, 4, 8, 16, 24 or 32
  int headerSize = 40;   // 12 (core), 40 (info), 108 (v4) or 124 (v5)
  bool runLength = false;  // 8 or 4 bits: run-length encoded
  // 16 and 32 bits: red, green, blue and alpha masks; all zero writes plain
  // pixels (5-5-5 or 8-8-8) without bit fields. With a 40-byte header the
  // three colour masks follow the header.
  std::array<std::uint32_t, 4> masks{};
  bool topDown = false;
};

// The file image of `pixels` (width x height, top row first). Palette
// pictures list their colours in the order they first appear; empty when the
// picture has more colours than the depth holds or the form is not one of
// the above.
std::string WriteBmp(int width, int height, const std::vector<BmpColour>& pixels, const BmpForm& form);
