/*
 * Turns a line-based text manifest of bitmaps and cell runs into a checked table, then derives
 * from it the tables for the deluxe or the standard edition. Reading a file hands its whole text
 * to the parser, which expands each run into single cells and rejects gaps, duplicates and
 * rectangles outside their bitmap. Deriving does no checks of its own and indexes by the ids
 * stored in the cells, so it needs a manifest for which parsing returned true.
 */
#include "CellManifest.h"
#include "DecimalText.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using manifest_text::ParseInt;

// "a<sep>b" into two ints.
bool ParsePair(const std::string& text, char sep, int& a, int& b) {
  // Splits at the first separator, so "1-5" gives 1 and 5, while a text that starts with '-'
  // leaves nothing for the first number when '-' separates.
  const auto at = text.find(sep);
  return at != std::string::npos && ParseInt(text.substr(0, at), a) && ParseInt(text.substr(at + 1), b);
}

// "r,g,b", each 0-255.
bool ParseRgb(const std::string& text, int& r, int& g, int& b) {
  // The first comma cuts off r and ParsePair splits the rest. The range tests come last, so they
  // only see values that all parsed.
  const auto at = text.find(',');
  return at != std::string::npos && ParseInt(text.substr(0, at), r) && ParsePair(text.substr(at + 1), ',', g, b) &&
         r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255;
}

std::string FolderOf(const std::string& path) {
  const auto at = path.find('\\');
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

// Accepts exactly one backslash, not in front, and upper-case names ending in .BMP. The size test
// demands at least one character before the extension: in "A\B.BMP" the backslash is at 1 and the
// size is 7, just enough.
bool ValidName(const std::string& path) {
  const auto at = path.find('\\');
  if (at == std::string::npos || at == 0 || path.find('\\', at + 1) != std::string::npos) return false;
  if (path.size() < at + 6 || path.compare(path.size() - 4, 4, ".BMP") != 0) return false;
  for (const char c : path) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '\\';
    if (!ok) return false;
  }
  return true;
}

// A cell's rectangle and key pixel before they are narrowed to the table's
// 32-bit fields: computed in 64 bits, so that no run of a manifest, however
// large its numbers, can wrap into the bitmap.
struct CellBox {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool keyed = false;
  std::int64_t keyX = 0, keyY = 0;
};

// Right and bottom are exclusive and may equal the bitmap's size, but a key pixel must be a real
// pixel. The key may lie outside its own cell.
bool Inside(const CellBox& c, int width, int height) {
  return c.left >= 0 && c.top >= 0 && c.left < c.right && c.top < c.bottom && c.right <= width &&
         c.bottom <= height && (!c.keyed || (c.keyX >= 0 && c.keyY >= 0 && c.keyX < width && c.keyY < height));
}

}  // namespace

std::string GraphicPath(const std::string& path) { return ".\\GRAPHIC\\" + path; }

// The manifest is cleared before the file is opened, so an unreadable file leaves it empty. A
// parse error leaves the part read so far, so use the result only on true.
bool ReadCellManifest(const std::string& file, CellManifest& manifest, std::string& error) {
  manifest = CellManifest();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseCellManifest(text.str(), file, manifest, error);
}

bool ParseCellManifest(const std::string& text, const std::string& name, CellManifest& manifest,
                       std::string& error) {
  manifest = CellManifest();
  std::istringstream in(text);
  // Runs parallel to manifest.cells and tells rows really given from those that resizing merely
  // created; both must grow together.
  std::vector<bool> given;
  struct PaintRun {
    int first, last, rgb, line;
  };
  // Paint runs wait here until all lines are read, so a paint line may stand before the cells it
  // names.
  std::vector<PaintRun> paints;
  std::string line;
  int number = 0;
  // Reads the line number at the time of the call, so a later check can point at another line by
  // setting it first.
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    if (w[0] == "bitmap") {
      ManifestBitmap b;
      int id = 0;
      if (w.size() < 4 || w.size() > 6 || !ParseInt(w[1], id) || !ParsePair(w[3], 'x', b.width, b.height))
        return fail(
            "expected: bitmap <id> <FOLDER\\NAME.BMP> <w>x<h> [standard=<NAME.BMP>:<w>x<h> [standard-ink=<r>,<g>,<b>]]");
      // An id must equal the count so far, which makes it the bitmap's index in the vector.
      if (id != static_cast<int>(manifest.bitmaps.size())) return fail("bitmap ids must run from 0 in order");
      b.path = w[2];
      if (!ValidName(b.path)) return fail("bad bitmap path " + b.path);
      if (b.width <= 0 || b.height <= 0 || b.width > 4096 || b.height > 4096) return fail("bad bitmap size");
      if (w.size() == 6 && w[4].compare(0, 9, "standard=") != 0) return fail("standard-ink needs standard=");
      if (w.size() >= 5) {
        const std::string prefix = "standard=";
        const auto colon = w[4].find(':');
        if (w[4].compare(0, prefix.size(), prefix) != 0 || colon == std::string::npos ||
            !ParsePair(w[4].substr(colon + 1), 'x', b.standardWidth, b.standardHeight))
          return fail("expected standard=<NAME.BMP>:<w>x<h>");
        // The standard picture shares the folder of the main one: "A\B.BMP" with
        // standard=C.BMP:64x64 gives "A\C.BMP".
        b.standardPath = FolderOf(b.path) + "\\" + w[4].substr(prefix.size(), colon - prefix.size());
        if (!ValidName(b.standardPath) || b.standardWidth <= 0 || b.standardHeight <= 0 ||
            b.standardWidth > 4096 || b.standardHeight > 4096)
          return fail("bad standard picture");
      }
      if (w.size() == 6) {
        const std::string prefix = "standard-ink=";
        int r = 0, g = 0, bl = 0;
        if (w[5].compare(0, prefix.size(), prefix) != 0 || !ParseRgb(w[5].substr(prefix.size()), r, g, bl))
          return fail("expected standard-ink=<r>,<g>,<b>");
        // Packed as 0xRRGGBB: 255,128,0 becomes 0xFF8000.
        b.standardInk = (r << 16) | (g << 8) | bl;
      }
      manifest.bitmaps.push_back(b);
    } else if (w[0] == "cells") {
      if (manifest.bitmaps.empty()) return fail("cells before the first bitmap");
      int first = 0, last = 0, x = 0, y = 0, cw = 0, ch = 0, cols = 0, skip = 0;
      if (w.size() < 6 || !ParsePair(w[1], '-', first, last) || !ParsePair(w[2], ',', x, y) ||
          !ParsePair(w[3], 'x', cw, ch) || w[4].compare(0, 5, "cols=") != 0 || !ParseInt(w[4].substr(5), cols))
        return fail("expected: cells <first>-<last> <x>,<y> <w>x<h> cols=<n> [skip=<k>] key=<k> ...");
      if (first < 0 || last < first || last > 1000000 || cw <= 0 || ch <= 0 || cols <= 0 || x < 0 || y < 0)
        return fail("bad cell run");
      ManifestCell proto;
      // A run belongs to the latest bitmap line above it.
      proto.bitmap = static_cast<int>(manifest.bitmaps.size()) - 1;
      std::string key;
      for (std::size_t i = 5; i < w.size(); ++i) {
        if (w[i].compare(0, 5, "skip=") == 0) {
          if (!ParseInt(w[i].substr(5), skip) || skip < 0) return fail("bad skip");
        } else if (w[i].compare(0, 4, "key=") == 0) {
          key = w[i].substr(4);
        } else if (w[i] == "deluxe-only") {
          proto.deluxeOnly = true;
        } else if (w[i].compare(0, 12, "standard-at=") == 0) {
          if (!ParseInt(w[i].substr(12), proto.standardAt) || proto.standardAt < 0) return fail("bad standard-at");
        } else {
          return fail("unknown word " + w[i]);
        }
      }
      int fixedX = 0, fixedY = 0;
      // A run without key= leaves the key empty, which matches no form and fails below, so the
      // word is required though the loop takes the words in any order.
      const bool fixedKey = ParsePair(key, ',', fixedX, fixedY);
      if (key != "-" && key != "cell" && key != "mid" && !fixedKey) return fail("key must be -, cell, mid or x,y");
      if (proto.deluxeOnly && proto.standardAt >= 0) return fail("a deluxe-only run has no standard place");
      const ManifestBitmap& b = manifest.bitmaps.back();
      for (int id = first; id <= last; ++id) {
        // Skip leaves that many grid places free before the first cell. With first=10, skip=2 and
        // cols=4, cell 13 gets slot 5: column 1, row 1.
        const std::int64_t slot = std::int64_t{id} - first + skip;
        CellBox box;
        box.left = x + (slot % cols) * cw;
        box.top = y + (slot / cols) * ch;
        box.right = box.left + cw;
        box.bottom = box.top + ch;
        box.keyed = key != "-";
        if (key == "cell") box.keyX = box.left, box.keyY = box.top;
        if (key == "mid") box.keyX = box.left + cw / 2, box.keyY = box.top + ch / 2;
        // A fixed key is a pixel of the whole bitmap, shared by every cell of the run, not an
        // offset within the cell.
        if (fixedKey) box.keyX = fixedX, box.keyY = fixedY;
        if (!Inside(box, b.width, b.height)) return fail("cell " + std::to_string(id) + " lies outside its bitmap");
        // The standard picture is cut with the same coordinates, so the box must fit both.
        // Deluxe-only cells are exempt because the standard table leaves them out.
        if (!b.standardPath.empty() && !proto.deluxeOnly && !Inside(box, b.standardWidth, b.standardHeight))
          return fail("cell " + std::to_string(id) + " lies outside the standard picture");
        // Inside a bitmap of at most 4096 x 4096: every value fits.
        ManifestCell c = proto;
        c.left = static_cast<std::int32_t>(box.left);
        c.top = static_cast<std::int32_t>(box.top);
        c.right = static_cast<std::int32_t>(box.right);
        c.bottom = static_cast<std::int32_t>(box.bottom);
        c.keyed = box.keyed ? 1 : 0;
        c.keyX = static_cast<std::int32_t>(box.keyX);
        c.keyY = static_cast<std::int32_t>(box.keyY);
        // Runs may come in any id order; ids jumped over stay unmarked and are caught after the
        // last line.
        if (id >= static_cast<int>(manifest.cells.size())) manifest.cells.resize(id + 1), given.resize(id + 1);
        if (given[id]) return fail("cell " + std::to_string(id) + " is given twice");
        given[id] = true;
        manifest.cells[id] = c;
      }
    } else if (w[0] == "paint") {
      int first = 0, last = 0, r = 0, g = 0, b = 0;
      if (w.size() != 3 || !ParsePair(w[1], '-', first, last) || !ParseRgb(w[2], r, g, b))
        return fail("expected: paint <first>-<last> <r>,<g>,<b>");
      if (first < 0 || last < first || last > 1000000) return fail("bad paint run");
      paints.push_back({first, last, (r << 16) | (g << 8) | b, number});
    } else {
      return fail("unknown line " + w[0]);
    }
  }
  // Where paint runs overlap, the later line wins.
  for (const PaintRun& p : paints)
    for (int id = p.first; id <= p.last; ++id) {
      if (id >= static_cast<int>(given.size()) || !given[id]) {
        number = p.line;
        return fail("paint names cell " + std::to_string(id) + ", which is not given");
      }
      manifest.cells[id].paint = p.rgb;
    }
  // Must come before the loop over bitmaps: a row never given has no bitmap index set by a run,
  // and that loop uses the index unchecked.
  for (std::size_t id = 0; id < given.size(); ++id)
    if (!given[id]) return fail("cell " + std::to_string(id) + " is missing");
  std::vector<bool> used(manifest.bitmaps.size());
  for (const ManifestCell& c : manifest.cells) {
    used[c.bitmap] = true;
    // The standard table only visits places below the cell count, so a row sent beyond it would
    // silently vanish.
    if (c.standardAt >= static_cast<int>(manifest.cells.size())) return fail("standard-at beyond the table");
  }
  for (std::size_t b = 0; b < used.size(); ++b)
    if (!used[b]) return fail("bitmap " + std::to_string(b) + " has no cells");
  if (manifest.cells.empty()) return fail("no cells");
  return true;
}

// deluxeRow lists, for each row of the result, the manifest cell it comes from; the bitmaps and
// cells are then built from that list alone.
EditionCellTables DeriveEditionTables(const CellManifest& manifest, bool deluxe) {
  EditionCellTables t;
  const int count = static_cast<int>(manifest.cells.size());
  if (deluxe) {
    for (int d = 0; d < count; ++d) t.deluxeRow.push_back(d);
  } else {
    std::multimap<int, int> moved;  // standard place -> rows listed there
    for (int d = 0; d < count; ++d)
      if (manifest.cells[d].standardAt >= 0) moved.emplace(manifest.cells[d].standardAt, d);
    for (int d = 0; d < count; ++d) {
      // Rows moved to a place go before the cell that has that id, in ascending order among
      // themselves. With four cells, cell 3 at standard-at=1 and cell 2 deluxe-only, the rows are
      // 0, 3, 1.
      for (auto [it, end] = moved.equal_range(d); it != end; ++it) t.deluxeRow.push_back(it->second);
      const ManifestCell& c = manifest.cells[d];
      if (c.standardAt < 0 && !c.deluxeOnly) t.deluxeRow.push_back(d);
    }
  }
  // Bitmaps no row uses keep -1 and are dropped; the others are marked 0, then numbered in
  // manifest order. If only the middle one of three is unused, the ids become 0, -1, 1.
  std::vector<int> newId(manifest.bitmaps.size(), -1);
  for (const int d : t.deluxeRow) newId[manifest.cells[d].bitmap] = 0;
  for (std::size_t b = 0; b < manifest.bitmaps.size(); ++b) {
    if (newId[b] < 0) continue;
    newId[b] = static_cast<int>(t.bitmaps.size());
    const ManifestBitmap& m = manifest.bitmaps[b];
    if (!deluxe && !m.standardPath.empty())
      t.bitmaps.push_back({m.standardPath, m.standardWidth, m.standardHeight, m.standardInk});
    else
      t.bitmaps.push_back({m.path, m.width, m.height, -1});
  }
  // Follows deluxeRow's order, so cell i here and deluxeRow[i] describe the same row.
  for (const int d : t.deluxeRow) {
    const ManifestCell& c = manifest.cells[d];
    t.cells.push_back({newId[c.bitmap], c.left, c.top, c.right, c.bottom, c.keyed, c.keyX, c.keyY});
  }
  return t;
}
