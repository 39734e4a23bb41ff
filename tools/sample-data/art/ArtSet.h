#pragma once
// The art set: the sample folder's bitmaps drawn from the tile package's
// sheets by the painters the table of picks (cells/ArtPicks.txt) gives each
// run of cells, with words and digits drawn in the game's fonts. A cell no
// run covers, or whose painter lacks its pictures, is left to the
// diagnostic box (in the missing-picture colour).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SampleData.h"
#include "art/ArtImage.h"
#include "art/ArtSources.h"
#include "art/ArtText.h"
#include "cells/CellManifest.h"

namespace art {

// Where a cell's picture came from.
enum class Source { Tile, Drawn, Missing };

// The 5-bit value a missing picture is drawn in (magenta); no painted pixel
// takes it, so a frame tells a missing picture from art.
inline constexpr std::uint16_t kMissingColour = 0x7C1F;

struct Coverage {
  long tiles = 0, drawn = 0, missing = 0;
};

// One cell to paint: its ids, size and run.
struct CellJob {
  int id = 0;      // the edition's cell id
  int deluxe = 0;  // the deluxe id (the manifest's and the table's numbering)
  int index = 0;   // deluxe - the run's first cell
  const CellRun* run = nullptr;
  int w = 0, h = 0;
  bool keyed = false;
  bool deluxeEdition = true;
  std::string path;  // the bitmap file, FOLDER\NAME.BMP
};

class ArtSet;
using Painter = Source (*)(ArtSet&, const CellJob&, Image&);
// The painter of a name of the table; null when there is none.
Painter FindPainter(const std::string& name);

class ArtSet {
 public:
  // The art set of target.artFolder. Null with an empty error (after one
  // line on standard error) when the folder lacks the tile sheets or no
  // Japanese face is found: the diagnostic boxes stand in. Null with the
  // reason in error when the table of picks or the sample tables are wrong.
  static std::unique_ptr<ArtSet> Open(const SampleTarget& target, const CellManifest& manifest, std::string& error);

  // Paints the cells of one bitmap into its 16-bit picture; the cells left
  // missing are listed in `missing` (edition ids). `cells` are edition ids
  // with their deluxe ids.
  void PaintBitmap(const std::string& path, int width, int height, const std::vector<std::pair<int, int>>& cells,
                   const EditionCellTables& tables, std::vector<std::uint16_t>& pixels, std::vector<int>& missing);
  const Coverage& Counts() const { return coverage_; }
  const std::string& Folder() const { return sheets_.Folder(); }

  // --- for the painters -------------------------------------------------------
  // The pick's pictures (empty when the table names none); picture i of a
  // list of n is i mod n.
  const std::vector<Pick>& PickList(const std::string& name) const;
  // A pick's picture cut from its sheet (cached); null when the sheet is missing.
  const Image* Picture(const Pick& pick);
  // Picture i of the named pick; null when there is none.
  const Image* Picture(const std::string& name, int i = 0);
  // The look attributes of a group's index (empty when none).
  const Attributes& LookOf(const std::string& group, int index) const;
  // The being a picture kind shows (preset, name and sex of the template that
  // carries it); null for a kind no template carries.
  const SamplePictureBeing* BeingOf(int pictureKind) const;
  // The picture kind whose being the deluxe cell shows (its portraits,
  // figures or kind picture, or a stand-in for them in the standard edition).
  int KindOfCell(int deluxeCell) const;
  const Picks& Table() const { return picks_; }
  // The weapon class whose holders the portrait cell shows (entry n of a
  // kind's portraits is class n - 1); -1 for a kind's default portrait.
  int WeaponClassOfPortrait(int deluxeCell) const;
  TextPainter& Text() { return text_; }
  bool Deluxe() const { return deluxe_; }

 private:
  ArtSet(const SampleTarget& target, std::string folder);

  bool deluxe_;
  Sheets sheets_;
  Picks picks_;
  TextPainter text_;
  Coverage coverage_;
  std::map<const Pick*, Image> cut_;
  std::map<int, SamplePictureBeing> beings_;
  std::map<int, int> kindOfCell_;  // first cell of a run (portrait, figure set, kind picture) -> kind shown
  std::map<int, int> weaponClassOfPortrait_;
};

}  // namespace art
