#pragma once
// A device-independent bitmap as the display draws it: what a .BMP file
// holds and what the movie readers hand over for each frame. Rows are stored
// top-down here whatever the source order; 24-bit pixels as B, G, R bytes,
// rows padded to 4 bytes.

#include <cstdint>
#include <vector>

struct DibImage {
  int width = 0;
  int height = 0;
  int stride = 0;                 // bytes per row
  std::vector<std::uint8_t> bits; // height * stride bytes, top row first, B G R

  bool Empty() const { return width <= 0 || height <= 0 || bits.empty(); }
  void Resize(int w, int h) {
    width = w;
    height = h;
    stride = (w * 3 + 3) & ~3;
    bits.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
  }
};

// The one rule by which the whole program turns 8-bit colour channels into
// the display's 16-bit 5-6-5 pixels: the low bits are dropped (red and blue
// keep their top 5 bits, green its top 6), as a 16-bit display driver does
// when it copies a 24-bit picture. Black stays exactly 0, so black-keyed
// pictures keep their transparent pixels, and white stays 0xFFFF.
inline std::uint16_t Pack565(unsigned r, unsigned g, unsigned b) {
  return static_cast<std::uint16_t>(((r & 0xF8u) << 8) | ((g & 0xFCu) << 3) | (b >> 3));
}
// A Windows colour value (0x00BBGGRR) as a 5-6-5 pixel.
inline std::uint16_t ColorRefTo565(std::uint32_t colorRef) {
  return Pack565(colorRef & 0xFFu, (colorRef >> 8) & 0xFFu, (colorRef >> 16) & 0xFFu);
}
