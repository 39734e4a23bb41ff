/*
 * Builds an uncompressed BMP in memory: a 54-byte header, then the rows, bottom one first, with
 * each colour fetched from the callback as it is written.
 */
#include "support/Bmp24.h"

#include "support/LittleEndianBytes.h"

std::string Bmp24(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel) {
  // Rounds a row up to a multiple of four bytes: width 3 has 9 bytes of pixels and a stride of 12,
  // so 3 zero bytes follow.
  const int stride = (width * 3 + 3) & ~3;
  std::string s = "BM";
  testbytes::Put32(s, 54 + stride * height);
  testbytes::Put32(s, 0);
  testbytes::Put32(s, 54);
  testbytes::Put32(s, 40);
  testbytes::Put32(s, static_cast<std::uint32_t>(width));
  testbytes::Put32(s, static_cast<std::uint32_t>(height));
  testbytes::Put16(s, 1);
  testbytes::Put16(s, 24);
  for (int i = 0; i < 6; ++i) testbytes::Put32(s, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = pixel(x, y);
      s += static_cast<char>(c & 0xFF);
      s += static_cast<char>((c >> 8) & 0xFF);
      s += static_cast<char>((c >> 16) & 0xFF);
    }
    s.append(static_cast<std::size_t>(stride - width * 3), '\0');
  }
  return s;
}
