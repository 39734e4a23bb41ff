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
