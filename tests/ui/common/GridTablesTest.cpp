/*
 * Compares the grid's point tables with fixed screen positions, with each other and with the hit
 * test. The grid is drawn in perspective: rows are level, but its sides slant outwards towards the
 * bottom. Several layout points are the cell's marker position moved by a constant, so a change to
 * the marker table moves them too.
 */
#include "ui/common/GridTables.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Given {
  const char* table;
  GridPoint got, want;
};

TEST(GridTables, MatchTheFixedPointsToWithinAPixel) {
  const Given given[] = {
      {"picture 0", CellPicturePositions[0], {148, 224}},
      {"picture 255", CellPicturePositions[255], {950, 530}},
      {"marker 0", CellMarkerPositions[0], {173, 232}},
      {"E 0", EffectPointsE[0], {131, 179}},
      {"E 1", EffectPointsE[1], {176, 179}},
      {"E 2", EffectPointsE[2], {221, 179}},
      {"E 239", EffectPointsE[239], {891, 506}},
      {"corner 0,0", CornerGrid[0][0], {155, 224}},
      {"corner 16,16", CornerGrid[16][16], {1023, 559}},
      {"corner 15,0", CornerGrid[15][0], {12, 530}},
  };
  for (const Given& g : given) {
    EXPECT_LE(std::abs(g.got.x - g.want.x), 1) << g.table;
    EXPECT_LE(std::abs(g.got.y - g.want.y), 1) << g.table;
  }
}

TEST(GridTables, CornerRowsAreEvenAndTablesKeepTheirOffsets) {
  // Sixteen cells a side have seventeen corner lines, so both indexes run up to and including
  // kGridSize.
  for (int r = 0; r <= kGridSize; ++r)
    for (int j = 1; j <= kGridSize; ++j) {
      const int step = CornerGrid[r][j].x - CornerGrid[r][j - 1].x;
      const int first = CornerGrid[r][1].x - CornerGrid[r][0].x;
      EXPECT_LE(std::abs(step - first), 1) << r << "," << j;
      EXPECT_EQ(CornerGrid[r][j].y, CornerGrid[r][0].y);
    }
  for (int cell = 0; cell < kGridCells; ++cell) {
    const GridPoint m = CellMarkerPositions[cell];
    EXPECT_EQ(GetLayoutPointA(cell).x, m.x - 24);
    EXPECT_EQ(GetLayoutPointB(cell).y, m.y - 68);
    EXPECT_EQ(GetLayoutPointC(cell).y, m.y - 112);
    EXPECT_EQ(GetEffectPointD(cell).x, m.x - 32);
  }
  // The grid is symmetric: a cell and its mirror have centres that mirror
  // around the middle of the screen width.
  for (int r = 0; r < kGridSize; ++r)
    EXPECT_LE(std::abs(CellMarkerPositions[r * 16].x + CellMarkerPositions[r * 16 + 15].x - 1023), 1);
  int x = 0, y = 0;
  GetCellMarkerPos(0, &x, &y);
  // The getter does not return the table entry itself but a point 14 to the left of it.
  EXPECT_EQ(x, CellMarkerPositions[0].x - 14);
  GetCellMarkerPos(256, &x, &y);  // out of range: no read past the table
  // 239 is the last entry checked above, so 240 lies past the end and must give a zero point.
  EXPECT_EQ(GetEffectPointE(240).x, 0);
}

TEST(GridTables, HitTestOwnsSharedEdgesLeftAndAbove) {
  struct Case {
    int x, y, hit, cell;
  };
  // Here y counts from the grid's top edge, 224 on screen, so the bottom corner at 559 becomes
  // 335. Cells are tested as upright boxes: cell 0 ends at the x of corner [1][1], cell 1 starts
  // just past corner [0][1], and on this slanted side the strip between them hits nothing.
  const Case cases[] = {
      {160, 5, 1, 0},                         // inside cell 0
      {CornerGrid[1][1].x, 15, 1, 0},         // right and bottom edges of cell 0
      {CornerGrid[0][1].x, 15, 0, -1},        // between the boxes of cells 0 and 1
      {CornerGrid[0][1].x + 1, 15, 1, 1},
      {170, 15, 1, 0},
      {170, 16, 1, 16},
      {500, 0, 0, -1},                        // row 0's top edge is excluded
      {500, -3, 0, -1},
      {1023, 559 - 224, 1, 255},
      {1024, 100, 0, -1},
  };
  for (const Case& c : cases) {
    // Starts at -1, which is also what a miss must leave in it.
    int cell = -1;
    EXPECT_EQ(HitTestLayoutGrid(c.x, c.y, &cell), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(cell, c.cell) << c.x << "," << c.y;
  }
}

}  // namespace
