/*
 * Turns a picture into the bytes of a BMP in the requested form. WriteBmp turns down unsupported
 * combinations, gathers a palette and indices for depths up to 8, and encodes the pixel data
 * before it writes the header, which records the size of that data. The stored row order is worked
 * out once and serves both the run-length path, which goes through RunLength, and the plain path,
 * which packs indices or channels itself. Header, masks, palette and data are then joined, and two
 * fields are patched once their values are known.
 */
#include "support/BmpWriter.h"

#include "support/LittleEndianBytes.h"

#include <algorithm>

namespace {

// Overwrites four bytes already in the string, low byte first; the string must reach at + 4, as
// nothing is appended here.
void Patch32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An 8-bit channel placed under a mask: its top bits, as many as the mask has.
std::uint32_t UnderMask(unsigned value, std::uint32_t mask) {
  // Without this return the search for the lowest set bit below would not end.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  // Counts the unbroken run of set bits from the lowest one; the limit of 32 stops a mask that
  // reaches the top bit from being shifted too far.
  int bits = 0;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
  // For mask 0x07E0, shift is 5 and bits is 6: the value 255 drops to 63 and lands as 0x07E0.
  // Masks wider than 8 bits get zeros below the value.
  const std::uint32_t v = bits >= 8 ? static_cast<std::uint32_t>(value) << (bits - 8) : value >> (8 - bits);
  return (v << shift) & mask;
}

// Run-length rows of palette indices (stored order), ending with the end mark.
std::string RunLength(const std::vector<std::vector<std::uint8_t>>& rows, int bpp) {
  std::string out;
  auto literalBytes = [&](const std::uint8_t* p, int n) {
    std::string bytes;
    if (bpp == 8) {
      bytes.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
    } else {
      // Two indices share a byte, the first in the high half; 1, 2, 3 become 0x12, 0x30.
      for (int i = 0; i < n; i += 2)
        bytes += static_cast<char>((p[i] << 4) | (i + 1 < n ? p[i + 1] : 0));
    }
    // Literal data must fill an even number of bytes; the length byte still counts pixels, without
    // this padding.
    if (bytes.size() % 2 != 0) bytes += '\0';
    return bytes;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::uint8_t>& row = rows[r];
    const int n = static_cast<int>(row.size());
    int x = 0;
    while (x < n) {
      int same = 1;
      while (x + same < n && same < 255 && row[x + same] == row[x]) ++same;
      // With fewer than three pixels left no literal run is possible, so they go out as encoded
      // runs, if need be of one pixel.
      if (same >= 2 || n - x < 3) {
        // An encoded run: one index repeated (a 4-bit run repeats it in both halves).
        const int count = same >= 2 ? same : 1;
        out += static_cast<char>(count);
        out += static_cast<char>(bpp == 8 ? row[x] : (row[x] << 4) | row[x]);
        x += count;
        continue;
      }
      // A literal run up to the next pair of equal pixels.
      int length = 1;
      // Stops before a pair so that the pair can become an encoded run: 1 2 3 4 4 gives a literal
      // of 3, then a run of 2.
      while (x + length < n && length < 255 && !(x + length + 1 < n && row[x + length] == row[x + length + 1]))
        ++length;
      // After a zero byte, the values 0, 1 and 2 are marks and not lengths, so a literal needs at
      // least three pixels. One pixel is written as a run, and the loop looks again from the next.
      if (length < 3) {
        out += static_cast<char>(1);
        out += static_cast<char>(bpp == 8 ? row[x] : (row[x] << 4) | row[x]);
        ++x;
        continue;
      }
      out += '\0';
      out += static_cast<char>(length);
      out += literalBytes(row.data() + x, length);
      x += length;
    }
    out += '\0';
    out += static_cast<char>(r + 1 == rows.size() ? 1 : 0);  // end of picture after the last line
  }
  return out;
}

}  // namespace

std::string WriteBmp(int width, int height, const std::vector<BmpColour>& pixels, const BmpForm& form) {
  const int bpp = form.bpp;
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return {};
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};
  if (form.headerSize != 12 && form.headerSize != 40 && form.headerSize != 108 && form.headerSize != 124) return {};
  if (form.runLength && bpp != 8 && bpp != 4) return {};
  if (form.headerSize == 12 && (bpp > 8 || form.runLength || form.topDown)) return {};
  // An alpha mask alone does not switch bit fields on.
  const bool bitFields = (bpp == 16 || bpp == 32) && (form.masks[0] | form.masks[1] | form.masks[2]) != 0;

  // Palette in order of first appearance.
  std::vector<BmpColour> palette;
  std::vector<std::uint8_t> indices;
  if (bpp <= 8) {
    for (const BmpColour& c : pixels) {
      auto it = std::find(palette.begin(), palette.end(), c);
      if (it == palette.end()) {
        // A new colour with the palette already full, such as a third one at 1 bit, ends the call
        // with an empty result. This also keeps each index within a byte.
        if (palette.size() == (1u << bpp)) return {};
        palette.push_back(c);
        it = palette.end() - 1;
      }
      indices.push_back(static_cast<std::uint8_t>(it - palette.begin()));
    }
  }
  // The core header has no colour count: its palette is always full.
  const std::size_t paletteEntries = form.headerSize == 12 ? (1u << bpp) : palette.size();
  const std::size_t entrySize = form.headerSize == 12 ? 3 : 4;

  // Rows in stored order.
  std::vector<int> order;
  // Input rows run from the top, so a bottom-up picture of height 3 is stored as 2, 1, 0.
  for (int i = 0; i < height; ++i) order.push_back(form.topDown ? i : height - 1 - i);

  std::string data;
  if (form.runLength) {
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y : order)
      rows.emplace_back(indices.begin() + static_cast<std::ptrdiff_t>(y) * width,
                        indices.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
    data = RunLength(rows, bpp);
  } else {
    // Rows are padded to whole 32-bit units: 5 pixels at 4 bits are 20 bits, which take 4 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    for (int y : order) {
      std::string row(stride, '\0');
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        const BmpColour& c = pixels[i];
        if (bpp <= 8) {
          const unsigned index = indices[i];
          const std::size_t bit = static_cast<std::size_t>(x) * bpp;
          // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0. OR is enough because the row starts zeroed.
          row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - bpp - bit % 8)));
        } else if (bpp == 24) {
          row[3 * x] = static_cast<char>(c.b);
          row[3 * x + 1] = static_cast<char>(c.g);
          row[3 * x + 2] = static_cast<char>(c.r);
        } else {
          std::uint32_t v;
          if (bitFields) {
            v = UnderMask(c.r, form.masks[0]) | UnderMask(c.g, form.masks[1]) | UnderMask(c.b, form.masks[2]) |
                form.masks[3];  // opaque
          } else if (bpp == 16) {
            // Keeps the top five bits of each channel and leaves the highest bit of the pixel
            // clear.
            v = (static_cast<std::uint32_t>(c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
          } else {
            v = (static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b;
          }
          for (int k = 0; k < bpp / 8; ++k) row[static_cast<std::size_t>(x) * (bpp / 8) + k] = static_cast<char>(v >> (8 * k));
        }
      }
      data += row;
    }
  }

  std::string s = "BM";
  testbytes::Put32(s, 0);  // file size, patched below
  testbytes::Put32(s, 0);
  testbytes::Put32(s, 0);  // pixel offset, patched below
  testbytes::Put32(s, static_cast<std::uint32_t>(form.headerSize));
  if (form.headerSize == 12) {
    testbytes::Put16(s, static_cast<std::uint32_t>(width));
    testbytes::Put16(s, static_cast<std::uint32_t>(height));
    testbytes::Put16(s, 1);
    testbytes::Put16(s, static_cast<std::uint32_t>(bpp));
  } else {
    testbytes::Put32(s, static_cast<std::uint32_t>(width));
    // A negative height is how the format marks top-down rows.
    testbytes::Put32(s, static_cast<std::uint32_t>(form.topDown ? -height : height));
    testbytes::Put16(s, 1);
    testbytes::Put16(s, static_cast<std::uint32_t>(bpp));
    const std::uint32_t compression = form.runLength ? (bpp == 8 ? 1 : 2) : bitFields ? 3 : 0;
    testbytes::Put32(s, compression);
    testbytes::Put32(s, static_cast<std::uint32_t>(data.size()));
    testbytes::Put32(s, 2835);  // 72 dpi
    testbytes::Put32(s, 2835);
    testbytes::Put32(s, static_cast<std::uint32_t>(palette.size()));
    testbytes::Put32(s, 0);
    if (form.headerSize > 40) {
      for (std::uint32_t m : form.masks) testbytes::Put32(s, m);
      // Zero-fills the rest of the larger header, so that the palette or pixels start right at 14
      // + headerSize.
      s.append(static_cast<std::size_t>(14 + form.headerSize) - s.size(), '\0');
    } else if (bitFields) {
      for (int i = 0; i < 3; ++i) testbytes::Put32(s, form.masks[i]);
    }
  }
  for (std::size_t i = 0; i < paletteEntries; ++i) {
    // Entries beyond the colours in use are black, filling up the core header's palette.
    const BmpColour c = i < palette.size() ? palette[i] : BmpColour{};
    s += static_cast<char>(c.b);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.r);
    if (entrySize == 4) s += '\0';
  }
  // Must come before the data is appended: the length at this point is the offset of the pixels.
  Patch32(s, 10, static_cast<std::uint32_t>(s.size()));
  s += data;
  Patch32(s, 2, static_cast<std::uint32_t>(s.size()));
  return s;
}
