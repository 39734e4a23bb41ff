/*
 * Looks up the picture of a grid cell in sets 0 to 4, with -1 for a cell or set out of range.
 */
#include "ui/GridCellPicture.h"
#include "edition/Edition.h"

#include <gtest/gtest.h>

#include "engine/display/CellTable.h"

TEST(GridCellPicture, RightHalfSharesTheLeftHalfPictures) {
  struct Case {
    int cell, set, picture;
  };
  // Cell 57 is row 3, column 9, which mirrors to column 6; with eight pictures a row its offset is
  // 3 * 8 + 6 = 30.
  const Case cases[] = {
      {0, 0, 1426}, {7, 1, 1810 + 7}, {8, 1, 1810 + 7}, {15, 2, 1682}, {16 * 3 + 9, 3, 1554 + 24 + 6},
      {255, 4, 1938 + 120}, {256, 0, -1}, {-1, 0, -1}, {5, 5, -1}, {5, -1, -1},
  };
  // Pictures are named by their deluxe cells; the standard edition has no set 4.
  for (const Case& c : cases) {
    EXPECT_EQ(GridCellPictureOf(c.cell, c.set), c.picture < 0 ? -1 : EditionCell(c.picture)) << c.cell << "/" << c.set;
  }
  if constexpr (IsStandard) {
    EXPECT_EQ(GridCellPictureOf(0, 0), 905);
  }
}
