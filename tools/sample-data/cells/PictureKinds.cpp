/*
 * Turns a text file of picture kinds into checked records, then into the flat lists of one
 * edition. ReadPictureKinds parses a line at a time, tests the cells against the manifest and
 * stores a kind once its whole line has passed. DerivePictureTables repeats none of those checks
 * and indexes the manifest directly, so it needs kinds that were read successfully against the
 * same manifest. Throughout, -1 means "no cell".
 */
#include "PictureKinds.h"
#include "DecimalText.h"

#include <fstream>
#include <sstream>

namespace {

using manifest_text::ParseInt;

int Width(const ManifestCell& c) { return c.right - c.left; }
int Height(const ManifestCell& c) { return c.bottom - c.top; }

// The result -1 matches no size a kind line may give (0 to 2), so a figure set of other
// dimensions, say 48 x 80, is refused in CheckFigure.
int SizeClassOf(const ManifestCell& c) {
  if (Width(c) == 48 && Height(c) == 48) return 0;
  if (Width(c) == 80 && Height(c) == 80) return 1;
  if (Width(c) == 128 && Height(c) == 128) return 2;
  return -1;
}

bool Exists(const CellManifest& m, int cell) { return cell >= 0 && cell < static_cast<int>(m.cells.size()); }

std::string CheckPortrait(const CellManifest& m, int cell) {
  // Exists is tested as well as the run, because a manifest may hold fewer cells than the run's
  // constants assume; the lookup below needs both.
  if (cell < PortraitFirstCell || cell > PortraitLastCell || !Exists(m, cell))
    return "portrait cell " + std::to_string(cell) + " lies outside the portrait run 3594-4464";
  const ManifestCell& c = m.cells[static_cast<std::size_t>(cell)];
  if (Width(c) != 80 || Height(c) != 88) return "portrait cell " + std::to_string(cell) + " is not 80 x 88";
  return {};
}

// Returns an empty string when the set is good, otherwise the reason. The last cell of the set
// must also lie in the run, so the highest first cell that can pass is 38355 - 38 = 38317.
std::string CheckFigure(const CellManifest& m, int cell, int size) {
  if (cell < FigureFirstCell || cell + FigureSetCells - 1 > FigureLastCell || !Exists(m, cell + FigureSetCells - 1))
    return "figure cell " + std::to_string(cell) + " lies outside the figure run 4465-38355";
  const ManifestCell& first = m.cells[static_cast<std::size_t>(cell)];
  // A set is one bitmap of 39 cells of one size; the cell before it belongs elsewhere.
  if (cell > FigureFirstCell && m.cells[static_cast<std::size_t>(cell - 1)].bitmap == first.bitmap)
    return "figure cell " + std::to_string(cell) + " is not the first cell of its set";
  for (int i = 1; i < FigureSetCells; ++i) {
    const ManifestCell& c = m.cells[static_cast<std::size_t>(cell + i)];
    if (c.bitmap != first.bitmap || Width(c) != Width(first) || Height(c) != Height(first))
      return "figure cell " + std::to_string(cell) + " does not begin a set of 39 cells";
  }
  // The loop has shown that all 39 cells share one size, so testing the first is enough.
  if (SizeClassOf(first) != size)
    return "figure cell " + std::to_string(cell) + " does not have the cell size of size class " + std::to_string(size);
  return {};
}

// "n=cell[/cell],..." into the list.
bool ParseList(const std::string& text, std::array<PictureCell, SourceListSize>& list, std::string& why) {
  // For example "0=3594,3=3600/3594" sets entry 0 to cell 3594, and entry 3 to cell 3600 with 3594
  // as its standard cell. Entry 3 serves weapon class 2, since entry 0 is the default.
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto eq = item.find('=');
    int n = 0;
    if (eq == std::string::npos || !ParseInt(item.substr(0, eq), n) || n < 0 || n >= SourceListSize) {
      why = "bad list entry \"" + item + "\"";
      return false;
    }
    std::string cells = item.substr(eq + 1);
    PictureCell c;
    const auto slash = cells.find('/');
    if (slash != std::string::npos) {
      if (!ParseInt(cells.substr(slash + 1), c.standardCell)) {
        why = "bad standard cell in \"" + item + "\"";
        return false;
      }
      cells = cells.substr(0, slash);
    }
    // A repeat is recognised by the entry no longer being -1, so the caller must pass a freshly
    // constructed list.
    if (!ParseInt(cells, c.cell) || list[static_cast<std::size_t>(n)].cell != -1) {
      why = "bad or repeated entry \"" + item + "\"";
      return false;
    }
    list[static_cast<std::size_t>(n)] = c;
  }
  // Entry 0 is required because DerivePictureTables judges by it whether an edition has the list
  // at all.
  if (list[0].cell == -1) {
    why = "a list without its default entry 0";
    return false;
  }
  return true;
}

}  // namespace

bool ReadPictureKinds(const std::string& file, const CellManifest& manifest, std::vector<PictureKind>& kinds,
                      std::string& error) {
  // The result is reset before the file is opened; after a failure it holds defaults plus the
  // kinds accepted so far, so it should be used only when true is returned.
  kinds.assign(SourcePictureKinds, PictureKind{});
  std::vector<bool> given(SourcePictureKinds, false);
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file;
    return false;
  }
  std::string line;
  int number = 0;
  // Captures the line counter by reference, so the message names the line being read, and returns
  // false so that callers can write "return fail(...)".
  auto fail = [&](const std::string& why) {
    error = file + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::stringstream words(line);
    std::string kindText, sizeText, portraits, figures, picture, extra;
    // The attempt to read a sixth word must fail; a lone "-" stands for an absent list or picture,
    // which keeps the count at five.
    if (!(words >> kindText >> sizeText >> portraits >> figures >> picture) || (words >> extra))
      return fail("a kind line has five fields");
    int kind = 0;
    PictureKind k;
    if (!ParseInt(kindText, kind) || kind < 0 || kind >= SourcePictureKinds) return fail("bad kind " + kindText);
    if (given[static_cast<std::size_t>(kind)]) return fail("kind " + kindText + " given twice");
    if (!ParseInt(sizeText, k.size) || k.size < 0 || k.size > 2) return fail("bad size class " + sizeText);
    std::string why;
    if (portraits != "-") {
      if (!ParseList(portraits, k.portraits, why)) return fail(why);
      k.hasPortraits = true;
    }
    if (figures != "-") {
      if (!ParseList(figures, k.figures, why)) return fail(why);
      k.hasFigures = true;
    }
    for (const PictureCell& c : k.portraits)
      for (const int cell : {c.cell, c.standardCell})
        if (cell != -1 && !(why = CheckPortrait(manifest, cell)).empty()) return fail(why);
    for (const PictureCell& c : k.figures)
      for (const int cell : {c.cell, c.standardCell})
        if (cell != -1 && !(why = CheckFigure(manifest, cell, k.size)).empty()) return fail(why);
    for (const auto* list : {&k.portraits, &k.figures})
      for (const PictureCell& c : *list)
        if (c.standardCell != -1 && manifest.cells[static_cast<std::size_t>(c.standardCell)].deluxeOnly)
          return fail("standard stand-in " + std::to_string(c.standardCell) + " is deluxe-only");
    if (picture != "-") {
      if (!ParseInt(picture, k.picture) || k.picture < KindPictureFirstCell || k.picture > KindPictureLastCell ||
          !Exists(manifest, k.picture))
        return fail("kind picture " + picture + " lies outside the kind-picture run 38356-38467");
    }
    kinds[static_cast<std::size_t>(kind)] = k;
    given[static_cast<std::size_t>(kind)] = true;
  }
  // A gap shows only after the last line, so this message carries no line number.
  for (int kind = 0; kind < SourcePictureKinds; ++kind)
    if (!given[static_cast<std::size_t>(kind)]) {
      error = file + ": kind " + std::to_string(kind) + " is missing";
      return false;
    }
  return true;
}

std::vector<EditionPictureKind> DerivePictureTables(const std::vector<PictureKind>& kinds,
                                                    const CellManifest& manifest, bool deluxe) {
  auto pick = [&](const PictureCell& c) {
    if (c.cell == -1 || deluxe) return c.cell;
    if (!manifest.cells[static_cast<std::size_t>(c.cell)].deluxeOnly) return c.cell;
    return c.standardCell;
  };
  std::vector<EditionPictureKind> out(kinds.size());
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const PictureKind& in = kinds[k];
    EditionPictureKind& e = out[k];
    e.size = in.size;
    for (int n = 0; n < SourceListSize; ++n) {
      e.portraits[static_cast<std::size_t>(n)] = pick(in.portraits[static_cast<std::size_t>(n)]);
      e.figures[static_cast<std::size_t>(n)] = pick(in.figures[static_cast<std::size_t>(n)]);
    }
    // Losing the default clears the flag, though other entries may still hold cells, so users of
    // the lists must test the flag first.
    e.hasPortraits = in.hasPortraits && e.portraits[0] != -1;
    e.hasFigures = in.hasFigures && e.figures[0] != -1;
    e.picture = in.picture != -1 && (deluxe || !manifest.cells[static_cast<std::size_t>(in.picture)].deluxeOnly)
                    ? in.picture
                    : -1;
  }
  return out;
}
