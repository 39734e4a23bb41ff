// The cell manifest and the sample bitmaps drawn from it: both editions'
// tables as derived, and the files orv-sample-data writes for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SampleData.h"
#include "cells/CellManifest.h"
#include "support/TempFolder.h"

namespace {

const std::string kSources = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";

const CellManifest& Manifest() {
  static const CellManifest manifest = [] {
    CellManifest m;
    std::string error;
    EXPECT_TRUE(ReadCellManifest(kSources + "/cells/CellManifest.txt", m, error)) << error;
    return m;
  }();
  return manifest;
}

std::uint32_t Le(const std::uint8_t* b, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

// A 16-bit uncompressed bottom-up BMP with a 40-byte header; pixels are read
// one at a time from the open file.
class BmpFile {
 public:
  explicit BmpFile(const std::filesystem::path& file) : in_(file, std::ios::binary) {
    std::uint8_t h[54] = {};
    if (!in_.read(reinterpret_cast<char*>(h), sizeof h) || h[0] != 'B' || h[1] != 'M') return;
    width_ = static_cast<int>(Le(h + 18, 4));
    height_ = static_cast<int>(Le(h + 22, 4));
    stride_ = (static_cast<std::uintmax_t>(width_) * 2 + 3) & ~std::uintmax_t{3};
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    valid_ = !ec && Le(h + 2, 4) == size && Le(h + 10, 4) == 54 && Le(h + 14, 4) == 40 && Le(h + 26, 2) == 1 &&
             Le(h + 28, 2) == 16 && Le(h + 30, 4) == 0 && width_ > 0 && height_ > 0 && size == 54 + stride_ * height_;
  }
  bool Valid() const { return valid_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint16_t Pixel(int x, int y) {
    std::uint8_t p[2] = {};
    in_.seekg(static_cast<std::streamoff>(54 + (height_ - 1 - y) * stride_ + 2 * x));
    in_.read(reinterpret_cast<char*>(p), 2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }

 private:
  std::ifstream in_;
  bool valid_ = false;
  int width_ = 0, height_ = 0;
  std::uintmax_t stride_ = 0;
};

std::filesystem::path FileOf(const std::filesystem::path& root, const std::string& path) {
  const auto slash = path.find('\\');
  return root / "GRAPHIC" / path.substr(0, slash) / path.substr(slash + 1);
}

TEST(CellManifestTest, EditionCounts) {
  const EditionCellTables deluxe = DeriveEditionTables(Manifest(), true);
  const EditionCellTables standard = DeriveEditionTables(Manifest(), false);
  EXPECT_EQ(deluxe.cells.size(), 38515u);
  EXPECT_EQ(deluxe.bitmaps.size(), 3123u);
  EXPECT_EQ(standard.cells.size(), 31092u);
  EXPECT_EQ(standard.bitmaps.size(), 2480u);
  int deluxeOnly = 0;
  for (const ManifestCell& c : Manifest().cells) deluxeOnly += c.deluxeOnly;
  EXPECT_EQ(deluxeOnly, 7423);
}

// The placeholders of the camp's screens have the sizes their layouts place
// (the standard rows share the deluxe rows' rectangles): each lies whole on
// the 1024 x 768 screen where the screen puts it.
TEST(CellManifestTest, CampScreenCellsHaveTheirLayoutsSizes) {
  const EditionCellTables deluxe = DeriveEditionTables(Manifest(), true);
  struct Case {
    int first, last, w, h, x, y;
    const char* what;
  } cases[] = {
      {2916, 2916, 1024, 576, 0, 32, "status title"},
      {2917, 2917, 1024, 424, 0, 32, "camp title"},
      {2919, 2919, 1024, 736, 0, 32, "map title"},
      {2920, 2920, 448, 512, 288, 104, "letter paper"},
      {2930, 2930, 576, 248, 288, 104, "note frame"},
      {2931, 2931, 592, 168, 216, 191, "formation frame"},
      {2867, 2899, 28, 28, 778, 362, "menu frames and the settings' value buttons"},
      {2900, 2901, 28, 28, 920, 700, "page buttons"},
      {2932, 2951, 32, 32, 912, 480, "weapon class icons of the status page"},
      {3006, 3006, 16, 16, 1004, 700, "party marker"},
      {3012, 3012, 16, 16, 1004, 700, "place marker"},
      {3049, 3051, 32, 32, 432, 352, "compare marks"},
      {3058, 3065, 22, 22, 912, 360, "chart markers"},
      {53, 61, 8, 8, 696, 712, "map colours"},
      {3024, 3048, 16, 16, 984, 740, "status display icons, 16 pixels apart"},
      {3594, 3594, 80, 88, 48, 104, "portrait"},
  };
  for (const Case& c : cases)
    for (int cell = c.first; cell <= c.last; ++cell) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(cell));
      const EditionCellRow& r = deluxe.cells[static_cast<std::size_t>(cell)];
      EXPECT_EQ(r.right - r.left, c.w);
      EXPECT_EQ(r.bottom - r.top, c.h);
      EXPECT_LE(c.x + c.w, 1024);
      EXPECT_LE(c.y + c.h, 768);
    }
}

// A figure (and its shadow) is placed with its cell's top-left at the ground
// point of the unit's cell less (24, 38), (40, 68) or (64, 112) by size
// class: each cell is wide enough to stand on the point with room on both
// sides and reaches below it, so that a figure drawn in it stands on its cell.
TEST(CellManifestTest, FigureCellsHoldTheirGroundPoint) {
  const CellManifest& m = Manifest();
  struct Class {
    int shadow, dx, dy;
  };
  for (const Class c : {Class{3477, 24, 38}, Class{3516, 40, 68}, Class{3555, 64, 112}}) {
    const ManifestCell& shadow = m.cells[static_cast<std::size_t>(c.shadow)];
    EXPECT_EQ(shadow.right - shadow.left, 2 * c.dx) << c.shadow;
    EXPECT_GT(shadow.bottom - shadow.top, c.dy + 8) << c.shadow;
  }
  std::set<std::pair<int, int>> sizes;
  for (int id = 4465; id <= 38355; ++id) {
    const ManifestCell& f = m.cells[static_cast<std::size_t>(id)];
    sizes.insert({f.right - f.left, f.bottom - f.top});
  }
  EXPECT_EQ(sizes, (std::set<std::pair<int, int>>{{48, 48}, {80, 80}, {128, 128}}));
}

// A standard id is the deluxe id less the deluxe-only rows below it; the
// figure rows that the standard table lists in place of deluxe rows 6532-7701
// count as moved there.
TEST(CellManifestTest, StandardIdsFollowTheShiftRule) {
  const CellManifest& m = Manifest();
  const EditionCellTables deluxe = DeriveEditionTables(m, true);
  const EditionCellTables standard = DeriveEditionTables(m, false);
  int firstMoved = -1, movedCount = 0, movedTo = -1;
  for (int d = 0; d < static_cast<int>(m.cells.size()); ++d)
    if (m.cells[d].standardAt >= 0) {
      if (firstMoved < 0) firstMoved = d, movedTo = m.cells[d].standardAt;
      ++movedCount;
    }
  ASSERT_EQ(firstMoved, 36796);
  ASSERT_EQ(movedCount, 39);
  ASSERT_EQ(movedTo, 6532);
  std::map<int, int> standardOf;
  int gone = 0;
  for (int d = 0; d < static_cast<int>(m.cells.size()); ++d) {
    const bool moved = m.cells[d].standardAt >= 0;
    if (!m.cells[d].deluxeOnly && !moved) standardOf[d] = d - gone + (d > 7701 ? movedCount : 0);
    if (m.cells[d].deluxeOnly || moved) ++gone;
  }
  // The moved rows stand where the first replaced row would have stood.
  int goneBelow = 0;
  for (int d = 0; d < movedTo; ++d) goneBelow += m.cells[d].deluxeOnly;
  for (int d = firstMoved; d < firstMoved + movedCount; ++d) standardOf[d] = movedTo - goneBelow + (d - firstMoved);
  ASSERT_EQ(standardOf.size(), standard.cells.size());
  for (const auto& [d, s] : standardOf) {
    ASSERT_EQ(standard.deluxeRow[s], d) << "standard " << s;
    const EditionCellRow& a = deluxe.cells[d];
    const EditionCellRow& b = standard.cells[s];
    ASSERT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
                a.keyed == b.keyed && a.keyX == b.keyX && a.keyY == b.keyY)
        << d;
  }
  // The ids the code uses in both editions.
  for (const auto& [d, s] : {std::pair{13, 13}, {15, 14}, {17, 16}, {1156, 635}, {2867, 2002}, {2878, 2013},
                            {2889, 2024}, {2909, 2044}, {3070, 2205}, {3096, 2224}, {38471, 31051}, {38479, 31059}}) {
    EXPECT_EQ(standardOf.at(d), s) << d;
  }
  EXPECT_EQ(deluxe.bitmaps[deluxe.cells[36796].bitmap].path, "CHAR_C\\C361_A.BMP");
  EXPECT_EQ(standard.bitmaps[standard.cells[5457].bitmap].path, "CHAR_C\\C361_A.BMP");
  // Exchanged pictures: same rows, the standard file.
  EXPECT_EQ(deluxe.bitmaps[deluxe.cells[2921].bitmap].path, "PANEL\\PANEL_00_P.BMP");
  EXPECT_EQ(standard.bitmaps[standard.cells[2056].bitmap].path, "PANEL\\PANEL_00.BMP");
}

TEST(CellManifestTest, ReaderRefusesBrokenManifests) {
  TempFolder folder;
  struct Case {
    std::string text;
    const char* why;
  };
  const std::string one = "bitmap 0 A\\B.BMP 8x8\n";
  const std::string cell = "  cells 0-0 0,0 8x8 cols=1 key=-\n";
  for (const Case& c : {Case{"bitmap 0 A\\B.BMP 8x8\n  cells 0-1 0,0 8x8 cols=1 key=-\n", "outside"},
                       Case{one + cell + cell, "twice"},
                       Case{"bitmap 0 A\\B.BMP 8x8\n  cells 1-1 0,0 8x8 cols=1 key=-\n", "missing"},
                       Case{"bitmap 0 A\\b.BMP 8x8\n  cells 0-0 0,0 8x8 cols=1 key=-\n", "path"},
                       Case{"bitmap 1 A\\B.BMP 8x8\n", "order"},
                       Case{"bitmap 0 A\\B.BMP 8x8\n  cells 0-0 0,0 8x8 cols=1 key=9,9\n", "outside"},
                       Case{"bitmap 0 A\\B.BMP 8x8\n  cells 0-0 0,0 8x8 cols=1 key=?\n", "key"},
                       Case{one + "bitmap 1 A\\C.BMP 8x8\n" + cell, "no cells"},
                       // Numbers near the int limit: the slot, the columns and
                       // the edges must not wrap back into the bitmap.
                       Case{one + "  cells 0-0 0,0 8x8 cols=2147483647 skip=2147483646 key=-\n", "outside"},
                       Case{one + "  cells 0-0 0,0 8x8 cols=1 skip=2147483647 key=-\n", "outside"},
                       Case{one + "  cells 0-0 2147483647,0 8x8 cols=1 key=-\n", "outside"},
                       Case{one + "  cells 0-0 0,2147483647 8x8 cols=1 key=-\n", "outside"},
                       Case{one + "  cells 0-0 0,0 2147483647x2147483647 cols=1 key=mid\n", "outside"},
                       Case{one + cell + "paint 0-1 10,20,30\n", "not given"},
                       Case{one + cell + "paint 0-0 10,20,256\n", "paint"},
                       Case{one + cell + "paint 0-0 10,20\n", "paint"},
                       Case{"bitmap 0 A\\B.BMP 8x8 standard=C.BMP:8x8 standard-ink=1,2,300\n" + cell, "standard-ink"},
                       Case{"bitmap 0 A\\B.BMP 8x8 size=8x8 standard-ink=1,2,3\n" + cell, "needs standard="}}) {
    folder.Write("m.txt", c.text);
    CellManifest m;
    std::string error;
    EXPECT_FALSE(ReadCellManifest((folder.Path() / "m.txt").string(), m, error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

// Writes the edition's folder and checks that every file is a valid bitmap of
// its listed size holding all its cells, with black key pixels.
void CheckSampleFolder(const TempFolder& folder, bool deluxe) {
  SampleTarget target;
  target.deluxe = deluxe;
  target.out = folder.Path().string();
  target.sourceDir = kSources;
  ASSERT_TRUE(WriteSampleGraphics(target));
  const EditionCellTables t = DeriveEditionTables(Manifest(), deluxe);

  std::set<std::string> paths;
  for (const EditionBitmap& b : t.bitmaps) paths.insert(b.path);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path() / "GRAPHIC"))
    files += entry.is_regular_file();
  EXPECT_EQ(files, paths.size());
  EXPECT_EQ(files, deluxe ? 3122u : 2480u);

  std::map<int, std::vector<int>> cellsOf;
  for (int id = 0; id < static_cast<int>(t.cells.size()); ++id) cellsOf[t.cells[id].bitmap].push_back(id);
  for (int b = 0; b < static_cast<int>(t.bitmaps.size()); ++b) {
    const EditionBitmap& listed = t.bitmaps[b];
    BmpFile bmp(FileOf(folder.Path(), listed.path));
    ASSERT_TRUE(bmp.Valid()) << listed.path;
    ASSERT_EQ(bmp.Width(), listed.width) << listed.path;
    ASSERT_EQ(bmp.Height(), listed.height) << listed.path;
    for (const int id : cellsOf[b]) {
      const EditionCellRow& c = t.cells[id];
      ASSERT_TRUE(c.left >= 0 && c.top >= 0 && c.right <= bmp.Width() && c.bottom <= bmp.Height()) << id;
      // The key pixel of a keyed cell is black; an opaque cell is not black at its corner.
      if (c.keyed) {
        ASSERT_EQ(bmp.Pixel(c.keyX, c.keyY), 0) << id;
      } else {
        ASSERT_NE(bmp.Pixel(c.left, c.top), 0) << id;
      }
    }
  }
}

struct ExpectedFile {
  const char* file;
  int width, height;
};

void CheckFiles(const TempFolder& folder, std::initializer_list<ExpectedFile> expected) {
  for (const ExpectedFile& e : expected) {
    const BmpFile bmp(folder.Path() / e.file);
    EXPECT_TRUE(bmp.Valid()) << e.file;
    EXPECT_EQ(bmp.Width(), e.width) << e.file;
    EXPECT_EQ(bmp.Height(), e.height) << e.file;
  }
}

TEST(SampleGraphicsTest, DeluxeFolderHoldsEveryBitmap) {
  TempFolder folder;
  CheckSampleFolder(folder, true);
  // A few files by name, as the program asks for them.
  CheckFiles(folder, {{"GRAPHIC/BTL_CSR/CSR000.BMP", 51, 15},
                      {"GRAPHIC/WINDOW/WIN_L.BMP", 496, 112},
                      {"GRAPHIC/PANEL/TRYEND.BMP", 1024, 768},
                      {"GRAPHIC/MAP/I_MAP03A.BMP", 624, 528},
                      {"GRAPHIC/ICON/OPT_ICON_P.BMP", 144, 16}});
  EXPECT_FALSE(folder.Exists("GRAPHIC/ICON/OPT_ICON.BMP"));
}

TEST(SampleGraphicsTest, StandardFolderHoldsItsOwnPictures) {
  TempFolder folder;
  CheckSampleFolder(folder, false);
  CheckFiles(folder, {{"GRAPHIC/ICON/OPT_ICON.BMP", 128, 16}, {"GRAPHIC/PANEL/PANEL_00.BMP", 1024, 128}});
  for (const char* gone : {"GRAPHIC/ICON/OPT_ICON_P.BMP", "GRAPHIC/PANEL/MORALE_A.BMP", "GRAPHIC/MAP/I_MAP00A.BMP",
                           "GRAPHIC/CHAR_C/C146_A.BMP", "GRAPHIC/INNER/INNER_11.BMP"})
    EXPECT_FALSE(folder.Exists(gone)) << gone;
}

// Every exchanged picture of the standard folder can be told from the deluxe
// one in a frame: each cell they share differs in some pixel.
TEST(SampleGraphicsTest, ExchangedPicturesLookTheirOwn) {
  const CellManifest& m = Manifest();
  const EditionCellTables deluxe = DeriveEditionTables(m, true), standard = DeriveEditionTables(m, false);
  std::map<int, int> standardOf;  // deluxe cell -> standard cell
  for (int s = 0; s < static_cast<int>(standard.cells.size()); ++s) standardOf[standard.deluxeRow[s]] = s;
  std::vector<int> deluxeCells, standardCells;
  std::set<std::string> exchanged;
  for (int d = 0; d < static_cast<int>(m.cells.size()); ++d) {
    const ManifestBitmap& b = m.bitmaps[m.cells[d].bitmap];
    if (b.standardPath.empty() || standardOf.count(d) == 0) continue;
    exchanged.insert(b.standardPath);
    deluxeCells.push_back(d);
    standardCells.push_back(standardOf[d]);
  }
  EXPECT_EQ(exchanged, (std::set<std::string>{"ICON\\OPT_ICON.BMP", "PANEL\\OPM_00.BMP", "PANEL\\PANEL_00.BMP",
                                               "PANEL\\PANEL_01.BMP", "PANEL\\PANEL_02.BMP", "PANEL\\PANEL_03.BMP",
                                               "PANEL\\PANEL_09.BMP", "INNER\\INNER_06.BMP"}));
  TempFolder dx, st;
  for (const bool isDeluxe : {true, false}) {
    SampleTarget target;
    target.deluxe = isDeluxe;
    target.out = (isDeluxe ? dx : st).Path().string();
    target.sourceDir = kSources;
    target.onlyCells = isDeluxe ? deluxeCells : standardCells;
    ASSERT_TRUE(WriteSampleGraphics(target));
  }
  for (std::size_t i = 0; i < deluxeCells.size(); ++i) {
    const EditionCellRow& a = deluxe.cells[deluxeCells[i]];
    const EditionCellRow& b = standard.cells[standardCells[i]];
    BmpFile da(FileOf(dx.Path(), deluxe.bitmaps[a.bitmap].path));
    BmpFile sb(FileOf(st.Path(), standard.bitmaps[b.bitmap].path));
    ASSERT_TRUE(da.Valid() && sb.Valid()) << deluxeCells[i];
    bool differs = false;
    for (int y = a.top; y < a.bottom && !differs; ++y)
      for (int x = a.left; x < a.right && !differs; ++x) differs = da.Pixel(x, y) != sb.Pixel(x, y);
    EXPECT_TRUE(differs) << "deluxe cell " << deluxeCells[i] << " looks the same in " << standard.bitmaps[b.bitmap].path;
  }
}

// The found chest a town shows on its cell (and a dungeon floor's chest) is
// drawn in the middle of the cell, not at its foot, where it would stand
// level with the heads of the figures on the row below. Drawn from the tile
// package; without it the test is skipped.
TEST(SampleGraphicsTest, TheFoundChestSitsInTheMiddleOfItsCell) {
  constexpr int kFoundChest = 1156;
  const std::string tiles = "/usr/share/crawl/dat/tiles";
  if (!std::filesystem::exists(tiles + "/floor.png")) GTEST_SKIP() << "the tile package crawl-tiles-data is not installed";
  const CellManifest& m = Manifest();
  const ManifestCell& cell = m.cells[kFoundChest];
  TempFolder folder;
  SampleTarget target;
  target.out = folder.Path().string();
  target.sourceDir = kSources;
  target.onlyCells = {kFoundChest};
  target.artFolder = tiles;
  ASSERT_TRUE(WriteSampleGraphics(target));
  BmpFile bmp(FileOf(folder.Path(), m.bitmaps[cell.bitmap].path));
  ASSERT_TRUE(bmp.Valid());
  ASSERT_EQ(cell.keyed, 1);
  const std::uint16_t key = bmp.Pixel(cell.keyX, cell.keyY);
  int first = cell.bottom, last = cell.top - 1;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x)
      if (bmp.Pixel(x, y) != key) {
        first = std::min(first, y);
        last = std::max(last, y);
      }
  ASSERT_LE(first, last) << "the chest is not drawn";
  const int middle = (cell.top + cell.bottom) / 2;
  EXPECT_LE(std::abs((first + last + 1) / 2 - middle), 2) << "rows " << first - cell.top << " to " << last - cell.top;
}

}  // namespace
