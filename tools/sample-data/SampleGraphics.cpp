// GRAPHIC\: one placeholder bitmap for every bitmap path of the edition, drawn
// from the cell manifest. Every cell shows its edges and its cell id (the id of
// this edition's table) so that a screenshot tells which cell is on screen;
// each folder has its own colour, and a cell the manifest paints (the map
// tiles and other pictures whose role a frame must show) has its role's. Opaque cells are filled; keyed cells are
// black inside, so the colour key shows through, and their key pixel is black.
// The files are 16-bit uncompressed BMPs (5 bits a channel), bottom-up.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "SampleData.h"
#include "cells/CellManifest.h"

namespace {

struct Rgb {
  int r, g, b;
};

// One colour per folder, far enough apart to be told at a glance.
Rgb FolderColour(const std::string& folder) {
  static const std::map<std::string, Rgb> colours = {
      {"BTL_CSR", {255, 80, 80}},  {"BTL_FLD", {96, 160, 64}},  {"BTL_OBJ", {160, 112, 48}},
      {"CHAR_C", {64, 200, 255}},  {"CHAR_I", {224, 128, 224}}, {"CHAR_P", {232, 176, 128}},
      {"CHAR_S", {128, 128, 255}}, {"EFFECT", {255, 224, 64}},  {"ICON", {255, 160, 32}},
      {"INNER", {128, 96, 160}},   {"MAP", {48, 176, 160}},     {"PANEL", {96, 112, 144}},
      {"TOWN", {176, 144, 96}},    {"WINDOW", {200, 200, 200}},
  };
  const auto it = colours.find(folder);
  return it == colours.end() ? Rgb{255, 255, 255} : it->second;
}

std::uint16_t Pack(Rgb c) {
  return static_cast<std::uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
}

Rgb Scale(Rgb c, int percent) { return {c.r * percent / 100, c.g * percent / 100, c.b * percent / 100}; }

// Digits of a 3 x 5 pixel font, one row of three bits per byte, top row first.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

class Canvas {
 public:
  Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, 0) {}
  void Put(int x, int y, std::uint16_t c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  void Fill(int l, int t, int r, int b, std::uint16_t c) {
    l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, w_), b = std::min(b, h_);
    if (l >= r || t >= b) return;
    std::uint16_t* first = px_.data() + static_cast<std::size_t>(t) * w_ + l;
    std::fill(first, first + (r - l), c);
    for (int y = t + 1; y < b; ++y) std::memcpy(first + static_cast<std::size_t>(y - t) * w_, first, (r - l) * 2u);
  }
  void Frame(int l, int t, int r, int b, std::uint16_t c) {
    Fill(l, t, r, t + 1, c), Fill(l, b - 1, r, b, c), Fill(l, t, l + 1, b, c), Fill(r - 1, t, r, b, c);
  }
  // Writes the number at (x, y) in the given scale when it fits inside right and bottom.
  void Number(int value, int x, int y, int scale, int right, int bottom, std::uint16_t c) {
    const std::string text = std::to_string(value);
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
    const int stride = (w_ * 2 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * h_;
    std::vector<std::uint8_t> out(54 + imageSize, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) { out[at] = v & 0xff, out[at + 1] = (v >> 8) & 0xff; };
    auto put32 = [&](std::size_t at, std::uint32_t v) { put16(at, v & 0xffff), put16(at + 2, v >> 16); };
    out[0] = 'B', out[1] = 'M';
    put32(2, 54 + imageSize), put32(10, 54);
    put32(14, 40), put32(18, w_), put32(22, h_), put16(26, 1), put16(28, 16), put32(30, 0), put32(34, imageSize);
    put32(38, 2835), put32(42, 2835);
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
    if (f && std::fclose(f) != 0) ok = false;
    return ok;
  }

 private:
  int w_, h_;
  std::vector<std::uint16_t> px_;
};

int TextScale(int width, int height, int digits) {
  // Small cells get the largest text that fits; big pictures a readable one.
  for (int scale = 8; scale > 1; --scale)
    if (width >= 4 * digits * scale + 3 && height >= 10 * scale && (scale <= 3 || width >= 12 * digits * scale))
      return scale;
  return 1;
}

}  // namespace

bool WriteSampleGraphics(const SampleTarget& target) {
  const std::string manifestFile = target.sourceDir + "/cells/CellManifest.txt";
  CellManifest manifest;
  std::string error;
  if (!ReadCellManifest(manifestFile, manifest, error)) {
    std::fprintf(stderr, "orv-sample-data: %s\n", error.c_str());
    return false;
  }
  const EditionCellTables tables = DeriveEditionTables(manifest, target.deluxe);

  // Cells by file; two bitmap ids may name one file.
  std::map<std::string, std::vector<int>> cellsOfFile;
  std::map<std::string, const EditionBitmap*> fileOf;
  for (const EditionBitmap& b : tables.bitmaps) fileOf.emplace(b.path, &b);
  for (int id = 0; id < static_cast<int>(tables.cells.size()); ++id)
    cellsOfFile[tables.bitmaps[tables.cells[id].bitmap].path].push_back(id);

  if (!target.onlyCells.empty()) {
    std::set<std::string> wanted;
    for (const int id : target.onlyCells)
      if (id >= 0 && id < static_cast<int>(tables.cells.size()))
        wanted.insert(tables.bitmaps[tables.cells[id].bitmap].path);
    std::erase_if(fileOf, [&](const auto& entry) { return wanted.count(entry.first) == 0; });
  }

  const std::filesystem::path root = std::filesystem::path(target.out) / "GRAPHIC";
  std::set<std::string> folders;
  for (const auto& [path, bitmap] : fileOf) {
    const std::string folder = path.substr(0, path.find('\\'));
    const std::string name = path.substr(path.find('\\') + 1);
    if (folders.insert(folder).second) {
      std::error_code ec;
      std::filesystem::create_directories(root / folder, ec);
      if (ec) {
        std::fprintf(stderr, "orv-sample-data: cannot create %s: %s\n", (root / folder).string().c_str(),
                     ec.message().c_str());
        return false;
      }
    }
    // An exchanged standard picture may have a colour of its own, so that a
    // frame tells it from the deluxe one where their cell ids are the same.
    const Rgb base = bitmap->ink >= 0 ? Rgb{(bitmap->ink >> 16) & 255, (bitmap->ink >> 8) & 255, bitmap->ink & 255}
                                      : FolderColour(folder);
    Canvas canvas(bitmap->width, bitmap->height);
    std::map<std::tuple<int, int, int, int>, int> drawnAt;  // cells sharing a rectangle stack their ids
    std::vector<std::pair<int, int>> keyPixels;
    for (const int id : cellsOfFile[path]) {
      const EditionCellRow& c = tables.cells[id];
      const int w = c.right - c.left, h = c.bottom - c.top;
      const int line = drawnAt[{c.left, c.top, c.right, c.bottom}]++;
      const int paint = manifest.cells[tables.deluxeRow[id]].paint;
      const Rgb ink = paint >= 0 ? Rgb{16, 16, 16} : c.keyed ? base : Rgb{16, 16, 16};
      if (line == 0 && paint >= 0) {
        // A cell with a role colour is filled with it, keyed or not (its key
        // pixel stays black), so that a frame tells the roles apart.
        const Rgb fill{(paint >> 16) & 255, (paint >> 8) & 255, paint & 255};
        canvas.Fill(c.left, c.top, c.right, c.bottom, Pack(fill));
        if (w >= 4 && h >= 4) canvas.Frame(c.left, c.top, c.right, c.bottom, Pack(Scale(fill, 60)));
      } else if (line == 0) {
        if (c.keyed) {
          // The canvas starts black, the key colour. A small solid patch shows
          // the frames of a keyed animation even where the id does not fit.
          if (w >= 8 && h >= 8)
            canvas.Fill(c.left + w / 4, c.top + h * 5 / 8, c.right - w / 4, c.bottom - 2, Pack(Scale(base, 45)));
        } else {
          canvas.Fill(c.left, c.top, c.right, c.bottom, Pack(Scale(base, id % 2 ? 70 : 85)));
        }
        if (w >= 4 && h >= 4) canvas.Frame(c.left, c.top, c.right, c.bottom, Pack(c.keyed ? base : Rgb{255, 255, 255}));
      }
      const int digits = static_cast<int>(std::to_string(id).size());
      const int scale = TextScale(w, h, digits);
      canvas.Number(id, c.left + 2, c.top + 2 + line * 6 * scale, scale, c.right - 1, c.bottom - 1, Pack(ink));
      if (c.keyed) keyPixels.emplace_back(c.keyX, c.keyY);
    }
    for (const auto& [x, y] : keyPixels) canvas.Put(x, y, 0);
    if (!canvas.Save(root / folder / name)) {
      std::fprintf(stderr, "orv-sample-data: cannot write %s\n", (root / folder / name).string().c_str());
      return false;
    }
  }
  return true;
}
