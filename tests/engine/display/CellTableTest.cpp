/*
 * Checks the cell and bitmap tables of the edition being built against ids, sizes and names
 * written down here. A cell id picks a row of CellTable, and the row's bitmap number picks a path
 * in BitmapNames, so most checks follow that chain through BitmapNameOf or compare the rectangle.
 * IsDeluxe selects the expected figures at compile time, since the two editions number the same
 * art differently. The tests only read constant tables, so they can run in any order.
 */
#include "engine/display/CellTable.h"
#include "edition/Edition.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Returns a std::string so that EXPECT_EQ compares the text and not the pointers. Neither index is
// checked here, so the cell id must lie in 0 to CellCount - 1.
std::string BitmapNameOf(int cell) { return BitmapNames[CellTable[cell].bitmap]; }
// The right and bottom edges are exclusive, so the plain difference is the size: a cell from 128
// to 144 is 16 wide.
int Width(int cell) { return CellTable[cell].right - CellTable[cell].left; }
int Height(int cell) { return CellTable[cell].bottom - CellTable[cell].top; }

// Cells the game code names, by their id in each edition (-1: the edition has
// no such cell), with the size and the number of consecutive cells the code
// relies on (all of one size; all on one bitmap unless the pieces are files of
// their own).
struct NamedCell {
  // The two ids are those of the first frame, and `frames` counts consecutive ids from there: the
  // message window tails start at 3 with 6 frames and fill 3 to 8, and the next entry starts at 9.
  int deluxe, standard, width, height, frames;
  const char* role;
  // True switches off the check that all frames share the first frame's bitmap; the size check
  // stays. Entries that leave it out get both checks.
  bool ownFiles = false;
};
// The ids agree up to 12 and then drift apart as the standard edition lacks cells: 15 against 14,
// later 1154 against 633. A missing cell is marked by -1 in the standard column only, and
// EditionCellFindsTheEditionsRow uses the same pairs as its mapping, so a wrong id here fails two
// tests.
constexpr NamedCell kNamedCells[] = {
    {0, 0, 496, 112, 1, "large window panel"},
    {1, 1, 352, 64, 1, "middle window panel"},
    {2, 2, 192, 64, 1, "small window panel"},
    {3, 3, 32, 32, 6, "message window tails"},
    {9, 9, 32, 16, 3, "difficulty badges"},
    {12, 12, 16, 16, 2, "option icons"},
    {14, -1, 16, 16, 1, "sixth option icon"},
    {15, 14, 1024, 768, 1, "title background"},
    {17, 16, 1024, 768, 1, "wizard background"},
    {18, 17, 96, 48, 8, "slot flash"},
    {42, 41, 2, 2, 9, "mini-map colours"},
    {51, 50, 2, 2, 2, "mini-map marker"},
    {53, 52, 8, 8, 9, "map screen colours"},
    {1154, 633, 48, 48, 1, "labyrinth entrance marker"},
    {1156, 635, 48, 48, 2, "chest markers"},
    {1426, 905, 51, 15, 1, "grid cell picture, set 0, cell 0"},
    {2066, 1417, 48, 16, 1, "miss mark"},
    {2067, 1418, 12, 16, 40, "damage and recovery digits"},
    {2107, 1458, 154, 96, 8, "world backdrop corners", true},
    {2137, 1488, 1024, 337, 4, "world backdrop grounds", true},
    {2267, -1, 154, 96, 8, "second-world backdrop corners", true},
    {2191, 1542, 154, 433, 2, "west strips of dungeon class 0", true},
    {2235, 1586, 154, 433, 3, "west strips of dungeon class 2", true},
    {2243, 1594, 1024, 337, 1, "ground of dungeon class 2", true},
    {2419, 1674, 48, 64, 4, "small obstacles"},
    {2521, 1728, 48, 64, 4, "animated dungeon obstacle"},
    {2867, 2002, 28, 28, 37, "menu frames and page buttons"},
    {2904, 2039, 28, 28, 12, "field arrows and cursors"},
    {2921, 2056, 1024, 128, 1, "status display background, mode 2"},
    {2924, 2059, 1024, 312, 1, "status display background, mode 4"},
    {2925, 2060, 30, 30, 1, "caption tile"},
    {2932, 2067, 32, 32, 23, "weapon class icons"},
    {3024, 2159, 16, 16, 25, "status display command and equipment icons", true},
    {2960, 2095, 16, 16, 40, "cursor shapes 1 to 5"},
    {3000, 2135, 16, 16, 6, "arrow cursor"},
    {3066, 2201, 1024, 424, 11, "facility backgrounds", true},
    {3077, -1, 1024, 424, 7, "facility backgrounds of type-5 towns", true},
    {3084, 2212, 80, 88, 1, "innkeeper"},
    {3096, 2224, 64, 32, 54, "sub-buttons"},
    {3150, 2278, 64, 64, 6, "chest opening"},
    {3224, 2352, 28, 28, 1, "shade tile"},
    {3336, 2464, 32, 32, 8, "sparks"},
    {3474, 2602, 48, 64, 3, "ward"},
    {3477, 2605, 48, 48, 39, "shadow, size class 0"},
    {3516, 2644, 80, 80, 39, "shadow, size class 1"},
    {3555, 2683, 128, 128, 39, "shadow, size class 2"},
    {3594, 2722, 80, 88, 1, "no-portrait picture"},
    {38356, 30963, 256, 320, 1, "kind picture of kind 0"},
    {38471, 31051, 32, 16, 8, "next cursor, keyboard"},
    {38479, 31059, 32, 16, 8, "next cursor, mouse"},
    {38487, 31067, 56, 32, 8, "level-up"},
    {38505, 31085, 1024, 768, 1, "game over picture"},
    {38506, 31086, 64, 64, 6, "special chest opening"},
    {38512, -1, 7, 88, 1, "morale gauge"},
    {38514, -1, 1024, 768, 1, "game over picture, second id"},
};

// Walks the whole table. A bitmap number outside BitmapNames or an empty rectangle ends the test
// at once, while a wrong key position is reported and the walk goes on.
TEST(CellTableTest, KeyFlagsAndKeyPixels) {
  int keyed = 0;
  for (int id = 0; id < CellCount; ++id) {
    const CellRecord& c = CellTable[id];
    ASSERT_GE(c.bitmap, 0) << id;
    ASSERT_LT(c.bitmap, BitmapCount) << id;
    ASSERT_TRUE(c.left >= 0 && c.top >= 0 && c.left < c.right && c.top < c.bottom) << id;
    ASSERT_TRUE(c.keyed == 0 || c.keyed == 1) << id;
    if (c.keyed) ++keyed;
    // An opaque row must carry (0, 0) as its key position. The reverse does not hold: cell 0 of
    // the deluxe table is keyed with (0, 0), so only the flag tells the two kinds apart.
    if (!c.keyed) {
      EXPECT_TRUE(c.keyX == 0 && c.keyY == 0) << id;
    }
  }
  if constexpr (IsDeluxe) {
    // The two counts add up to 38515, which makes 38514 the last deluxe id.
    EXPECT_EQ(keyed, 36142);
    EXPECT_EQ(CellCount - keyed, 2373);
    // The grass patches of the world tiles lie over the figures: keyed, in
    // every part of day of both worlds; the tiles around them are opaque.
    constexpr int kFirstWorldTile = 62, kTilesPerSheet = 130, kSheets = 8, kPatches = 124;
    // Sheet 0 has its patches at 62 + 0 + 124 = 186 and sheet 7 at 62 + 910 + 124 = 1096. The
    // cells just before and after are tested too, so a table shifted by one row fails.
    for (int sheet = 0; sheet < kSheets; ++sheet) {
      const int patches = kFirstWorldTile + kTilesPerSheet * sheet + kPatches;
      EXPECT_EQ(CellTable[patches].keyed, 1) << patches;
      EXPECT_EQ(CellTable[patches - 1].keyed, 0) << patches - 1;
      EXPECT_EQ(CellTable[patches + 1].keyed, 0) << patches + 1;
    }
  }
}

TEST(CellTableTest, TellingRows) {
  struct Row {
    int cell, bitmap, left, top, right, bottom, keyed, keyX, keyY;
  };
  if constexpr (IsDeluxe) {
    // Cells 3 and 4 are neighbours on one bitmap and share the key position (0, 31) although their
    // rectangles differ; cell 2002 has its key in the middle of its 62 x 21 rectangle, and 38514
    // is the last row.
    for (const Row r : {Row{0, 3118, 0, 0, 496, 112, 1, 0, 0}, Row{3, 3117, 0, 0, 32, 32, 1, 0, 31},
                        Row{4, 3117, 32, 0, 64, 32, 1, 0, 31}, Row{1000, 2909, 576, 96, 624, 144, 0, 0, 0},
                        Row{2002, 323, 0, 0, 62, 21, 1, 31, 10}, Row{38514, 3122, 0, 0, 1024, 768, 0, 0, 0}}) {
      // Each field is compared on its own, so a failure names the field as well as the cell.
      const CellRecord& c = CellTable[r.cell];
      EXPECT_EQ(c.bitmap, r.bitmap) << r.cell;
      EXPECT_EQ(c.left, r.left) << r.cell;
      EXPECT_EQ(c.top, r.top) << r.cell;
      EXPECT_EQ(c.right, r.right) << r.cell;
      EXPECT_EQ(c.bottom, r.bottom) << r.cell;
      EXPECT_EQ(c.keyed, r.keyed) << r.cell;
      EXPECT_EQ(c.keyX, r.keyX) << r.cell;
      EXPECT_EQ(c.keyY, r.keyY) << r.cell;
    }
  } else {
    // Rows 0-13 are the deluxe rows; from then on the standard ids are lower.
    EXPECT_EQ(BitmapNameOf(0), ".\\GRAPHIC\\WINDOW\\WIN_L.BMP");
    EXPECT_EQ(BitmapNameOf(3), ".\\GRAPHIC\\WINDOW\\TAIL.BMP");
    // Standard id 2002 is the art that the deluxe edition has at 2867, while deluxe 2002 is a 62 x
    // 21 cell of another bitmap. An id means nothing without its edition.
    EXPECT_EQ(BitmapNameOf(2002), ".\\GRAPHIC\\WINDOW\\MENU.BMP");
    EXPECT_EQ(CellTable[2002].left, 0);
    EXPECT_EQ(CellTable[2002].top, 0);
  }
}

TEST(CellTableTest, BitmapNamesFollowTheFolders) {
  // The number of folders, 14, is written out again in the loop below, so a new folder changes
  // both.
  static const char* const kFolders[] = {"BTL_CSR", "BTL_FLD", "BTL_OBJ", "CHAR_C", "CHAR_I", "CHAR_P", "CHAR_S",
                                         "EFFECT",  "ICON",    "INNER",   "MAP",    "PANEL",  "TOWN",   "WINDOW"};
  // Cuts out the part between the prefix and the next backslash: in .\GRAPHIC\MAP\I_MAP03A.BMP the
  // prefix is 10 long, the next backslash is at 13, and 3 characters, MAP, remain. A wrong prefix
  // is recorded as a failure but does not stop the test.
  auto folderOf = [](const std::string& name) {
    const std::string prefix = ".\\GRAPHIC\\";
    EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
    return name.substr(prefix.size(), name.find('\\', prefix.size()) - prefix.size());
  };
  // Folders come in this order and each name is an upper-case .BMP file.
  int folder = 0;
  // Collects the names to catch duplicates, as insert reports false for a name already present;
  // the standard branch searches the same set afterwards.
  std::set<std::string> names;
  // The repeated entry is a PANEL file standing after the WINDOW files, so it would break both the
  // folder order and the uniqueness check.
  const int last = IsDeluxe ? BitmapCount - 1 : BitmapCount;  // the deluxe table repeats a file at its end
  for (int id = 0; id < last; ++id) {
    // The folder index only moves forward. A name from a folder already passed therefore runs it
    // up to 14, and the assertion below stops the test.
    const std::string name = BitmapNames[id];
    while (folder < 14 && folderOf(name) != kFolders[folder]) ++folder;
    ASSERT_LT(folder, 14) << id << " " << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".BMP") << name;
    for (const char c : name) EXPECT_TRUE(!(c >= 'a' && c <= 'z')) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  EXPECT_STREQ(BitmapNames[0], ".\\GRAPHIC\\BTL_CSR\\CSR000.BMP");
  if constexpr (IsDeluxe) {
    struct Range {
      const char* folder;
      int first, last;
    };
    // Both ends are inclusive and each range starts right after the one before. As the loop above
    // has shown that folders never come back, testing the two ends and the name before the first
    // fixes the whole range.
    for (const Range r : {Range{"BTL_CSR", 0, 640}, Range{"BTL_FLD", 641, 952}, Range{"BTL_OBJ", 953, 972},
                          Range{"CHAR_C", 973, 1844}, Range{"CHAR_I", 1845, 1856}, Range{"CHAR_P", 1857, 2727},
                          Range{"CHAR_S", 2728, 2839}, Range{"EFFECT", 2840, 2864}, Range{"ICON", 2865, 2878},
                          Range{"INNER", 2879, 2897}, Range{"MAP", 2898, 2911}, Range{"PANEL", 2912, 2948},
                          Range{"TOWN", 2949, 3116}, Range{"WINDOW", 3117, 3121}}) {
      EXPECT_EQ(folderOf(BitmapNames[r.first]), r.folder) << r.first;
      EXPECT_EQ(folderOf(BitmapNames[r.last]), r.folder) << r.last;
      // The first range starts at 0 and has no name before it to look at.
      if (r.first > 0) {
        EXPECT_NE(folderOf(BitmapNames[r.first - 1]), r.folder) << r.first;
      }
    }
    EXPECT_STREQ(BitmapNames[3122], ".\\GRAPHIC\\PANEL\\TRYEND.BMP");
    EXPECT_STREQ(BitmapNames[2946], BitmapNames[3122]);
    EXPECT_STREQ(BitmapNames[2909], ".\\GRAPHIC\\MAP\\I_MAP03A.BMP");
  } else {
    // These name parts belong to art that only the deluxe table has, such as OPT_ICON_P.BMP of
    // cell 14 and MORALE_A.BMP of cell 38512.
    for (const std::string& name : names) {
      EXPECT_EQ(name.find("_P.BMP"), std::string::npos) << name;
      EXPECT_EQ(name.find("MORALE"), std::string::npos) << name;
    }
    EXPECT_TRUE(names.count(".\\GRAPHIC\\ICON\\OPT_ICON.BMP"));
    EXPECT_TRUE(names.count(".\\GRAPHIC\\PANEL\\TRYEND.BMP"));
  }
}

TEST(CellTableTest, CellsTheGameNames) {
  for (const NamedCell& n : kNamedCells) {
    const int id = IsDeluxe ? n.deluxe : n.standard;
    if (id < 0) continue;
    // Checks the last id of the run before the loop reads it, so a run reaching past the table
    // ends the test without an out-of-range read.
    ASSERT_LT(id + n.frames - 1, CellCount) << n.role;
    for (int f = 0; f < n.frames; ++f) {
      EXPECT_EQ(Width(id + f), n.width) << n.role << " frame " << f;
      EXPECT_EQ(Height(id + f), n.height) << n.role << " frame " << f;
      if (!n.ownFiles) {
        EXPECT_EQ(CellTable[id + f].bitmap, CellTable[id].bitmap) << n.role << " frame " << f;
      }
    }
  }
  // The tavern and the magic house have backgrounds of their own.
  EXPECT_NE(BitmapNameOf(IsDeluxe ? 3070 : 2205), BitmapNameOf(IsDeluxe ? 3071 : 2206));
  if constexpr (IsDeluxe) {
    EXPECT_EQ(BitmapNameOf(14), ".\\GRAPHIC\\ICON\\OPT_ICON_P.BMP");
    EXPECT_EQ(CellTable[14].left, 128);
    EXPECT_EQ(CellTable[14].right, 144);
    EXPECT_EQ(BitmapNameOf(5206), ".\\GRAPHIC\\CHAR_C\\C146_A.BMP");
    EXPECT_EQ(BitmapNameOf(3732), ".\\GRAPHIC\\CHAR_P\\P028_A.BMP");
    EXPECT_EQ(BitmapNameOf(36796), ".\\GRAPHIC\\CHAR_C\\C361_A.BMP");
    EXPECT_EQ(BitmapNameOf(38512), ".\\GRAPHIC\\PANEL\\MORALE_A.BMP");
    // The names are compared because the deluxe bitmap table holds this path under two numbers,
    // 2946 and 3122, and cell 38514 uses 3122.
    EXPECT_EQ(BitmapNameOf(38505), BitmapNameOf(38514));
    // A figure set is 39 cells of one bitmap: the map-scene animation's figure too.
    EXPECT_EQ(CellTable[16399].bitmap, CellTable[16399 + 38].bitmap);
    // The cell before lies on another bitmap, so the set starts exactly at 16399 and its 39 cells
    // end at 16437.
    EXPECT_NE(CellTable[16399].bitmap, CellTable[16398].bitmap);
  } else {
    EXPECT_EQ(BitmapNameOf(9), ".\\GRAPHIC\\ICON\\OPT_ICON.BMP");
    EXPECT_NE(BitmapNameOf(14), BitmapNameOf(13));  // the sixth icon is gone: 14 is the title background
    // The same file as deluxe cell 36796.
    EXPECT_EQ(BitmapNameOf(5457), ".\\GRAPHIC\\CHAR_C\\C361_A.BMP");
    EXPECT_EQ(BitmapNameOf(2056), ".\\GRAPHIC\\PANEL\\PANEL_00.BMP");
    EXPECT_EQ(BitmapNameOf(2207), ".\\GRAPHIC\\INNER\\INNER_06.BMP");
  }
}

// Code names cells by their deluxe ids; each edition finds its own row.
TEST(CellTableTest, EditionCellFindsTheEditionsRow) {
  // Covers the cells the standard edition lacks as well: for those the expected answer is -1.
  for (const NamedCell& n : kNamedCells) {
    EXPECT_EQ(EditionCell(n.deluxe), IsDeluxe ? n.deluxe : n.standard) << n.role;
  }
  // One id below the deluxe range and one just past its end, 38514, give -1 in either edition.
  EXPECT_EQ(EditionCell(-1), -1);
  EXPECT_EQ(EditionCell(38515), -1);
}

}  // namespace
