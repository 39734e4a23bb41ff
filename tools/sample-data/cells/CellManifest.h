#pragma once
// Reader of the cell manifest (CellManifest.txt beside this file): the one
// source from which the build generates each edition's CellTable and
// BitmapNames and from which orv-sample-data draws the sample bitmaps.
//
// The manifest describes the deluxe table; the standard table is derived from
// it: deluxe-only rows are left out, a run marked "standard-at" is listed at
// another row, exchanged pictures take their standard file name, and a bitmap
// none of whose rows remain is left out of the names.

#include <cstdint>
#include <string>
#include <vector>

struct ManifestCell {
  std::int32_t bitmap = -1;  // deluxe bitmap id
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t keyed = 0, keyX = 0, keyY = 0;
  bool deluxeOnly = false;
  std::int32_t standardAt = -1;  // standard table lists this row where this deluxe row stands
  std::int32_t paint = -1;       // 0xRRGGBB: the sample picture's fill for the cell's role; -1 none
};

struct ManifestBitmap {
  std::string path;  // FOLDER\NAME.BMP
  int width = 0, height = 0;
  std::string standardPath;  // empty: the same file in both editions
  int standardWidth = 0, standardHeight = 0;
  std::int32_t standardInk = -1;  // 0xRRGGBB: the standard sample picture's own colour; -1 its folder's
};

struct CellManifest {
  std::vector<ManifestBitmap> bitmaps;  // by deluxe bitmap id
  std::vector<ManifestCell> cells;      // by deluxe cell id
};

// Reads and checks the manifest: every cell id from 0 up is given once, every
// rectangle and key pixel lies inside its bitmap. On failure returns false and
// says why in error (with the line number).
bool ReadCellManifest(const std::string& file, CellManifest& manifest, std::string& error);
// The same from the manifest's text; `name` heads the error messages.
bool ParseCellManifest(const std::string& text, const std::string& name, CellManifest& manifest,
                       std::string& error);

// One edition's tables as the program sees them.
struct EditionCellRow {
  std::int32_t bitmap, left, top, right, bottom, keyed, keyX, keyY;
};
struct EditionBitmap {
  std::string path;  // FOLDER\NAME.BMP
  int width = 0, height = 0;
  std::int32_t ink = -1;  // 0xRRGGBB: the sample picture's colour in place of its folder's; -1 none
};
struct EditionCellTables {
  std::vector<EditionCellRow> cells;
  std::vector<int> deluxeRow;  // the deluxe cell id of each row
  std::vector<EditionBitmap> bitmaps;
};

EditionCellTables DeriveEditionTables(const CellManifest& manifest, bool deluxe);

// ".\GRAPHIC\" + path: the form the program's BitmapNames hold.
std::string GraphicPath(const std::string& path);
