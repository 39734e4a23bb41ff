/*
 * Loads the table of picks and the picture tables, checks them, and paints a bitmap's cells into
 * 16-bit pixels. Open builds a set in steps, each leaning on the one before, and hands it out only
 * when all have passed, so the painting code can trust sorted, separate runs with known painters.
 * PaintBitmap finds the run of a cell, lets its painter fill a small image, gathers the images on
 * one canvas and then converts that to 5-bit colour. The painters call back into the set for cut
 * pictures, looks and beings. The cut pictures are cached by the address of their pick, so the
 * table must not change after Open.
 */
#include "art/ArtSet.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "art/NameFits.h"
#include "cells/PictureKinds.h"

namespace art {

namespace {

// Ordered 4 x 4 dither thresholds: a half-transparent pixel of a keyed cell
// (a shadow, a soft edge) becomes a stipple instead of a hard edge.
constexpr int kDither[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Drops the low three bits of each channel and packs red, green and blue from the top down; alpha
// is ignored. For example (255, 0, 255) gives 0x7C1F, which is kMissingColour, and (7, 7, 7) gives
// 0.
std::uint16_t Pack555(Rgba c) {
  return static_cast<std::uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
}

// The smallest value that is not black: what a keyed cell's black becomes.
constexpr std::uint16_t kNearBlack = 0x0421;

}  // namespace

ArtSet::ArtSet(const SampleTarget& target, std::string folder) : deluxe_(target.deluxe), sheets_(std::move(folder)) {}

std::unique_ptr<ArtSet> ArtSet::Open(const SampleTarget& target, const CellManifest& manifest, std::string& error) {
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<ArtSet> set(new ArtSet(target, target.artFolder));
  // This return and the font's leave error untouched, so a caller that passes an empty string can
  // tell the fallback to boxes from a wrong table.
  if (!set->sheets_.Complete()) {
    std::fprintf(stderr,
                 "orv-sample-data: no tile sheets in %s (Debian package crawl-tiles-data): the pictures are the "
                 "diagnostic boxes\n",
                 target.artFolder.c_str());
    return nullptr;
  }
  if (!set->text_.Ready()) {
    std::fprintf(stderr, "orv-sample-data: no Japanese font (fonts-ipafont-gothic): the pictures are the diagnostic boxes\n");
    return nullptr;
  }
  if (!ReadPicks(target.sourceDir + "/cells/ArtPicks.txt", set->picks_, error)) return nullptr;
  // PaintBitmap's binary search needs the runs in order of their first cell, and so does the
  // overlap test below, which compares neighbours only. Each run carries its line number, so
  // messages still point to the right place after sorting.
  std::sort(set->picks_.runs.begin(), set->picks_.runs.end(),
            [](const CellRun& a, const CellRun& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < set->picks_.runs.size(); ++i) {
    const CellRun& r = set->picks_.runs[i];
    // Checked here because PaintBitmap calls the painter it finds without testing for null.
    if (FindPainter(r.painter) == nullptr) {
      error = "ArtPicks.txt:" + std::to_string(r.line) + ": no painter \"" + r.painter + "\"";
      return nullptr;
    }
    // Both ends of a run belong to it: 10-19 followed by 19-25 is refused, 10-19 followed by 20-25
    // is not.
    if (i > 0 && set->picks_.runs[i - 1].last >= r.first) {
      error = "ArtPicks.txt:" + std::to_string(r.line) + ": cells given twice";
      return nullptr;
    }
  }
  try {
    // emplace keeps the first being listed for a picture; later ones with the same picture are
    // ignored.
    for (const SamplePictureBeing& b : SamplePictureBeings(target)) set->beings_.emplace(b.picture, b);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  std::vector<PictureKind> kinds;
  if (!ReadPictureKinds(target.sourceDir + "/cells/PictureKinds.txt", manifest, kinds, error)) return nullptr;
  set->kindOfCell_ = PaintedKindOfCells(kinds, target.deluxe);
  // Entry 0 is the default portrait and is passed over, so looking it up gives -1 unless another
  // entry shares its cell. Entry 3 is stored as class 2, and a cell that appears twice keeps its
  // first class.
  for (const PictureKind& k : kinds)
    for (int n = 1; n < SourceListSize; ++n)
      if (k.portraits[static_cast<std::size_t>(n)].cell >= 0)
        set->weaponClassOfPortrait_.emplace(k.portraits[static_cast<std::size_t>(n)].cell, n - 1);
  return set;
}

// Each pair in cells is an edition id, which must be a valid index into tables.cells, and the
// deluxe id by which runs are found. pixels is reset to 0, while missing is appended to and the
// coverage counts add up over calls.
void ArtSet::PaintBitmap(const std::string& path, int width, int height, const std::vector<std::pair<int, int>>& cells,
                         const EditionCellTables& tables, std::vector<std::uint16_t>& pixels, std::vector<int>& missing) {
  Image canvas(width, height);
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  struct Painted {
    EditionCellRow row;
  };
  std::vector<Painted> painted;
  for (const auto& [id, deluxe] : cells) {
    const EditionCellRow& row = tables.cells[static_cast<std::size_t>(id)];
    // Finds the first run that starts after the cell; the run before it is the one candidate. With
    // runs 10-19 and 30-39, cell 25 lands on the second, and the step back to 10-19 fails the test
    // of its last cell.
    const auto run = std::upper_bound(picks_.runs.begin(), picks_.runs.end(), deluxe,
                                      [](int d, const CellRun& r) { return d < r.first; });
    CellJob job;
    job.id = id, job.deluxe = deluxe, job.w = row.right - row.left, job.h = row.bottom - row.top;
    job.keyed = row.keyed != 0, job.deluxeEdition = deluxe_, job.path = path;
    Source source = Source::Missing;
    Image cell(job.w, job.h);
    if (run != picks_.runs.begin() && std::prev(run)->last >= deluxe) {
      job.run = &*std::prev(run);
      job.index = deluxe - job.run->first;
      source = FindPainter(job.run->painter)(*this, job, cell);
    }
    // A cell without a run arrives here too, since source starts as Missing. It is not added to
    // painted, so the conversion below does not visit it and its pixels keep their 0 unless
    // another cell covers them.
    if (source == Source::Missing) {
      ++coverage_.missing;
      missing.push_back(id);
      continue;
    }
    ++(source == Source::Tile ? coverage_.tiles : coverage_.drawn);
    canvas.Put(cell, {0, 0, job.w, job.h}, row.left, row.top);
    painted.push_back({row});
  }
  for (const Painted& p : painted) {
    const EditionCellRow& r = p.row;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const Rgba c = canvas.At(x, y);
        std::uint16_t v;
        if (r.keyed) {
          // Compares alpha with a threshold that depends on the place in the bitmap, not in the
          // cell. Alpha 255 passes all sixteen thresholds, 0 passes none, and 128 passes those
          // from 0 to 7, which shows half the pixels.
          const bool shown = c.a * 16 > (kDither[y & 3][x & 3] + 1) * 255 - 128;
          v = shown ? Pack555(c) : 0;
          // In a keyed cell 0 stands for a hidden pixel, so a shown black has to become something
          // else or it would turn into a hole.
          if (shown && v == 0) v = kNearBlack;
        } else {
          // An unkeyed cell has no hidden pixels, so partly transparent colours are darkened as if
          // laid over black.
          v = Pack555({static_cast<std::uint8_t>(c.r * c.a / 255), static_cast<std::uint8_t>(c.g * c.a / 255),
                       static_cast<std::uint8_t>(c.b * c.a / 255), 255});
        }
        // Flips the lowest green bit, turning 0x7C1F into 0x7C3F, so that painted art can't be
        // taken for a missing picture.
        if (v == kMissingColour) v ^= 0x0020;
        pixels[static_cast<std::size_t>(y) * width + x] = v;
      }
    // Comes after the cell's pixels are written, so the key pixel holds 0 whatever was painted
    // there.
    if (r.keyed) pixels[static_cast<std::size_t>(r.keyY) * width + r.keyX] = 0;
  }
}

const std::vector<Pick>& ArtSet::PickList(const std::string& name) const {
  static const std::vector<Pick> none;
  const auto it = picks_.picks.find(name);
  return it == picks_.picks.end() ? none : it->second;
}

// The cache is keyed by the pick's address, so pass a pick that lives in the table, not a
// temporary copy. Entries of a std::map stay in place, so returned pointers remain good while more
// pictures are added.
const Image* ArtSet::Picture(const Pick& pick) {
  auto it = cut_.find(&pick);
  if (it != cut_.end()) return &it->second;
  const Image* sheet = sheets_.Get(pick.sheet);
  if (sheet == nullptr) return nullptr;
  Image part = sheet->Crop(pick.rect);
  if (pick.sheet == "player") {
    // The monsters and people sheet packs its pictures tightly: a cut may
    // catch the edge of a neighbour, which is left out.
    part.KeepPartNear(part.Width() / 2, part.Height() / 2, false);
  } else if ((pick.sheet == "main" || pick.sheet == "feat") && !pick.exact) {
    // Items and features stand apart on their sheets but not always on the
    // 32-pixel grid: the cut looks a little around its rectangle for the
    // picture nearest its middle, unless that grows far past the rectangle
    // (a tile that fills its square joins its neighbours).
    constexpr int kReach = 12;
    // For a 32 x 32 pick the search area is 56 x 56, and what is found there is taken only up to
    // 44 x 44; otherwise the plain cut stays.
    const Rect wide{pick.rect.x - kReach, pick.rect.y - kReach, pick.rect.w + 2 * kReach, pick.rect.h + 2 * kReach};
    Image around = sheet->Crop(wide);
    around.KeepPartNear(wide.w / 2, wide.h / 2, true);
    const Rect b = around.Bounds({0, 0, wide.w, wide.h});
    if (b.w > 0 && b.w <= pick.rect.w + kReach && b.h <= pick.rect.h + kReach) part = around.Crop(b);
  }
  // Mirrored last, since the search above works in the sheet's own coordinates.
  if (pick.flip) {
    Image flipped(part.Width(), part.Height());
    flipped.DrawWhole(part, {0, 0, part.Width(), part.Height()}, Look{true});
    part = flipped;
  }
  return &(cut_[&pick] = std::move(part));
}

const Image* ArtSet::Picture(const std::string& name, int i) {
  const std::vector<Pick>& list = PickList(name);
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  // The second modulo brings negative numbers into range: with three pictures, -1 becomes 2.
  return Picture(list[static_cast<std::size_t>(((i % n) + n) % n)]);
}

const Attributes& ArtSet::LookOf(const std::string& group, int index) const {
  static const Attributes none;
  const auto g = picks_.looks.find(group);
  if (g == picks_.looks.end()) return none;
  const auto it = g->second.find(index);
  return it == g->second.end() ? none : it->second;
}

const SamplePictureBeing* ArtSet::BeingOf(int pictureKind) const {
  const auto it = beings_.find(pictureKind);
  return it == beings_.end() ? nullptr : &it->second;
}

int ArtSet::WeaponClassOfPortrait(int deluxeCell) const {
  const auto it = weaponClassOfPortrait_.find(deluxeCell);
  return it == weaponClassOfPortrait_.end() ? -1 : it->second;
}

int ArtSet::KindOfCell(int deluxeCell) const {
  const auto it = kindOfCell_.find(deluxeCell);
  return it == kindOfCell_.end() ? -1 : it->second;
}

}  // namespace art
