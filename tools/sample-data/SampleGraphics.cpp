// GRAPHIC\: one bitmap for every bitmap path of the edition, drawn from the
// cell manifest: the art set painted from the tile package (art/) when a tile
// folder is given and holds the sheets, else the diagnostic boxes.
//
// A diagnostic box shows its cell's edges and its cell id (the id of this
// edition's table) so that a screenshot tells which cell is on screen; each
// folder has its own colour, and a cell the manifest paints (the map tiles and
// other pictures whose role a frame must show) has its role's. Opaque cells
// are filled; keyed cells are black inside, so the colour key shows through,
// and their key pixel is black. In the art set a cell no painter draws is such
// a box in the missing-picture colour.
// The files are 16-bit uncompressed BMPs (5 bits a channel), bottom-up.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BmpCanvas.h"
#include "SampleData.h"
#include "art/ArtSet.h"
#include "cells/CellManifest.h"

using sample::Canvas;

namespace {

struct InkRgb {
  int r, g, b;
};

// One colour per folder, far enough apart to be told at a glance.
InkRgb FolderColour(const std::string& folder) {
  static const std::map<std::string, InkRgb> colours = {
      {"BTL_CSR", {255, 80, 80}},  {"BTL_FLD", {96, 160, 64}},  {"BTL_OBJ", {160, 112, 48}},
      {"CHAR_C", {64, 200, 255}},  {"CHAR_I", {224, 128, 224}}, {"CHAR_P", {232, 176, 128}},
      {"CHAR_S", {128, 128, 255}}, {"EFFECT", {255, 224, 64}},  {"ICON", {255, 160, 32}},
      {"INNER", {128, 96, 160}},   {"MAP", {48, 176, 160}},     {"PANEL", {96, 112, 144}},
      {"TOWN", {176, 144, 96}},    {"WINDOW", {200, 200, 200}},
  };
  const auto it = colours.find(folder);
  return it == colours.end() ? InkRgb{255, 255, 255} : it->second;
}

std::uint16_t Pack(InkRgb c) {
  return static_cast<std::uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
}

InkRgb Scale(InkRgb c, int percent) { return {c.r * percent / 100, c.g * percent / 100, c.b * percent / 100}; }

int TextScale(int width, int height, int digits) {
  // Small cells get the largest text that fits; big pictures a readable one.
  for (int scale = 8; scale > 1; --scale)
    if (width >= 4 * digits * scale + 3 && height >= 10 * scale && (scale <= 3 || width >= 12 * digits * scale))
      return scale;
  return 1;
}

// Draws the diagnostic boxes of the cells (edition ids) into the canvas;
// `missing` draws them in the missing-picture colour.
void DrawBoxes(Canvas& canvas, const std::vector<int>& ids, const EditionCellTables& tables,
               const CellManifest& manifest, InkRgb base, bool missing) {
  std::map<std::tuple<int, int, int, int>, int> drawnAt;  // cells sharing a rectangle stack their ids
  std::vector<std::pair<int, int>> keyPixels;
  for (const int id : ids) {
    const EditionCellRow& c = tables.cells[id];
    const int w = c.right - c.left, h = c.bottom - c.top;
    const int line = drawnAt[{c.left, c.top, c.right, c.bottom}]++;
    const int paint = manifest.cells[tables.deluxeRow[id]].paint;
    const InkRgb ink = missing || paint >= 0 ? InkRgb{16, 16, 16} : c.keyed ? base : InkRgb{16, 16, 16};
    if (line == 0 && missing) {
      canvas.Fill(c.left, c.top, c.right, c.bottom, art::kMissingColour);
      if (w >= 4 && h >= 4) canvas.Frame(c.left, c.top, c.right, c.bottom, 0);
    } else if (line == 0 && paint >= 0) {
      // A cell with a role colour is filled with it, keyed or not (its key
      // pixel stays black), so that a frame tells the roles apart.
      const InkRgb fill{(paint >> 16) & 255, (paint >> 8) & 255, paint & 255};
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
      if (w >= 4 && h >= 4) canvas.Frame(c.left, c.top, c.right, c.bottom, Pack(c.keyed ? base : InkRgb{255, 255, 255}));
    }
    const int digits = static_cast<int>(std::to_string(id).size());
    const int scale = TextScale(w, h, digits);
    canvas.Number(id, c.left + 2, c.top + 2 + line * 6 * scale, scale, c.right - 1, c.bottom - 1, Pack(ink));
    if (c.keyed) keyPixels.emplace_back(c.keyX, c.keyY);
  }
  for (const auto& [x, y] : keyPixels) canvas.Put(x, y, 0);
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
  std::unique_ptr<art::ArtSet> artSet;
  if (!target.artFolder.empty()) {
    artSet = art::ArtSet::Open(target, manifest, error);
    if (!artSet && !error.empty()) {
      std::fprintf(stderr, "orv-sample-data: %s\n", error.c_str());
      return false;
    }
  }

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
    const InkRgb base = bitmap->ink >= 0 ? InkRgb{(bitmap->ink >> 16) & 255, (bitmap->ink >> 8) & 255, bitmap->ink & 255}
                                      : FolderColour(folder);
    Canvas canvas(bitmap->width, bitmap->height);
    const std::vector<int>& ids = cellsOfFile[path];
    if (artSet) {
      std::vector<std::pair<int, int>> cells;
      for (const int id : ids) cells.emplace_back(id, tables.deluxeRow[id]);
      std::vector<std::uint16_t> pixels;
      std::vector<int> missing;
      artSet->PaintBitmap(path, bitmap->width, bitmap->height, cells, tables, pixels, missing);
      for (int y = 0; y < bitmap->height; ++y)
        for (int x = 0; x < bitmap->width; ++x) canvas.Put(x, y, pixels[static_cast<std::size_t>(y) * bitmap->width + x]);
      DrawBoxes(canvas, missing, tables, manifest, base, true);
    } else {
      DrawBoxes(canvas, ids, tables, manifest, base, false);
    }
    if (!canvas.Save(root / folder / name)) {
      std::fprintf(stderr, "orv-sample-data: cannot write %s\n", (root / folder / name).string().c_str());
      return false;
    }
  }
  if (artSet) {
    const art::Coverage& c = artSet->Counts();
    std::printf("orv-sample-data: art from %s: %ld cells from tiles, %ld drawn as text or shapes, %ld left diagnostic\n",
                artSet->Folder().c_str(), c.tiles, c.drawn, c.missing);
  }
  return true;
}
