/*
 * Draws small 16-bit pictures in memory and writes them out as BMP files. Rectangles, frames and
 * digits all end in Fill, which clips to the picture, so callers may draw past its edges. Save
 * builds the whole file image in one buffer before it opens the file.
 */
#pragma once
// The 16-bit pictures of the sample folder while they are drawn: 5 bits a
// channel, written as uncompressed bottom-up BMP files; and the 3 x 5 pixel
// digits the diagnostic pictures number their cells with.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sample {

// Digits of a 3 x 5 pixel font, one row of three bits per byte, top row first.
inline constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Pixels lie row by row from the top left, without padding, and start at 0.
class Canvas {
 public:
  Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, 0) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  // Unlike Put, this does not test the range: x and y must lie inside the picture.
  std::uint16_t At(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void Put(int x, int y, std::uint16_t c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  // The right and bottom edges are exclusive: l = 2, r = 5 fills columns 2, 3 and 4.
  void Fill(int l, int t, int r, int b, std::uint16_t c) {
    l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, w_), b = std::min(b, h_);
    if (l >= r || t >= b) return;
    std::uint16_t* first = px_.data() + static_cast<std::size_t>(t) * w_ + l;
    std::fill(first, first + (r - l), c);
    // Copies the finished first row downwards; a pixel takes two bytes, hence the 2u.
    for (int y = t + 1; y < b; ++y) std::memcpy(first + static_cast<std::size_t>(y - t) * w_, first, (r - l) * 2u);
  }
  void Frame(int l, int t, int r, int b, std::uint16_t c) {
    Fill(l, t, r, t + 1, c), Fill(l, b - 1, r, b, c), Fill(l, t, l + 1, b, c), Fill(r - 1, t, r, b, c);
  }
  // Writes the number at (x, y) in the given scale when it fits inside right and bottom.
  void Number(int value, int x, int y, int scale, int right, int bottom, std::uint16_t c) {
    const std::string text = std::to_string(value);
    // A digit takes three columns and a gap of one, and the last gap is not counted: two digits at
    // scale 2 are 2 * 4 * 2 - 2 = 14 pixels wide.
    const int width = static_cast<int>(text.size()) * 4 * scale - scale;
    if (x + width > right || y + 5 * scale > bottom) return;
    for (const char ch : text) {
      const auto& glyph = kDigits[ch - '0'];
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (glyph[row] & (4 >> col))
            Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
      x += 4 * scale;
    }
  }
  bool Save(const std::filesystem::path& file) const {
    // BMP rows are padded to a multiple of four bytes: 3 pixels take 6 bytes, stored as 8.
    const int stride = (w_ * 2 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * h_;
    // The pixels follow a 14-byte file header and a 40-byte info header, 54 bytes in all; the zero
    // fill also supplies the row padding.
    std::vector<std::uint8_t> out(54 + imageSize, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) { out[at] = v & 0xff, out[at + 1] = (v >> 8) & 0xff; };
    auto put32 = [&](std::size_t at, std::uint32_t v) { put16(at, v & 0xffff), put16(at + 2, v >> 16); };
    out[0] = 'B', out[1] = 'M';
    put32(2, 54 + imageSize), put32(10, 54);
    put32(14, 40), put32(18, w_), put32(22, h_), put16(26, 1), put16(28, 16), put32(30, 0), put32(34, imageSize);
    put32(38, 2835), put32(42, 2835);
    // A positive height in the header means bottom-up rows, so the picture's top row goes last.
    for (int y = 0; y < h_; ++y) {
      std::uint8_t* row = out.data() + 54 + static_cast<std::size_t>(h_ - 1 - y) * stride;
      const std::uint16_t* src = px_.data() + static_cast<std::size_t>(y) * w_;
      if constexpr (std::endian::native == std::endian::little)
        std::memcpy(row, src, static_cast<std::size_t>(w_) * 2);
      else
        for (int x = 0; x < w_; ++x) row[2 * x] = src[x] & 0xff, row[2 * x + 1] = src[x] >> 8;
    }
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing flushes buffered data, so a write error may show only here.
    if (f && std::fclose(f) != 0) ok = false;
    return ok;
  }

 private:
  int w_, h_;
  std::vector<std::uint16_t> px_;
};


}  // namespace sample
